# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The display watcher loads Xlib and XRandR and the C and C++ runtimes (and a sanitized
# build's runtime), nothing else: no Qt, whose loading would cost the start as much again.
# Usage: cmake -DWATCHER=path -P watcher_links.cmake
execute_process(COMMAND readelf -d ${WATCHER} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "readelf -d ${WATCHER} failed")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[[^]]*\\]" needed "${dynamic}")
if(NOT needed)
    message(FATAL_ERROR "${WATCHER} names no library it needs")
endif()
foreach(entry IN LISTS needed)
    string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" library "${entry}")
    if(NOT library MATCHES "^lib(X11|Xrandr|stdc\\+\\+|gcc_s|c|m|asan|ubsan|tsan)\\.so")
        message(SEND_ERROR "${WATCHER} needs ${library}")
    endif()
endforeach()
