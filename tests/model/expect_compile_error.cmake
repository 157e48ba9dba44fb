# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# expect_compile_error.cmake: compiles SOURCE with -DBROKEN_RULE=RULE and passes only when the
# compiler refuses it with a message that names that rule ("rule RULE broken").
execute_process(
    COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${MODEL_DIR} -DBROKEN_RULE=${RULE} ${SOURCE}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "a definition that breaks rule ${RULE} compiled")
endif()
if(NOT output MATCHES "rule ${RULE} broken")
    message(FATAL_ERROR "the compiler refused the definition without naming rule ${RULE}:\n${output}")
endif()
string(REGEX MATCHALL "rule [0-9] broken" named "${output}")
list(REMOVE_DUPLICATES named)
list(LENGTH named count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "the compiler named more rules than rule ${RULE}: ${named}")
endif()
