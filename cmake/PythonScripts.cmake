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
