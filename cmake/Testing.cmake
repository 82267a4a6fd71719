# SPDX-License-Identifier: MIT
# GoogleTest for the project's unit tests. Debian's libgtest-dev brings the library for Linux and
# its sources; a cross build compiles those sources with its own compiler.

if(CMAKE_CROSSCOMPILING)
    set(gtest_sources /usr/src/googletest)
    if(NOT EXISTS ${gtest_sources}/CMakeLists.txt)
        message(FATAL_ERROR "GoogleTest's sources are missing: install Debian's googletest")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${gtest_sources} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    add_library(regler317_gtest_main ALIAS gtest_main)
else()
    find_package(GTest REQUIRED)
    add_library(regler317_gtest_main ALIAS GTest::gtest_main)
endif()
include(GoogleTest)

# Registers a GoogleTest executable with ctest: each test on its own where the tests can be
# listed natively (named "PREFIX.Suite.test" with PREFIX given), the whole executable as one test
# under an emulator.
function(regler317_add_gtest target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "")
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${target} COMMAND ${target})
    elseif(arg_PREFIX)
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_PREFIX ${arg_PREFIX}.)
    else()
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
    endif()
endfunction()

# A test that this build cannot run, which ctest counts as skipped; its output says why and
# where it runs instead.
function(regler317_skipped_test name reason)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${reason}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: ")
endfunction()

# Under qemu-user, LeakSanitizer stops every program at its exit ("does not work under ptrace"):
# the emulator of the cross build (the preset arm64-sanitize) starts qemu with ASAN_OPTIONS that
# turn it off (the sanitizers read the environment of qemu's process, so qemu's own -E does not
# reach them); the native sanitizer build runs with it.
if(ENABLE_SANITIZERS AND CMAKE_CROSSCOMPILING)
    regler317_skipped_test(leak_check
        "LeakSanitizer does not work under qemu-user; the native build's sanitizer tests have it")
endif()
