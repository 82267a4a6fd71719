# SPDX-License-Identifier: MIT
# Cross build of the calculators for the web page: WebAssembly with Debian's clang 22, its lld and
# its wasm32 C and C++ libraries (libc++-22-dev-wasm32, wasi-libc), which live under /usr in the
# directories of the target "wasm32-wasi". clang 22 calls that target name deprecated in favour of
# "wasm32-wasip1", whose directories Debian does not have: -Wno-deprecated silences the driver's
# notice, and the sources are checked for deprecations in the other builds.
#
# CMake 3.25 knows no WASI platform; the build needs none of one but the compiler and linker flags
# here and the .wasm suffix, which frontends/web sets on its module.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(CMAKE_CXX_COMPILER clang++-22)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)
set(CMAKE_CXX_FLAGS_INIT "-Wno-deprecated -fno-exceptions")
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG" CACHE STRING "Smallest code")
# A library of functions for the page (a "reactor"), not a program with a main; what the page
# does not call is dropped, and so are the names.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-mexec-model=reactor -fuse-ld=lld -Wl,--gc-sections -Wl,--strip-all")

# Programs (the host compiler for the page's build tool, Python) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
