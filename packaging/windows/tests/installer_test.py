#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The Windows installer and the portable zip as a user meets them, under Wine in a fresh prefix.

Makes both with cpack in a folder of its own, then: the installer, run silently (/S), puts the
program and its licence into the 64-bit Program Files, a Start menu shortcut to it, and the
uninstall entry with name, version, publisher and icon in the 64-bit registry; the shortcut, the
uninstall entry and the uninstaller show square icons (the program's icon of the squares alone,
not its first, drawn one of 70 x 72); the installed program starts and maps its window; the
silent uninstall removes the files, the folder, the shortcut and the entry. The zip holds exactly
the program and its licence in one folder, and its program starts.

usage: installer_test.py BUILD_DIR SCRATCH_DIR WINE_RUN PROGRAM VERSION VENDOR
"""

import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import time
import zipfile

from Xlib import display as xdisplay

import check_version_res
from xsession import (
    CAPTION,
    fail,
    find_client,
    start_xvfb,
    stop,
    wait_for,
)

DISPLAY_NAME = "Regler 317"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\regler317"


class Wine:
    """Wine in one fresh prefix that draws on the given X display."""

    def __init__(self, wine_run, prefix, display):
        self.wine_run, self.prefix = wine_run, prefix
        # No menu entries or file associations of the host's desktop from the shortcut.
        self.env = dict(
            os.environ, DISPLAY=display, WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
        )

    def run(self, *command, **kwargs):
        return subprocess.run(
            [self.wine_run, self.prefix, *command], env=self.env, timeout=300, **kwargs
        )

    def start(self, *command):
        return subprocess.Popen([self.wine_run, self.prefix, *command], env=self.env)

    def path(self, windows_path):
        """The host's path of a path on drive C:."""
        return pathlib.Path(self.prefix, "drive_c", *windows_path[3:].split("\\"))

    def registry(self, key):
        """The values of a key of the 64-bit registry as {name: data}, or None without the key.

        Read through `reg export`, which writes UTF-16 in every locale (`reg query` prints in the
        console's code page, 850 under a German locale). Strings come back as text, other values
        in the export's notation (dword:..., hex(2):...).
        """
        exported = pathlib.Path(self.prefix).parent / "registry-export.reg"
        exported.unlink(missing_ok=True)
        result = self.run("reg", "export", key, str(exported), "/y", "/reg:64", capture_output=True)
        if result.returncode != 0:
            return None

        def unescape(text):
            return re.sub(r"\\(.)", r"\1", text)

        values = {}
        quoted = r'"((?:[^"\\]|\\.)*)"'
        # The key's own section comes first; its subkeys' sections follow.
        for line in exported.read_bytes().decode("utf-16").split("\r\n")[3:]:
            if line.startswith("["):
                break
            value = re.fullmatch(quoted + "=(.*)", line)
            if value:
                text = re.fullmatch(quoted, value[2])
                values[unescape(value[1])] = unescape(text[1]) if text else value[2]
        return values

    def end(self):
        subprocess.run(["wineserver", "-k"], env=dict(self.env, WINEPREFIX=self.prefix))


def shortcut_icon(link):
    """The icon a shell link (.lnk) names: (file, index), the file None where it names none.

    The link's header holds its flags at 0x14 and the icon's index at 0x38. After the header come,
    where the flags say so, the target's item list (after a WORD of its size) and its location
    (beginning with a DWORD of its size), then the strings the flags announce, in the order of the
    flags: name, relative path, working folder, arguments, icon file; each is its length in
    characters, then the characters.
    """
    (header_size,) = struct.unpack_from("<I", link, 0)
    (flags,) = struct.unpack_from("<I", link, 0x14)
    (index,) = struct.unpack_from("<i", link, 0x38)
    at = header_size
    if flags & 0x01:
        at += 2 + struct.unpack_from("<H", link, at)[0]
    if flags & 0x02:
        at += struct.unpack_from("<I", link, at)[0]
    unicode = flags & 0x80
    icon_file = None
    for flag in (0x04, 0x08, 0x10, 0x20, 0x40):
        if not flags & flag:
            continue
        (count,) = struct.unpack_from("<H", link, at)
        size = count * (2 if unicode else 1)
        text = link[at + 2 : at + 2 + size].decode("utf-16-le" if unicode else "latin-1")
        at += 2 + size
        if flag == 0x40:
            # Wine counts the string's closing zero.
            icon_file = text.rstrip("\0")
    return icon_file, index


def check_square_icon(what, icon_file, index, program, icons):
    """What shows the program's icon number index (of the groups icons) shows squares alone."""
    if icon_file is None or icon_file.lower() != program.lower():
        fail(f"{what} shows the icon of {icon_file!r}, not of {program}")
    sizes = [entry[:2] for entry in icons[index][1]] if 0 <= index < len(icons) else []
    if not sizes or any(width != height for width, height in sizes):
        fail(f"{what} shows the program's icon {index}, of {sizes}: not squares alone")
    return sizes


def starts(wine, conn, *command):
    """Starts a program and waits for its window to map; then ends it."""
    process = wine.start(*command)
    try:
        wait_for(f"the window of {command[-1]}", lambda: find_client(conn, CAPTION), 60)
    finally:
        process.kill()
        process.wait()
        wine.end()
    wait_for("the window to go", lambda: not find_client(conn, CAPTION))


def check_installer(wine, conn, installer, built, version, vendor):
    result = wine.run(installer, "/S")
    if result.returncode != 0:
        fail(f"the silent install ended with {result.returncode}")
    folder = rf"C:\Program Files\{DISPLAY_NAME}"
    program = folder + r"\regler317.exe"
    for name in ("regler317.exe", "LICENSE.txt", "Uninstall.exe"):
        if not wine.path(folder + "\\" + name).is_file():
            fail(f"{folder}\\{name} is not installed")
    if wine.path(program).read_bytes() != pathlib.Path(built).read_bytes():
        fail(f"{program} is not the program built")
    if wine.path(rf"C:\Program Files (x86)\{DISPLAY_NAME}").exists():
        fail("installed into the 32-bit Program Files")

    shortcut = wine.path(
        rf"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\{DISPLAY_NAME}.lnk"
    )
    if not shortcut.is_file():
        fail(f"no Start menu shortcut {shortcut.name} for all users")
    link = shortcut.read_bytes()
    if program.encode("utf-16-le") not in link and program.encode("latin-1") not in link:
        fail(f"the shortcut does not start {program}")
    # The program's icons in the order of the shell's indexes.
    icons = check_version_res.icon_groups(
        check_version_res.read_res(wine.path(program).read_bytes())
    )
    sizes = check_square_icon("the shortcut", *shortcut_icon(link), program, icons)
    uninstaller = check_version_res.icon_groups(
        check_version_res.read_res(wine.path(folder + r"\Uninstall.exe").read_bytes())
    )
    uninstaller_sizes = [entry[:2] for group in uninstaller for entry in group[1]]
    if not uninstaller_sizes or any(width != height for width, height in uninstaller_sizes):
        fail(f"the uninstaller's icon is of {uninstaller_sizes}: not squares alone")

    entry = wine.registry(UNINSTALL_KEY)
    if entry is None:
        fail("no uninstall entry in the 64-bit registry")
    expected = {
        "DisplayName": DISPLAY_NAME,
        "DisplayVersion": version,
        "Publisher": vendor,
        "UninstallString": f'"{folder}\\Uninstall.exe"',
        "QuietUninstallString": f'"{folder}\\Uninstall.exe" /S',
    }
    for name, value in expected.items():
        if entry.get(name) != value:
            fail(f"uninstall entry {name} is {entry.get(name)!r}, expected {value!r}")
    icon_file, _, index = entry.get("DisplayIcon", "").rpartition(",")
    check_square_icon(
        "the uninstall entry",
        icon_file or None,
        int(index) if index.isdigit() else -1,
        program,
        icons,
    )
    if check_version_res.failures:
        fail(f"the program's or the uninstaller's icons: {'; '.join(check_version_res.failures)}")

    starts(wine, conn, program)

    # The uninstaller copies itself away and starts again from there, so wait for its work.
    result = wine.run(folder + r"\Uninstall.exe", "/S")
    if result.returncode != 0:
        fail(f"the silent uninstall ended with {result.returncode}")
    wait_for(
        "the uninstaller to finish",
        lambda: not wine.path(folder).exists()
        and not shortcut.exists()
        and wine.registry(UNINSTALL_KEY) is None,
        120,
    )
    wine.end()
    print(
        f"installer: {program}, shortcut and uninstall entry {entry} with the squares {sizes}, "
        f"the uninstaller's icon {uninstaller_sizes}; uninstalled without trace"
    )


def check_zip(wine, conn, archive, scratch, built, version):
    folder = f"regler317-{version}-win64-portable"
    with zipfile.ZipFile(archive) as zip_file:
        names = sorted(zip_file.namelist())
        expected = sorted(f"{folder}/{name}" for name in ("regler317.exe", "LICENSE.txt"))
        if names != expected:
            fail(f"the zip holds {names}, expected {expected}")
        target = pathlib.Path(scratch, "unzipped")
        zip_file.extractall(target)
    program = target / folder / "regler317.exe"
    if program.read_bytes() != pathlib.Path(built).read_bytes():
        fail("the zip's program is not the program built")
    starts(wine, conn, str(program))
    print(f"zip: {names}; its program starts")


def main():
    build_dir, scratch, wine_run, built, version, vendor = sys.argv[1:7]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    packages = pathlib.Path(scratch, "packages")
    result = subprocess.run(
        ["cpack", "-G", "NSIS;ZIP", "--config", f"{build_dir}/CPackConfig.cmake", "-B", packages],
        capture_output=True,
        text=True,
    )
    if result.returncode != 0:
        fail(f"cpack failed:\n{result.stdout}{result.stderr}")
    installer = packages / f"regler317-{version}-win64-setup.exe"
    archive = packages / f"regler317-{version}-win64-portable.zip"
    for made in (installer, archive):
        if not made.is_file():
            fail(f"cpack made no {made.name}")

    server, name = start_xvfb()
    wine = None
    try:
        conn = xdisplay.Display(name)
        wine = Wine(wine_run, os.path.join(scratch, "prefix"), name)
        t0 = time.monotonic()
        check_installer(wine, conn, str(installer), built, version, vendor)
        check_zip(wine, conn, archive, scratch, built, version)
        print(f"{time.monotonic() - t0:.0f} s under Wine")
    finally:
        if wine:
            wine.end()
        stop(server)


if __name__ == "__main__":
    main()
