#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads the resources back from the built program file and checks its version record, icon,
pictures and manifest.

usage: check_version_res.py PROGRAM IMAGES_DIR VERSION KEY=VALUE...

VERSION is the dotted four-part number the fixed part must carry; each KEY=VALUE is a string the
German string table must hold, and it must hold no others. IMAGES_DIR holds the drawn icons
(icon.png, icon@2x.png, icon_16.png ...): the program's first icon must be the drawn icon of
70 x 72 first, its 2x drawing and then the squares of the standard sizes, its second the squares
alone, each picture the PNG file itself. It also holds the drawn circuit pictures
(constant_*.jpg), which the program must hold as their pixels.
"""

import pathlib
import struct
import sys
import zlib

import window_table
from PIL import Image

RT_RCDATA = 10
RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24
LANG_GERMAN_GERMANY = 0x0407
CODE_PAGE_UTF16 = 1200
VS_FIXEDFILEINFO_SIGNATURE = 0xFEEF04BD
VOS_NT_WINDOWS32 = 0x00040004
VOS__WINDOWS32 = 0x00000004
VFT_APP = 1
# The sizes Windows asks for at 100 to 300 % (small and large icons, lists, the task bar) and the
# 256 pixels of Explorer's large views.
ICON_SIDES = [16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 256]
SQUARES = [f"icon_{side}.png" for side in ICON_SIDES]
# The icon as drawn (70 x 72 and its 2x drawing), which Explorer and the window show.
DRAWN = ["icon.png", "icon@2x.png"]
# The program's icons in the order of the resource directory, which is that of the shell's icon
# indexes: the program's own, then the squares for the Start menu and the uninstall entry.
PROGRAM_ICONS = [DRAWN + SQUARES, SQUARES]
ICON_TEXT = " x ".join(map(str, window_table.ICON))

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def align4(offset):
    return (offset + 3) & ~3


def pe_sections(data):
    """The section table of a PE file: [(name, virtual address, virtual size, file offset)]."""
    check(data[:2] == b"MZ", "not an MZ executable")
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    check(data[pe : pe + 4] == b"PE\0\0", "no PE signature")
    _machine, count, _time, _symbols, _nsymbols, optional_size = struct.unpack_from(
        "<HHIIIH", data, pe + 4
    )
    table = pe + 24 + optional_size
    sections = []
    for i in range(count):
        name, vsize, vaddr, _raw_size, raw_offset = struct.unpack_from(
            "<8sIIII", data, table + 40 * i
        )
        sections.append((name.rstrip(b"\0").decode(), vaddr, vsize, raw_offset))
    return sections


def read_resource_name(data, base, value):
    """A resource directory entry's name: a number, or a UTF-16 string at an offset from base."""
    if value & 0x80000000:
        offset = base + (value & 0x7FFFFFFF)
        (length,) = struct.unpack_from("<H", data, offset)
        return data[offset + 2 : offset + 2 + 2 * length].decode("utf-16-le")
    return value


def read_res(data):
    """Every resource of a PE file as {(type, name, language): bytes}.

    The .rsrc section is a tree of three levels of directories (type, name, language) whose
    leaves point to the data by virtual address.
    """
    resources = {}
    rsrc = [s for s in pe_sections(data) if s[0] == ".rsrc"]
    if not check(len(rsrc) == 1, "the program has no resource section"):
        return resources
    _name, vaddr, _vsize, base = rsrc[0]

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", data, base + offset + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", data, base + offset + 16 + 8 * i)
            yield read_resource_name(data, base, name), target

    for kind, kinds in entries(0):
        for name, names in entries(kinds & 0x7FFFFFFF):
            for language, leaf in entries(names & 0x7FFFFFFF):
                rva, size, _code_page, _reserved = struct.unpack_from("<IIII", data, base + leaf)
                start = base + rva - vaddr
                key = (kind, name, language)
                check(key not in resources, f"resource {key} appears twice")
                resources[key] = data[start : start + size]
    return resources


def read_block(data, offset):
    """One VERSIONINFO node: (key, value type, value bytes, children, end offset).

    Each node is wLength, wValueLength, wType, a zero-terminated UTF-16 key, padding, the value,
    padding and then its child nodes up to wLength. For text values (wType 1) wValueLength
    counts UTF-16 units, for binary ones bytes.
    """
    length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_start = offset + 6
    key_end = key_start
    while struct.unpack_from("<H", data, key_end)[0] != 0:
        key_end += 2
    key = data[key_start:key_end].decode("utf-16-le")
    value_start = align4(key_end + 2)
    value_size = value_length * 2 if value_type == 1 else value_length
    value = data[value_start : value_start + value_size]
    children = []
    pos = align4(value_start + value_size)
    while pos < end:
        child = read_block(data, pos)
        children.append(child)
        pos = align4(child[4])
    return key, value_type, value, children, end


def utf16_text(value):
    text = value.decode("utf-16-le")
    check(text.endswith("\0"), f"string {text!r} is not zero-terminated")
    return text.rstrip("\0")


def check_version(resources, version, strings):
    found = [key for key in resources if key[0] == RT_VERSION]
    if not check(
        found == [(RT_VERSION, 1, LANG_GERMAN_GERMANY)],
        f"expected one version record, id 1, German; found {found}",
    ):
        return
    data = resources[found[0]]
    key, _type, fixed, children, _end = read_block(data, 0)
    check(key == "VS_VERSION_INFO", f"version record is called {key!r}")

    if check(len(fixed) == 52, f"fixed version part has {len(fixed)} bytes, not 52"):
        (
            signature,
            _struct_version,
            file_ms,
            file_ls,
            product_ms,
            product_ls,
            _mask,
            flags,
            file_os,
            file_type,
            _subtype,
            _date_ms,
            _date_ls,
        ) = struct.unpack("<13I", fixed)
        check(signature == VS_FIXEDFILEINFO_SIGNATURE, f"signature {signature:#x}")
        parts = [int(p) for p in version.split(".")]
        want_ms = (parts[0] << 16) | parts[1]
        want_ls = (parts[2] << 16) | parts[3]
        check(
            (file_ms, file_ls) == (want_ms, want_ls),
            f"file version {file_ms:#010x} {file_ls:#010x}, expected {version}",
        )
        check(
            (product_ms, product_ls) == (want_ms, want_ls),
            f"product version {product_ms:#010x} {product_ls:#010x}, expected {version}",
        )
        check(flags == 0, f"file flags {flags:#x} (debug, pre-release ...?)")
        check(file_os in (VOS_NT_WINDOWS32, VOS__WINDOWS32), f"file OS {file_os:#x}")
        check(file_type == VFT_APP, f"file type {file_type}, not an application")

    blocks = {child[0]: child for child in children}
    check(
        sorted(blocks) == ["StringFileInfo", "VarFileInfo"],
        f"version record holds {sorted(blocks)}",
    )

    if "StringFileInfo" in blocks:
        tables = {table[0]: table for table in blocks["StringFileInfo"][3]}
        if check(list(tables) == ["040704B0"], f"string tables {list(tables)}, expected 040704B0"):
            found_strings = {}
            for name, value_type, value, _children, _end in tables["040704B0"][3]:
                check(value_type == 1, f"{name} is not stored as text")
                found_strings[name] = utf16_text(value)
            for name in sorted(set(strings) | set(found_strings)):
                check(
                    found_strings.get(name) == strings.get(name),
                    f"{name}: {found_strings.get(name)!r}, expected {strings.get(name)!r}",
                )

    if "VarFileInfo" in blocks:
        variables = {var[0]: var for var in blocks["VarFileInfo"][3]}
        if check(list(variables) == ["Translation"], f"VarFileInfo holds {list(variables)}"):
            value = variables["Translation"][2]
            pairs = [struct.unpack_from("<HH", value, i) for i in range(0, len(value), 4)]
            check(
                pairs == [(LANG_GERMAN_GERMANY, CODE_PAGE_UTF16)],
                f"translations {[(hex(lang), cp) for lang, cp in pairs]}, expected (0x407, 1200)",
            )


def png_size(picture):
    if picture[:8] != b"\x89PNG\r\n\x1a\n" or picture[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", picture[16:24])


def icon_groups(resources):
    """The icon groups in the order of the resource directory, each as its pictures:
    [(key, [(width, height, colours, planes, bits, size, picture bytes or None)])]."""
    groups = []
    for key in [key for key in resources if key[0] == RT_GROUP_ICON]:
        group = resources[key]
        _reserved, kind, count = struct.unpack_from("<HHH", group, 0)
        check(kind == 1, f"icon group {key} is not of type icon")
        entries = []
        for i in range(count):
            width, height, colours, _reserved, planes, bits, size, icon_id = struct.unpack_from(
                "<BBBBHHIH", group, 6 + 14 * i
            )
            picture = resources.get((RT_ICON, icon_id, key[2]))
            # A byte holds the sizes up to 255; 0 stands for 256.
            entries.append((width or 256, height or 256, colours, planes, bits, size, picture))
        groups.append((key, entries))
    return groups


def check_icon(resources, images_dir, wanted, holder="the program"):
    """The icon groups, in order, each exactly the drawn PNG files named in wanted, as they are,
    under the sizes of the drawings."""
    drawn = {path.read_bytes(): path.name for path in images_dir.glob("icon*.png")}
    groups = icon_groups(resources)
    check(len(groups) == len(wanted), f"{holder} has {len(groups)} icon groups, not {len(wanted)}")
    for index, ((key, entries), names) in enumerate(zip(groups, wanted)):
        found = []
        for i, (width, height, colours, planes, bits, size, picture) in enumerate(entries):
            where = f"{holder}'s icon {index}, picture {i} ({width} x {height})"
            found.append("none" if picture is None else drawn.get(picture, "one not drawn"))
            own = png_size(picture) if picture else None
            check(
                picture is None or own == (width, height),
                f"{where}: the group gives a size other than the picture's, {own}",
            )
            check((colours, planes, bits) == (0, 1, 32), f"{where}: {colours} colours, {bits} bits")
            check(picture is None or size == len(picture), f"{where}: the group gives {size} bytes")
        check(found == names, f"{holder}'s icon {index} (id {key[1]}) holds {found}, not {names}")
    return groups


def check_pictures(resources, images_dir):
    """The circuit pictures: each drawing at 1x, 2x and 3x once, as PIL decodes its JPEG: its
    width and height, then its pixels compressed."""
    drawn = {}
    for path in sorted(images_dir.glob("constant_*.jpg")):
        with Image.open(path) as image:
            rgb = image.convert("RGB")
            drawn[struct.pack("<II", *rgb.size) + rgb.tobytes()] = path.name
    found = []
    for key in sorted(key for key in resources if key[0] == RT_RCDATA):
        data = resources[key]
        try:
            pixels = data[:8] + zlib.decompress(data[8:])
        except zlib.error as error:
            check(False, f"picture {key[1]} holds no zlib stream after its size: {error}")
            continue
        found.append(drawn.get(pixels, f"picture {key[1]}, not drawn"))
    check(
        sorted(found) == sorted(drawn.values()), f"pictures {found}, not {sorted(drawn.values())}"
    )


def check_manifest(resources):
    manifests = [key for key in resources if key[0] == RT_MANIFEST]
    if not check(
        [key[:2] for key in manifests] == [(RT_MANIFEST, 1)],
        f"expected the process manifest (id 1); found {manifests}",
    ):
        return
    text = resources[manifests[0]].decode("utf-8")
    check("<dpiAwareness" in text and "PerMonitorV2" in text, "no per-monitor DPI awareness")
    check('level="asInvoker"' in text, "the manifest asks for other rights than the user's")


def main():
    program, images_dir, version = sys.argv[1:4]
    strings = dict(arg.split("=", 1) for arg in sys.argv[4:])
    with open(program, "rb") as f:
        resources = read_res(f.read())

    check_version(resources, version, strings)
    groups = check_icon(resources, pathlib.Path(images_dir), PROGRAM_ICONS)
    # What Explorer shows of the program file and what the window gets: the window's own icon.
    first = groups[0][1][0][:2] if groups and groups[0][1] else None
    check(first == window_table.ICON, f"the program's first picture is {first}, not {ICON_TEXT}")
    check_pictures(resources, pathlib.Path(images_dir))
    check_manifest(resources)
    kinds = sorted({key[0] for key in resources})
    want = sorted([RT_RCDATA, RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST])
    check(kinds == want, f"resource types {kinds}, expected {want}")

    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        return 1
    what = f"version {version}, {len(strings)} strings, icon, pictures, manifest"
    print(f"{program}: {what}: all as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
