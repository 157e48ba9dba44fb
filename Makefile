# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README: `make run` and `make test`.
BUILD_DIR := build
ASAN_DIR := build-asan
TSAN_DIR := build-tsan
PACKAGE_DIR := build-package
FUZZ_DIR := build-fuzz
BUILD_TYPE ?= RelWithDebInfo
BENCH_DIR := build-bench
# The puzzle file that the program is built with: `make run PUZZLE=my.txt` shows another one.
# Its name is data, taken as written whatever characters it holds: make does not expand it,
# and it reaches the commands only as the environment variable PUZZLE_FILE, always quoted,
# never as a part of a command line that a shell would read.
BUILTIN_PUZZLE := puzzles/tambirella.txt
ifeq ($(origin PUZZLE),undefined)
PUZZLE_FILE := $(BUILTIN_PUZZLE)
else
PUZZLE_FILE := $(value PUZZLE)
endif
export PUZZLE_FILE
# Make would expand PUZZLE itself to put it into the commands' environment.
unexport PUZZLE

.PHONY: all deps configure check puzzle build program run test test-plain test-nobody test-asan test-tsan test-fuzz fuzz bench bench-peers package clean

all: build

deps:
	@sh scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCROSSWORD_WERROR=ON

$(ASAN_DIR)/build.ninja: CMakeLists.txt | deps
	cmake --preset asan

configure: deps $(BUILD_DIR)/build.ninja

# $(call check-puzzle,TREE): builds the checker in the configured TREE, quietly (its build
# output shows only when it fails), and checks the puzzle file: every broken rule, one line
# each, and make stops; or the crossword as the pupils will see it.
define check-puzzle
	@cmake --build $(1) --target puzzlegen >$(1)/puzzlegen.log 2>&1 \
		|| { cat $(1)/puzzlegen.log >&2; exit 1; }
	@$(1)/tools/puzzlegen --check "$$PUZZLE_FILE"
endef

# $(call use-puzzle,TREE): the puzzle file is checked before TREE builds with it, so that a
# file that breaks a rule stops with its lines and nothing after them but make's own. A
# teacher's file is then copied into TREE as puzzle.txt, the one name of it that the tree's
# build knows, and the name it was given, its control characters and ';' each as '?', is
# written beside it to puzzle-name.txt for the package's name: no name of a teacher's file
# ever reaches a command line or CMake's cache. The built-in file is taken where it stands,
# so that every build that names no file builds the built-in crossword again.
define use-puzzle
	$(call check-puzzle,$(1))
	@if [ "$$(realpath -- "$$PUZZLE_FILE")" = "$$(realpath $(BUILTIN_PUZZLE))" ]; then \
		chosen="$(CURDIR)/$(BUILTIN_PUZZLE)"; \
	else \
		chosen="$(abspath $(1))/puzzle.txt"; \
		cmp -s -- "$$PUZZLE_FILE" "$$chosen" || cp -- "$$PUZZLE_FILE" "$$chosen"; \
		printf '%s' "$$PUZZLE_FILE" | tr '\000-\037\177;' '?' >"$$chosen.name"; \
		cmp -s "$$chosen.name" $(1)/puzzle-name.txt || mv "$$chosen.name" $(1)/puzzle-name.txt; \
		rm -f "$$chosen.name"; \
	fi; \
	grep -qxF "CROSSWORD_PUZZLE:FILEPATH=$$chosen" $(1)/CMakeCache.txt \
		|| cmake -S . -B $(1) -DCROSSWORD_PUZZLE="$$chosen" >/dev/null
endef

# `make check PUZZLE=my.txt`: only the checker is built, and the file checked.
check: configure
	$(call check-puzzle,$(BUILD_DIR))

# The chosen crossword's definition alone, checked and compiled, as `make program` builds it
# before the program.
puzzle: configure
	$(call use-puzzle,$(BUILD_DIR))
	@cmake --build $(BUILD_DIR) --target crossword_puzzle >/dev/null

build: configure
	$(call use-puzzle,$(BUILD_DIR))
	cmake --build $(BUILD_DIR)

# The program alone, without the test suites, so that a first run does not wait for them.
program: configure
	$(call use-puzzle,$(BUILD_DIR))
	cmake --build $(BUILD_DIR) --target crossword

run: program
	@sh scripts/run.sh $(BUILD_DIR)/crossword

# The crossword's printed sheet, an A4 PDF named after the puzzle file: the pupils' pages and
# the teacher's key. `make print PUZZLE=geometry.txt` writes build/print/geometry.pdf.
.PHONY: print
print: configure
	$(call use-puzzle,$(BUILD_DIR))
	cmake --build $(BUILD_DIR) --target crosswordprint
	@name=$$(basename -- "$$PUZZLE_FILE") && sheet="$(BUILD_DIR)/print/$${name%.*}.pdf" \
		&& mkdir -p "$(BUILD_DIR)/print" && "$(BUILD_DIR)/tools/crosswordprint" "$$sheet" \
		&& echo "$$sheet"

# The whole suite, then a part of it as a distribution's package build runs it, then the
# whole suite again built with AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz
# target for a short while, then the start's threads under ThreadSanitizer.
test: test-plain test-nobody test-asan test-fuzz test-tsan

test-plain: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$$(nproc)

# As the user nobody, with no network and a home folder that cannot be written
# (scripts/test-as-nobody.sh; it needs root, and says so where it has none): every kind of
# test, the end-to-end ones by a few cases of each server and of the screen reader's view,
# without the package's build (a minute) and the monkey, which need nothing of the user.
NOBODY_TESTS := ^(model|window|startahead|display|pictures|puzzles|sheet|desktop)\.|^e2e\.(desktop_view|orca_speech\.orca_praises|solving|board_view\.window_shows|wayland_desktop\.the_board_fills|program_life\.(escape_ends|a_bus_that))
NOBODY_LEFT_OUT := PackagesOfEachCrossword|Monkey
test-nobody: build
	sh scripts/test-as-nobody.sh $(BUILD_DIR) -j$$(nproc) -R '$(NOBODY_TESTS)' -E '$(NOBODY_LEFT_OUT)'

test-asan: deps $(ASAN_DIR)/build.ninja
	cmake --build --preset asan
	ctest --preset asan -j$$(nproc)

# The start's threads under ThreadSanitizer: the program and the reading thread's rules only,
# and the cases labelled tsan (their rules, and a whole start on Xvfb).
$(TSAN_DIR)/build.ninja: CMakeLists.txt | deps
	cmake --preset tsan

test-tsan: deps $(TSAN_DIR)/build.ninja
	cmake --build --preset tsan
	ctest --preset tsan -j$$(nproc)

# The model's fuzz targets, built by clang with libFuzzer in a folder of their own, all at once:
# 20 s each from the committed corpus as part of the suite, 60 s each with `make fuzz`.
test-fuzz: FUZZ_SECONDS = 20
fuzz: FUZZ_SECONDS = 60
test-fuzz fuzz: deps
	cmake -S fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DFUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZ_DIR)
	ctest --test-dir $(FUZZ_DIR) --output-on-failure -j4

# The benchmark, in a Release build of its own: the crossword beside a bare Qt window.
# BENCH_ARGS passes options to bench/run.py, e.g. BENCH_ARGS="--pairs 41 --idle 30".
$(BENCH_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

BENCH_TARGETS := crossword bareqt firstpaint xtestkeys checkboard

bench: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) --target $(BENCH_TARGETS)
	python3 bench/run.py $(BENCH_DIR) $(BENCH_ARGS)

# Two programs a school might pick instead, installed from Debian and timed the same way.
bench-peers: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) --target crossword bareqt firstpaint
	python3 bench/peers.py $(BENCH_DIR)

# The Debian package, built as a distribution builds (scripts/configure-package.sh: the flags
# of dpkg-buildflags, hardened, without the test suites). It is configured afresh every
# time, so that cache variables given as CMAKE_ARGS='-DNAME=VALUE ...' take effect.
# PUZZLE chooses its crossword, as for make run, and PACKAGE the package's name; the tree
# starts from the built-in one so that its checker builds whatever the file holds.
# PACKAGE is taken as written, as PUZZLE is, and reaches CMake only through the environment.
PACKAGE_NAME := $(value PACKAGE)
export PACKAGE_NAME
unexport PACKAGE
package: deps
	sh scripts/configure-package.sh $(PACKAGE_DIR) \
		-DCROSSWORD_PUZZLE="$(CURDIR)/$(BUILTIN_PUZZLE)" $(CMAKE_ARGS)
	$(call use-puzzle,$(PACKAGE_DIR))
	cmake -S . -B $(PACKAGE_DIR) -DCROSSWORD_PACKAGE="$$PACKAGE_NAME" >/dev/null
	cmake --build $(PACKAGE_DIR)
	cd $(PACKAGE_DIR) && cpack

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(TSAN_DIR) $(BENCH_DIR) $(PACKAGE_DIR) $(FUZZ_DIR)
