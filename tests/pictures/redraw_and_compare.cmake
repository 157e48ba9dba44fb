# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# redraw_and_compare.cmake: builds the picture generator, lets it draw into an empty folder and
# compares every file it wrote, byte for byte, with the committed one in the resources folder.
#   cmake -DBUILD_DIR=... -DRESOURCES=... -DOUT=... -P redraw_and_compare.cmake
foreach(var BUILD_DIR RESOURCES OUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target picturegen
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "picturegen does not build:\n${output}")
endif()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${BUILD_DIR}/tools/picturegen ${OUT}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "picturegen failed (${result}):\n${output}")
endif()

file(GLOB_RECURSE drawn LIST_DIRECTORIES false RELATIVE ${OUT} ${OUT}/*)
if(NOT drawn)
    message(FATAL_ERROR "picturegen wrote nothing into ${OUT}")
endif()
set(wrong "")
foreach(name IN LISTS drawn)
    if(NOT EXISTS ${RESOURCES}/${name})
        string(APPEND wrong "\n  ${name}: drawn, but not in resources/")
        continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${RESOURCES}/${name}
        RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        string(APPEND wrong "\n  ${name}: differs from resources/${name}")
    endif()
endforeach()
list(LENGTH drawn count)
if(wrong)
    message(FATAL_ERROR "picturegen's pictures and resources/ disagree:${wrong}\n"
        "Redraw them with: cmake --build build --target picturegen && build/tools/picturegen "
        "resources, look at them, and commit them.")
endif()
message(STATUS "all ${count} files that picturegen draws match resources/")
file(REMOVE_RECURSE ${OUT})
