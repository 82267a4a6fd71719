# SPDX-License-Identifier: MIT
# Compiler and linker defaults, set on each of the project's own targets rather than globally, so
# that they reach neither imported nor third-party targets. Every target calls
# regler317_defaults(target).

option(WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(ENABLE_SANITIZERS "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ENABLE_HARDENING "Build with the hardening flags of Debian's packages" ON)

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)

function(regler317_defaults target)
    target_compile_features(${target} PRIVATE cxx_std_20)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()

    if(WIN32)
        # PE (mingw-w64): Unicode Win32 functions, headers of Windows 10, whose per-monitor DPI
        # functions the window uses.
        target_compile_definitions(${target} PRIVATE
            UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
        # Each function and datum in its own section, so that the linker drops what the program
        # never calls of the statically linked runtimes.
        target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            # The C and C++ runtimes linked in: the program needs no DLL beyond the system's (and
            # without them Wine ends it silently). The loader may place it anywhere in the 64-bit
            # space (ASLR with high entropy) and never executes its data (NX).
            # No link time in the PE header, so that two builds of the same sources are equal.
            target_link_options(${target} PRIVATE -static LINKER:--gc-sections
                LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat
                LINKER:--no-insert-timestamp)
        endif()
        if(ENABLE_HARDENING)
            # The stack protector's runtime (libssp) is linked in statically as well.
            target_compile_options(${target} PRIVATE -fstack-protector-strong)
            target_link_options(${target} PRIVATE -fstack-protector-strong)
        endif()
    elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "wasm32")
        # WebAssembly: the ELF hardening flags do not apply (the browser confines the module to
        # its own memory and its own functions), and the sanitizers have no runtime there.
    elseif(ENABLE_SANITIZERS)
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    elseif(ENABLE_HARDENING)
        # GCC or Clang on ELF, as Debian builds its packages. _FORTIFY_SOURCE needs optimisation.
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        target_compile_options(${target} PRIVATE
            $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
            -fstack-protector-strong -fstack-clash-protection)
        # Control-flow protection as Debian builds for each architecture: CET on x86-64, branch
        # target identification and pointer authentication on AArch64.
        if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
            target_compile_options(${target} PRIVATE -fcf-protection)
        elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
            target_compile_options(${target} PRIVATE -mbranch-protection=standard)
        endif()
        target_link_options(${target} PRIVATE LINKER:-z,relro,-z,now LINKER:-z,noexecstack)
    endif()
endfunction()
