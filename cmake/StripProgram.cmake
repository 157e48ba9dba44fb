# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged files: strips the program and its display watcher as dh_strip
# does, the compiler's comments and notes with their symbols.
foreach(program IN LISTS CPACK_CROSSWORD_PROGRAMS)
    file(GLOB_RECURSE staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/${program}")
    list(LENGTH staged count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "expected one ${program} in the staged files: ${staged}")
    endif()
    execute_process(
        COMMAND "${CPACK_CROSSWORD_STRIP}" --remove-section=.comment --remove-section=.note ${staged}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "could not strip ${staged}")
    endif()
endforeach()
