#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks an installed regler317 below a prefix (e.g. DESTDIR/usr or an unpacked .deb).

usage: check_installed.py PREFIX BUILT_BINARY IMAGES_DIR VERSION NAME DESCRIPTION [--stripped]
                          [--package]

NAME is the name the menu shows, DESCRIPTION the German summary.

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
import subprocess
import sys
import xml.etree.ElementTree as ET

from PIL import Image

XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


# The icon theme's common sizes, from the panels' 16 pixels to the software centres' 512.
THEME_SIDES = [16, 22, 24, 32, 48, 64, 128, 256, 512]


def check_icon(path, images_dir):
    """An icon theme picture: square, of its directory's size, the drawn icon of that size."""
    match = re.fullmatch(r"(\d+)x(\d+)", path.parent.parent.name)
    if not check(match and match[1] == match[2], f"{path}: not in a square size directory"):
        return None
    side = int(match[1])
    with Image.open(path) as image:
        check(image.format == "PNG", f"{path}: {image.format}, not PNG")
        size = f"{image.width}x{image.height}"
        check(image.size == (side, side), f"{path}: {size}, expected {side}x{side}")
    drawn = images_dir / f"icon_{side}.png"
    check(
        drawn.is_file() and path.read_bytes() == drawn.read_bytes(),
        f"{path} is not the drawn {drawn.name}",
    )
    return side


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
    version, name, description = sys.argv[4:7]
    stripped = "--stripped" in sys.argv[7:]
    package = "--package" in sys.argv[7:]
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
    names = [n.text for n in component.iterfind("name")]
    check(names == [name], f"metainfo names {names}, expected {name!r}")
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
    for key in ("Name", "Name[de]"):
        check(desktop.get(key) == name, f"desktop {key} {desktop.get(key)!r}, expected {name!r}")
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
    sides = []
    for icon in icons:
        checked.add(icon)
        sides.append(check_icon(icon, images_dir))
    check(
        sorted(sides, key=lambda side: side or 0) == THEME_SIDES,
        f"icons for {icon_name!r} of the sizes {sides}, expected {THEME_SIDES}",
    )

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
