# SPDX-License-Identifier: MIT
# The project's Python: Debian's python3, whose python3-* packages (PIL, Xlib, Selenium, fontTools)
# the build steps and the tests use; another python3 may come first on PATH.
set(PYTHON /usr/bin/python3)

# Adds a test that runs a Python script with Debian's python3, where the script imports the
# helpers of tools/testing (and of any PYTHONPATH folders given) as modules:
#
#   regler317_add_python_test(<name> <script> [PYTHONPATH <dir>...] [ARGS <arg>...])
#
# <script> is a file of the calling folder.
function(regler317_add_python_test name script)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PYTHONPATH;ARGS")
    add_test(NAME ${name} COMMAND ${PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${arg_ARGS})
    foreach(dir ${PROJECT_SOURCE_DIR}/tools/testing ${arg_PYTHONPATH})
        set_property(TEST ${name} APPEND PROPERTY
            ENVIRONMENT_MODIFICATION "PYTHONPATH=path_list_prepend:${dir}")
    endforeach()
endfunction()

# In a cross build, the command text that runs a program of the build on this machine (the
# emulator, words separated by spaces), else nothing. The tests whose scripts start a program of
# the build themselves take it in REGLER317_EMULATOR (tools/testing/xsession.py): ctest's
# emulator only goes before a test's own command.
set(PROGRAM_EMULATOR "")
if(CMAKE_CROSSCOMPILING_EMULATOR AND NOT WIN32)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " PROGRAM_EMULATOR)
endif()
function(regler317_emulated_tests)
    if(PROGRAM_EMULATOR)
        set_property(TEST ${ARGN} APPEND PROPERTY
            ENVIRONMENT "REGLER317_EMULATOR=${PROGRAM_EMULATOR}")
    endif()
endfunction()
