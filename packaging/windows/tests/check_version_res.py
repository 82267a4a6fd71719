#!/usr/bin/python3
"""Compiles the generated .rc with mingw's windres and reads the compiled resources back.

usage: check_version_res.py WINDRES RC_FILE ICO_FILE OUT_RES VERSION KEY=VALUE...

VERSION is the dotted four-part number the fixed part must carry; each KEY=VALUE is a string the
German string table must hold, and it must hold no others.
"""

import struct
import subprocess
import sys

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
LANG_GERMAN_GERMANY = 0x0407
CODE_PAGE_UTF16 = 1200
VS_FIXEDFILEINFO_SIGNATURE = 0xFEEF04BD
VOS_NT_WINDOWS32 = 0x00040004
VOS__WINDOWS32 = 0x00000004
VFT_APP = 1

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def align4(offset):
    return (offset + 3) & ~3


def read_name(data, offset):
    """A resource type or name in a .res header: 0xFFFF and a number, or a UTF-16 string."""
    (first,) = struct.unpack_from("<H", data, offset)
    if first == 0xFFFF:
        (number,) = struct.unpack_from("<H", data, offset + 2)
        return number, offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def read_res(data):
    """Every resource of a .res file as {(type, name, language): bytes}."""
    resources = {}
    offset = 0
    while offset < len(data):
        data_size, header_size = struct.unpack_from("<II", data, offset)
        kind, pos = read_name(data, offset + 8)
        name, pos = read_name(data, pos)
        pos = align4(pos)
        _data_version, _flags, language = struct.unpack_from("<IHH", data, pos)
        body_start = offset + header_size
        body = data[body_start : body_start + data_size]
        # A .res file starts with an empty entry that only marks the format.
        if not (data_size == 0 and kind == 0 and name == 0):
            key = (kind, name, language)
            check(key not in resources, f"resource {key} appears twice")
            resources[key] = body
        offset = align4(body_start + data_size)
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
                f"translations {[(hex(l), c) for l, c in pairs]}, expected (0x407, 1200)",
            )


def read_ico(data):
    """The pictures of an .ico file: [(directory entry without offset, picture bytes)]."""
    _reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    check(kind == 1, "icon file is not of type icon")
    pictures = []
    for i in range(count):
        entry = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        size, offset = entry[6], entry[7]
        pictures.append((entry[:6], data[offset : offset + size]))
    return pictures


def check_icon(resources, ico):
    groups = [key for key in resources if key[0] == RT_GROUP_ICON]
    if not check(
        groups == [(RT_GROUP_ICON, "IDI_ICON1", LANG_GERMAN_GERMANY)],
        f"expected the icon group IDI_ICON1; found {groups}",
    ):
        return
    group = resources[groups[0]]
    _reserved, kind, count = struct.unpack_from("<HHH", group, 0)
    check(kind == 1, "icon group is not of type icon")
    pictures = read_ico(ico)
    check(count == len(pictures), f"icon group holds {count} pictures, the .ico {len(pictures)}")
    for i in range(min(count, len(pictures))):
        entry = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        icon_id = entry[7]
        want_entry, want_picture = pictures[i]
        check(entry[:6] == want_entry, f"icon {i}: group entry {entry[:6]}, .ico {want_entry}")
        picture = resources.get((RT_ICON, icon_id, LANG_GERMAN_GERMANY))
        check(picture == want_picture, f"icon {i} (id {icon_id}) differs from the .ico picture")


def main():
    windres, rc_file, ico_file, out_res, version = sys.argv[1:6]
    strings = dict(arg.split("=", 1) for arg in sys.argv[6:])

    # windres looks for mingw's gcc to preprocess with; the resource script needs no Windows
    # headers, so the system's C preprocessor does.
    compiled = subprocess.run(
        [
            windres,
            "--preprocessor=cpp",
            "--preprocessor-arg=-xc",
            "--preprocessor-arg=-DRC_INVOKED",
            "--input",
            rc_file,
            "--output",
            out_res,
            "--output-format",
            "res",
        ]
    )
    if compiled.returncode != 0:
        print(f"FAIL: {windres} could not compile {rc_file}")
        return 1
    with open(out_res, "rb") as f:
        resources = read_res(f.read())
    with open(ico_file, "rb") as f:
        ico = f.read()

    check_version(resources, version, strings)
    check_icon(resources, ico)
    kinds = sorted({key[0] for key in resources})
    check(kinds == sorted([RT_ICON, RT_GROUP_ICON, RT_VERSION]), f"resource types {kinds}")

    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        return 1
    print(f"{rc_file}: version {version}, {len(strings)} strings, icon: all as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
