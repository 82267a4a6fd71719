#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The built program file as Windows loads it: a 64-bit GUI program that imports system DLLs
only, may be placed anywhere in the 64-bit address space (ASLR with high entropy), never executes
its data (NX), carries no symbol table and is at most a megabyte.

usage: check_pe.py PROGRAM
"""

import os
import struct
import sys

# What every Windows 10 has in System32; the C runtime msvcrt.dll among them.
SYSTEM_DLLS = {
    "advapi32.dll",
    "comctl32.dll",
    "gdi32.dll",
    "imm32.dll",
    "kernel32.dll",
    "msvcrt.dll",
    "ole32.dll",
    "oleacc.dll",
    "oleaut32.dll",
    "user32.dll",
}
IMAGE_FILE_MACHINE_AMD64 = 0x8664
PE32_PLUS = 0x20B
SUBSYSTEM_WINDOWS_GUI = 2
DYNAMIC_BASE = 0x0040
HIGH_ENTROPY_VA = 0x0020
NX_COMPAT = 0x0100
MAX_SIZE = 1 << 20

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def read_c_string(data, offset):
    return data[offset : data.index(b"\0", offset)].decode("ascii")


def main():
    program = sys.argv[1]
    with open(program, "rb") as f:
        data = f.read()
    size = os.path.getsize(program)
    check(size <= MAX_SIZE, f"{size} bytes, more than {MAX_SIZE}")

    (pe,) = struct.unpack_from("<I", data, 0x3C)
    if not check(data[pe : pe + 4] == b"PE\0\0", "no PE signature"):
        return report(program)
    machine, count, _time, symbols, _nsymbols, optional_size = struct.unpack_from(
        "<HHIIIH", data, pe + 4
    )
    check(machine == IMAGE_FILE_MACHINE_AMD64, f"machine {machine:#x}, not x86-64")
    check(symbols == 0, "the program carries a symbol table: not stripped")
    optional = pe + 24
    (magic,) = struct.unpack_from("<H", data, optional)
    check(magic == PE32_PLUS, f"optional header {magic:#x}, not PE32+")
    subsystem, characteristics = struct.unpack_from("<HH", data, optional + 68)
    check(subsystem == SUBSYSTEM_WINDOWS_GUI, f"subsystem {subsystem}, not a GUI program")
    for flag, name in (
        (DYNAMIC_BASE, "ASLR (dynamic base)"),
        (HIGH_ENTROPY_VA, "high-entropy ASLR"),
        (NX_COMPAT, "NX"),
    ):
        check(characteristics & flag, f"{name} is not set")

    # The import directory is data directory 1; find it in the section table.
    import_rva, _import_size = struct.unpack_from("<II", data, optional + 112 + 8)
    sections = []
    table = optional + optional_size
    for i in range(count):
        _name, vsize, vaddr, raw_size, raw_offset = struct.unpack_from(
            "<8sIIII", data, table + 40 * i
        )
        sections.append((vaddr, max(vsize, raw_size), raw_offset))

    def offset(rva):
        for vaddr, vsize, raw in sections:
            if vaddr <= rva < vaddr + vsize:
                return rva - vaddr + raw
        raise ValueError(f"address {rva:#x} is in no section")

    imports = []
    at = offset(import_rva)
    while True:
        name_rva = struct.unpack_from("<IIIII", data, at)[3]
        if name_rva == 0:
            break
        imports.append(read_c_string(data, offset(name_rva)))
        at += 20
    others = sorted(name for name in imports if name.lower() not in SYSTEM_DLLS)
    check(imports, "the program imports nothing")
    check(not others, f"the program needs DLLs beyond the system's: {others}")
    return report(program, imports, size)


def report(program, imports=(), size=0):
    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        return 1
    print(
        f"{program}: {size} bytes, x86-64 GUI, ASLR with high entropy, NX, stripped; "
        f"imports {', '.join(sorted(imports, key=str.lower))}"
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())
