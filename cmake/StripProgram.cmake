# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged files: strips the program as dh_strip does, the compiler's
# comments and notes with its symbols.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/${CPACK_CROSSWORD_PROGRAM}")
list(LENGTH programs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one ${CPACK_CROSSWORD_PROGRAM} in the staged files: ${programs}")
endif()
execute_process(
    COMMAND "${CPACK_CROSSWORD_STRIP}" --remove-section=.comment --remove-section=.note ${programs}
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not strip ${programs}")
endif()
