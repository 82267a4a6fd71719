# SPDX-License-Identifier: MIT
# Cross build for 64-bit Arm Linux (Debian's arm64) with Debian's cross compilers and the arm64
# packages of the same release installed beside the build machine's through multiarch. The
# build's own tools (moc, rcc, uic) are the build machine's; the arm64 programs that the build
# and the tests run go through qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(cross_prefix aarch64-linux-gnu)
# GCC's cross compilers, or clang for the target when the build names it (the sanitizer build).
if(NOT DEFINED CMAKE_CXX_COMPILER)
    set(CMAKE_C_COMPILER ${cross_prefix}-gcc)
    set(CMAKE_CXX_COMPILER ${cross_prefix}-g++)
endif()
set(CMAKE_C_COMPILER_TARGET ${cross_prefix})
set(CMAKE_CXX_COMPILER_TARGET ${cross_prefix})
set(CMAKE_AR ${cross_prefix}-ar)
set(CMAKE_RANLIB ${cross_prefix}-ranlib)
set(CMAKE_STRIP ${cross_prefix}-strip)
set(CMAKE_OBJDUMP ${cross_prefix}-objdump)
set(CMAKE_LIBRARY_ARCHITECTURE ${cross_prefix})

# arm64 headers, libraries and CMake packages from the multiarch folders under / (and the cross
# compiler's own tree); programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${cross_prefix} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu takes the dynamic loader and the C library from / (libc6:arm64), both of one package:
# with -L /usr/aarch64-linux-gnu it would pair the cross tree's loader with libc6:arm64's C
# library, and threads would never start. A build may name its own (the sanitizer build: with
# the sanitizers' options).
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /)
endif()
