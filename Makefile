# The two commands of the README: `make run` and `make test`.
BUILD_DIR := build
BUILD_TYPE ?= RelWithDebInfo

.PHONY: all deps configure build run test clean

all: build

deps:
	@sh scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR)

run: build
	@sh scripts/run.sh $(BUILD_DIR)/crossword

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$$(nproc)

clean:
	rm -rf $(BUILD_DIR)
