# SPDX-License-Identifier: MIT
# Where the system keeps a face, asked of fontconfig rather than written in: the releases keep
# the same faces in different folders (Liberation 2 is .../liberation2 on Debian 12 and
# .../liberation on Debian 13).
#
# regler317_find_face(VAR FAMILY STYLE) sets VAR to the face's file and VAR_DIR to its folder,
# and stops the configure when fontconfig resolves the name to another family (the face is not
# installed).
find_program(FC_MATCH fc-match REQUIRED)

function(regler317_find_face var family style)
    execute_process(COMMAND ${FC_MATCH} -f "%{family[0]}|%{file}" "${family}:style=${style}"
        OUTPUT_VARIABLE match RESULT_VARIABLE status)
    string(REPLACE "|" ";" match "${match}")
    list(LENGTH match fields)
    if(NOT status EQUAL 0 OR NOT fields EQUAL 2)
        message(FATAL_ERROR "fc-match could not look up ${family} ${style} (exit status ${status})")
    endif()
    list(GET match 0 found)
    list(GET match 1 file)
    if(NOT found STREQUAL family)
        message(FATAL_ERROR "The face ${family} ${style} is not installed (fontconfig gives "
            "${found}, ${file}); tools/deps.sh test installs it")
    endif()
    get_filename_component(dir "${file}" DIRECTORY)
    set(${var} "${file}" PARENT_SCOPE)
    set(${var}_DIR "${dir}" PARENT_SCOPE)
endfunction()

# The copyright file of the Debian package that holds FILE, in VAR.
function(regler317_package_copyright var file)
    execute_process(COMMAND dpkg-query --search "${file}" OUTPUT_VARIABLE owner
        RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE ":.*" "" package "${owner}")
    set(copyright /usr/share/doc/${package}/copyright)
    if(NOT status EQUAL 0 OR NOT EXISTS ${copyright})
        message(FATAL_ERROR "No Debian package's copyright file found for ${file}")
    endif()
    set(${var} ${copyright} PARENT_SCOPE)
endfunction()
