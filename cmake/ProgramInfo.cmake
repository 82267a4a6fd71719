# SPDX-License-Identifier: MIT
# Who the program is, in one place: its names, its version texts and the strings of its version
# record, for the front ends, the Windows version record, the Linux desktop files, the packages
# and the installer's picture.

set(PROGRAM_NAME regler317)
# The name people see: the menu entry, the metainfo, the packages' descriptions, the installer.
set(PROGRAM_DISPLAY_NAME "Regler 317")
set(PROGRAM_DESCRIPTION "Berechnungen rund um den Schaltkreis der Serie 317")
set(PROGRAM_COMMENTS "Benutzung des Tools auf eigene Gefahr. Keinerlei Haftung durch den Autor.")
set(PROGRAM_VENDOR "regler317-Projekt")

# tools/draw_images, a project of its own, takes the names above alone; the rest derives from this
# project's version.
if(NOT PROJECT_NAME STREQUAL PROGRAM_NAME)
    return()
endif()

# The day this version was released.
set(PROGRAM_RELEASE_DATE 2026-12-15)

# The version as the program shows it, "1.00": the major number, a dot and the minor number in two
# digits, all taken from project(VERSION). Patch and tweak numbers have no place in it.
if(PROJECT_VERSION_PATCH OR PROJECT_VERSION_TWEAK)
    message(FATAL_ERROR "project(VERSION ${PROJECT_VERSION}): the version text has only a major "
        "and a minor number; keep patch and tweak at 0")
endif()
if(PROJECT_VERSION_MINOR GREATER 99)
    message(FATAL_ERROR "project(VERSION ${PROJECT_VERSION}): the minor number has two digits")
endif()
string(LENGTH "${PROJECT_VERSION_MINOR}" minor_digits)
if(minor_digits EQUAL 1)
    set(PROGRAM_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.0${PROJECT_VERSION_MINOR}")
else()
    set(PROGRAM_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
endif()

string(SUBSTRING "${PROGRAM_RELEASE_DATE}" 0 4 PROGRAM_RELEASE_YEAR)
# The release date in the form of RFC 5322 ("Tue, 15 Dec 2026 00:00:00 +0000"), for Debian's
# changelog: CMake reads no dates, so date(1) reads it, and writes it with C-locale names.
execute_process(COMMAND date --utc --rfc-email --date=${PROGRAM_RELEASE_DATE}
    OUTPUT_VARIABLE PROGRAM_RELEASE_DATE_RFC5322 OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
set(PROGRAM_COPYRIGHT "Copyright (C) ${PROGRAM_RELEASE_YEAR} ${PROGRAM_VENDOR}")

# The same for C++: #include "program/info.h".
configure_file(${CMAKE_CURRENT_LIST_DIR}/program_info.h.in
    ${PROJECT_BINARY_DIR}/include/program/info.h @ONLY)
add_library(program_info INTERFACE)
target_include_directories(program_info INTERFACE ${PROJECT_BINARY_DIR}/include)
