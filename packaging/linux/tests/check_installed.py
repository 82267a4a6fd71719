#!/usr/bin/python3
"""Checks an installed regler317 below a prefix (e.g. DESTDIR/usr or an unpacked .deb).

usage: check_installed.py PREFIX BUILT_BINARY IMAGES_DIR VERSION DESCRIPTION [--stripped]
                          [--package]

--stripped: the binary carries no debug info; --package: as the .deb installs it, with the files
only the package has use for (lintian's overrides), which a plain install leaves out.

It starts from the one metainfo file and follows what each file names: the metainfo's launchable
to the desktop entry, the entry's Exec to the binary and its copyright file, and its Icon to the
icon theme. Every file below PREFIX has to be one of those.
"""

import configparser
import gzip
import pathlib
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def read_png(path):
    """(width, height, rows of (r, g, b, a) pixels) of an 8-bit, non-interlaced RGB/RGBA PNG."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    pos = 8
    idat = b""
    while pos < len(data):
        (length,) = struct.unpack_from(">I", data, pos)
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}")
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
                line[i] = (line[i] + predictor) & 0xFF
        pixels = [tuple(line[x * channels : (x + 1) * channels]) for x in range(width)]
        if channels == 3:
            pixels = [p + (255,) for p in pixels]
        rows.append(pixels)
        previous = line
    return width, height, rows


def check_icon(path, images_dir):
    """A square icon theme picture: the drawn icon of its scale, centred, padded transparently."""
    match = re.fullmatch(r"(\d+)x(\d+)(?:@(\d+))?", path.parent.parent.name)
    if not check(match and match[1] == match[2], f"{path}: not in a square size directory"):
        return
    scale = int(match[3] or 1)
    side = int(match[1]) * scale
    width, height, rows = read_png(path)
    if not check(
        (width, height) == (side, side), f"{path}: {width}x{height}, expected {side}x{side}"
    ):
        return
    source = images_dir / ("icon.png" if scale == 1 else f"icon@{scale}x.png")
    src_width, src_height, src_rows = read_png(source)
    left, top = (side - src_width) // 2, (side - src_height) // 2
    wrong_inside = wrong_outside = 0
    for y in range(side):
        for x in range(side):
            sy, sx = y - top, x - left
            if 0 <= sy < src_height and 0 <= sx < src_width:
                wrong_inside += rows[y][x] != src_rows[sy][sx]
            else:
                wrong_outside += rows[y][x][3] != 0
    check(wrong_inside == 0, f"{path}: {wrong_inside} pixels differ from {source.name}")
    check(wrong_outside == 0, f"{path}: {wrong_outside} padding pixels are not transparent")


def build_id(path):
    notes = subprocess.run(
        ["readelf", "--notes", str(path)], capture_output=True, text=True, check=True
    ).stdout
    match = re.search(r"Build ID: ([0-9a-f]+)", notes)
    return match[1] if match else None


def has_debug_info(path):
    sections = subprocess.run(
        ["readelf", "--section-headers", "--wide", str(path)],
        capture_output=True,
        text=True,
        check=True,
    ).stdout
    return ".debug_info" in sections


def main():
    prefix = pathlib.Path(sys.argv[1])
    built_binary = pathlib.Path(sys.argv[2])
    images_dir = pathlib.Path(sys.argv[3])
    version, description = sys.argv[4], sys.argv[5]
    stripped = "--stripped" in sys.argv[6:]
    package = "--package" in sys.argv[6:]
    checked = set()

    metainfos = sorted((prefix / "share/metainfo").glob("*.xml"))
    if not check(len(metainfos) == 1, f"expected one metainfo file, found {metainfos}"):
        return
    metainfo = metainfos[0]
    checked.add(metainfo)
    component = ET.parse(metainfo).getroot()
    component_id = component.findtext("id")
    check(
        metainfo.name == f"{component_id}.metainfo.xml",
        f"{metainfo.name} is not named after the id {component_id}",
    )
    releases = [r.get("version") for r in component.iterfind("releases/release")]
    check(releases[:1] == [version], f"newest release {releases[:1]}, expected {version}")
    summaries = {s.get(XML_LANG): s.text for s in component.iterfind("summary")}
    check(
        summaries.get("de") == description,
        f"German summary {summaries.get('de')!r}, expected {description!r}",
    )

    launchables = [item.text for item in component.iterfind("launchable[@type='desktop-id']")]
    if not check(len(launchables) == 1, f"launchables {launchables}"):
        return
    desktop_file = prefix / "share/applications" / launchables[0]
    if not check(desktop_file.is_file(), f"launchable {launchables[0]} is not installed"):
        return
    checked.add(desktop_file)
    entry = configparser.ConfigParser(delimiters=("=",), interpolation=None, strict=True)
    entry.optionxform = str
    entry.read(desktop_file, encoding="utf-8")
    desktop = entry["Desktop Entry"]
    check(
        desktop.get("Comment") == description,
        f"desktop Comment {desktop.get('Comment')!r}, expected {description!r}",
    )

    program = desktop.get("Exec", "").split(" ")[0]
    binary = prefix / "bin" / program
    provided = [b.text for b in component.iterfind("provides/binary")]
    check(provided == [program], f"metainfo provides {provided}, the desktop entry runs {program}")
    if check(binary.is_file(), f"Exec {program!r} is not installed in {prefix / 'bin'}"):
        checked.add(binary)
        mode = binary.stat().st_mode & 0o777
        check(mode == 0o755, f"{binary} has mode {mode:o}, expected 755")
        check(binary.read_bytes()[:4] == b"\x7fELF", f"{binary} is not an ELF file")
        wanted = build_id(built_binary)
        check(wanted is not None, f"{built_binary} has no build id")
        check(build_id(binary) == wanted, f"{binary} is not the program built at {built_binary}")
        if stripped:
            check(not has_debug_info(binary), f"{binary} still carries debug info")

    # Debian's copyright file, machine-readable, with the licence the metainfo names.
    copyright_file = prefix / "share/doc" / program / "copyright"
    if check(copyright_file.is_file(), f"no {copyright_file}"):
        checked.add(copyright_file)
        text = copyright_file.read_text(encoding="utf-8")
        check(
            text.startswith(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/"
            ),
            f"{copyright_file} is not in Debian's machine-readable format",
        )
        licence = component.findtext("project_license")
        check(
            licence == "MIT" and "\nLicense: Expat\n" in text,
            f"metainfo licence {licence!r}; {copyright_file} must name it as Expat",
        )
        check(
            "Permission is hereby granted, free of charge" in text,
            f"{copyright_file} lacks the licence text",
        )

    # The changelog and the manual page, compressed; the package's lintian overrides (in a plain
    # install they would count as a file that belongs to nothing).
    changelog = prefix / "share/doc" / program / "changelog.gz"
    if check(changelog.is_file(), f"no {changelog}"):
        checked.add(changelog)
        first = gzip.decompress(changelog.read_bytes()).decode("utf-8").splitlines()[0]
        check(
            first.startswith(f"{program} ({version}) "),
            f"{changelog} starts with {first!r}, not the program's version {version}",
        )
    manual = prefix / "share/man/man1" / f"{program}.1.gz"
    if check(manual.is_file(), f"no {manual}"):
        checked.add(manual)
        page = gzip.decompress(manual.read_bytes()).decode("utf-8")
        check(f"\n{program} \\- " in page, f"{manual} does not name {program}")
    overrides = prefix / "share/lintian/overrides" / program
    if package and check(overrides.is_file(), f"no {overrides}"):
        checked.add(overrides)

    icon_name = desktop.get("Icon", "")
    icons = sorted((prefix / "share/icons/hicolor").glob(f"*/apps/{icon_name}.png"))
    scales = {icon.parent.parent.name.partition("@")[2] or "1" for icon in icons}
    check(scales == {"1", "2"}, f"icons for {icon_name!r}: {icons}, expected one at 1x and 2x")
    for icon in icons:
        checked.add(icon)
        check_icon(icon, images_dir)

    everything = {p for p in prefix.rglob("*") if not p.is_dir()}
    for extra in sorted(everything - checked):
        check(False, f"{extra} is installed but belongs to nothing the metainfo names")
    print(f"{prefix}: {len(checked)} files checked")


if __name__ == "__main__":
    try:
        main()
    except (OSError, ValueError, KeyError, ET.ParseError, configparser.Error) as error:
        failures.append(f"{type(error).__name__}: {error}")
    for failure in failures:
        print(f"FAIL: {failure}")
    sys.exit(1 if failures else 0)
