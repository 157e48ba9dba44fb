# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The package names that teachers' file names give, and the names PACKAGE= may set.
# Run with cmake -P.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/PackageName.cmake)

set(failures "")
# file name | package name ("" where the name leaves nothing)
set(cases
    "dir/Геометрия.txt|crossword-geometriya"
    "/школа/ИСТОРИЯ 5 класс.txt|crossword-istoriya-5-klass"
    "Щука и Ёж — №1.TXT|crossword-shchuka-i-yozh-1"
    "Объём и подъезд.txt|crossword-obyom-i-podezd"
    "Биология_8(б).v2.txt|crossword-biologiya-8-b-v2"
    "Chemistry Ü.txt|crossword-chemistry"
    "--Литература--.txt|crossword-literatura"
    "жизнь без расширения|crossword-zhizn-bez-rasshireniya"
    "!!!.txt|"
    "上海.txt|")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 file)
    list(LENGTH case fields)
    set(expected "")
    if(fields GREATER 1)
        list(GET case 1 expected)
    endif()
    crossword_package_name(name "${file}")
    if(NOT name STREQUAL expected)
        string(APPEND failures "${file}: ${name}, expected ${expected}\n")
    endif()
    if(name)
        crossword_package_name_valid(valid "${name}")
        if(NOT valid)
            string(APPEND failures "${file}: ${name} is no Debian package name\n")
        endif()
    endif()
endforeach()

# A semicolon, which CMake takes for a list's separator, is one more sign.
crossword_package_name(name "Объём; подъезд.txt")
if(NOT name STREQUAL "crossword-obyom-podezd")
    string(APPEND failures "Объём\; подъезд.txt: ${name}, expected crossword-obyom-podezd\n")
endif()

# A file name of 200 letters still gives a name that leaves room for the version.
string(REPEAT "я" 200 long)
crossword_package_name(name "${long}.txt")
string(LENGTH "${name}" length)
if(length GREATER 70 OR name MATCHES "-$")
    string(APPEND failures "a long name gives ${name} (${length})\n")
endif()

foreach(valid crossword-geometriya crossword-5a c2 a+b.c-d)
    crossword_package_name_valid(ok "${valid}")
    if(NOT ok)
        string(APPEND failures "${valid} refused as a package name\n")
    endif()
endforeach()
foreach(invalid "" a Crossword -crossword "crossword geometriya" crossword_geometriya геометрия)
    crossword_package_name_valid(ok "${invalid}")
    if(ok)
        string(APPEND failures "\"${invalid}\" taken as a package name\n")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
