# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Which package the build makes, and where its files go: the built-in crossword is the
# package crossword with the program in the search path; a teacher's crossword is a package
# of its own whose files clash with no other crossword's.

include(${CMAKE_CURRENT_LIST_DIR}/PackageName.cmake)

# Who makes the package and where the project lives, said once for every file that names
# them: the package's fields, the copyright file, the changelog. A school or a distribution
# sets its own with -DCROSSWORD_MAINTAINER="Name <address>".
set(CROSSWORD_MAINTAINER "Crossword developers <crossword@kwcrossword.github.io>"
    CACHE STRING "The Maintainer of the Debian package, Name <address>")
set(CROSSWORD_HOMEPAGE "https://github.com/kwcrossword/crossword"
    CACHE STRING "The project's home page")
set(CROSSWORD_PACKAGE "" CACHE STRING
    "The Debian package's name; empty: crossword for the built-in crossword, crossword- and the puzzle file's name for another")
set(CROSSWORD_PUZZLE_NAME "" CACHE STRING
    "The name that the puzzle file was given, where CROSSWORD_PUZZLE is a copy of it under another")

file(REAL_PATH "${PROJECT_SOURCE_DIR}/puzzles/tambirella.txt" _builtin)
file(REAL_PATH "${CROSSWORD_PUZZLE}" CROSSWORD_PUZZLE_FILE BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
# make copies a teacher's file into the tree as puzzle.txt and writes the name it was given
# beside it, in puzzle-name.txt, its control characters and ';' each as '?'.
file(REAL_PATH "${CMAKE_BINARY_DIR}" _tree)
set(_name_file "${_tree}/puzzle-name.txt")
if(NOT CROSSWORD_PUZZLE_NAME AND CROSSWORD_PUZZLE_FILE STREQUAL "${_tree}/puzzle.txt"
   AND EXISTS "${_name_file}")
    file(READ "${_name_file}" _named)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_name_file}")
elseif(CROSSWORD_PUZZLE_NAME)
    set(_named "${CROSSWORD_PUZZLE_NAME}")
else()
    set(_named "${CROSSWORD_PUZZLE_FILE}")
endif()
set(CROSSWORD_PUZZLE_NAME_SHOWN "${_named}")

# The title and the line under it, for the menu, read as the checker reads them: the key in
# either case, the rest of the line after the colon, blanks around it dropped. A file that
# breaks a rule never gets as far as a package.
set(CROSSWORD_TITLE "")
set(CROSSWORD_SUBTITLE "")
if(EXISTS "${CROSSWORD_PUZZLE_FILE}" AND NOT IS_DIRECTORY "${CROSSWORD_PUZZLE_FILE}")
    file(READ "${CROSSWORD_PUZZLE_FILE}" _text)
    string(ASCII 239 187 191 _byte_order_mark)
    string(REGEX REPLACE "^${_byte_order_mark}" "" _text "${_text}")
    string(REPLACE "\r" "" _text "\n${_text}")
    crossword_lower_case(_lowered "${_text}")
    foreach(_field TITLE:заголовок SUBTITLE:подпись)
        string(REPLACE ":" ";" _field "${_field}")
        list(GET _field 0 _var)
        list(GET _field 1 _word)
        string(REGEX MATCH "\n[ \t]*${_word}[ \t]*:" _key "${_lowered}")
        if(_key)
            string(FIND "${_lowered}" "${_key}" _at)
            string(LENGTH "${_key}" _length)
            math(EXPR _at "${_at} + ${_length}")
            string(SUBSTRING "${_text}" ${_at} -1 _value)
            string(REGEX MATCH "^[^\n]*" _value "${_value}")
            string(STRIP "${_value}" _value)
            string(REGEX REPLACE "[ \t]+" " " CROSSWORD_${_var} "${_value}")
        endif()
    endforeach()
endif()

if(CROSSWORD_PACKAGE)
    crossword_package_name_valid(_valid "${CROSSWORD_PACKAGE}")
    if(NOT _valid)
        message(FATAL_ERROR "PACKAGE=${CROSSWORD_PACKAGE}: имя пакета пишется строчными "
            "латинскими буквами, цифрами и знаками - + . (не меньше двух знаков, первый — "
            "буква или цифра), например crossword-geometriya")
    endif()
    if(CROSSWORD_PACKAGE STREQUAL "crossword" AND NOT CROSSWORD_PUZZLE_FILE STREQUAL _builtin)
        message(FATAL_ERROR "PACKAGE=crossword: это имя пакета встроенного кроссворда; "
            "дайте своему другое, например crossword-geometriya")
    endif()
    set(CROSSWORD_PACKAGE_NAME "${CROSSWORD_PACKAGE}")
elseif(CROSSWORD_PUZZLE_FILE STREQUAL _builtin)
    set(CROSSWORD_PACKAGE_NAME crossword)
else()
    crossword_package_name(CROSSWORD_PACKAGE_NAME "${_named}")
    if(NOT CROSSWORD_PACKAGE_NAME)
        # A name of no letters at all (signs, another script) gives way to the title.
        crossword_package_name(CROSSWORD_PACKAGE_NAME "${CROSSWORD_TITLE}.txt")
    endif()
    if(NOT CROSSWORD_PACKAGE_NAME)
        cmake_path(GET _named FILENAME _shown)
        message(FATAL_ERROR "${_shown}: из имени файла не получается имя пакета: назовите "
            "файл русскими или латинскими буквами или задайте имя сами, например "
            "PACKAGE=crossword-geometriya")
    endif()
endif()

if(CROSSWORD_PACKAGE_NAME STREQUAL "crossword")
    # The one application id: the desktop entry, the icon and the software centre's entry are
    # named after it.
    set(CROSSWORD_APP_ID io.github.kwcrossword.crossword)
    set(CROSSWORD_PROGRAM_DIR ${CMAKE_INSTALL_BINDIR})
    # The display watcher is the program's own helper, not a command: it stays off the PATH.
    set(CROSSWORD_WATCHER_DIR ${CMAKE_INSTALL_LIBEXECDIR}/crossword)
    set(CROSSWORD_PACKAGE_VERSION ${PROJECT_VERSION})
else()
    # An AppStream id's parts take letters, digits and '_'.
    string(REGEX REPLACE "[^a-z0-9]" "_" _id "${CROSSWORD_PACKAGE_NAME}")
    set(CROSSWORD_APP_ID io.github.kwcrossword.${_id})
    # The program keeps its name, which the task bar shows, in a folder of the package's own.
    set(CROSSWORD_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/${CROSSWORD_PACKAGE_NAME})
    set(CROSSWORD_WATCHER_DIR ${CROSSWORD_PROGRAM_DIR})

    # The version grows with every build of a changed file, so that a new build replaces an
    # installed one: the time of the first build of these contents, kept in the tree, is
    # added to the program's version. An unchanged file keeps its version.
    if(EXISTS "${CROSSWORD_PUZZLE_FILE}")
        file(SHA256 "${CROSSWORD_PUZZLE_FILE}" _hash)
    else()
        set(_hash none)
    endif()
    set(_record "${CMAKE_BINARY_DIR}/package-versions/${CROSSWORD_PACKAGE_NAME}")
    set(_stamp "")
    set(_previous 0)
    if(EXISTS "${_record}")
        file(STRINGS "${_record}" _kept LIMIT_COUNT 1)
        if(_kept MATCHES "^[^ ]+ [^ ]+ ([0-9]+)\\|")
            set(_previous "${CMAKE_MATCH_1}")
        endif()
        if(_kept MATCHES "^${PROJECT_VERSION} ${_hash} ([0-9]+)\\|(.+)\\|([0-9-]+)$")
            set(_stamp "${CMAKE_MATCH_1}")
            set(CROSSWORD_PACKAGE_DATE "${CMAKE_MATCH_2}")
            set(CROSSWORD_PACKAGE_DAY "${CMAKE_MATCH_3}")
        endif()
    endif()
    if(NOT _stamp)
        string(TIMESTAMP _stamp "%Y%m%d%H%M%S" UTC)
        string(TIMESTAMP CROSSWORD_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
        string(TIMESTAMP CROSSWORD_PACKAGE_DAY "%Y-%m-%d" UTC)
        # Two builds within a second, or a clock set back, still give a greater version.
        if(NOT _stamp GREATER _previous)
            math(EXPR _stamp "${_previous} + 1")
        endif()
        file(WRITE "${_record}"
            "${PROJECT_VERSION} ${_hash} ${_stamp}|${CROSSWORD_PACKAGE_DATE}|${CROSSWORD_PACKAGE_DAY}\n")
    endif()
    set(CROSSWORD_PACKAGE_VERSION "${PROJECT_VERSION}+${_stamp}")
endif()
