# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package name of a teacher's crossword, made from its file's name.

# Each Cyrillic letter and the Latin letters it is written with, as a school writes Russian
# names in Latin letters (геометрия -> geometriya); ъ and ь are dropped.
set(_CROSSWORD_TRANSLITERATION
    а a б b в v г g д d е e ё yo ж zh з z и i й y к k л l м m н n о o п p р r с s т t у u
    ф f х kh ц ts ч ch ш sh щ shch ы y э e ю yu я ya і i ї yi є ye ґ g ў u)
set(_CROSSWORD_CAPITALS АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯІЇЄҐЎ)
set(_CROSSWORD_SMALL абвгдеёжзийклмнопрстуфхцчшщъыьэюяіїєґў)

# crossword_lower_case(<out> <text>): <text> with its Russian capitals made small; the
# letters keep their bytes' count.
function(crossword_lower_case out text)
    string(LENGTH "${_CROSSWORD_CAPITALS}" count)
    # CMake counts bytes: each of these letters is two bytes in UTF-8.
    math(EXPR last "${count} / 2 - 1")
    foreach(i RANGE ${last})
        math(EXPR at "${i} * 2")
        string(SUBSTRING "${_CROSSWORD_CAPITALS}" ${at} 2 capital)
        string(SUBSTRING "${_CROSSWORD_SMALL}" ${at} 2 small)
        string(REPLACE "${capital}" "${small}" text "${text}")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# crossword_package_name_valid(<out> <name>): whether <name> is a Debian package name:
# lower-case Latin letters, digits, + - and ., at least two, the first a letter or a digit.
function(crossword_package_name_valid out name)
    if(name MATCHES "^[a-z0-9][a-z0-9+.-]+$")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# crossword_package_name(<out> <file>): crossword- and the file's name without its last
# extension, in lower case, Cyrillic letters written in Latin ones, each run of any other
# characters a single '-'; empty when nothing of the name is left.
function(crossword_package_name out file)
    cmake_path(GET file FILENAME name)
    string(REGEX REPLACE "\\.[^.]*$" "" name "${name}")
    crossword_lower_case(name "${name}")
    set(pairs ${_CROSSWORD_TRANSLITERATION})
    while(pairs)
        list(POP_FRONT pairs letter latin)
        string(REPLACE "${letter}" "${latin}" name "${name}")
    endwhile()
    string(REPLACE "ъ" "" name "${name}")
    string(REPLACE "ь" "" name "${name}")
    string(TOLOWER "${name}" name)
    string(REGEX REPLACE "[^a-z0-9]+" "-" name "${name}")
    # A name is kept short enough for the package's file name, which adds the version.
    string(SUBSTRING "${name}" 0 60 name)
    string(REGEX REPLACE "^-+|-+$" "" name "${name}")
    if(name STREQUAL "")
        set(${out} "" PARENT_SCOPE)
    else()
        set(${out} "crossword-${name}" PARENT_SCOPE)
    endif()
endfunction()
