#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The Windows installer's pages as a user sees them, under Wine on a private X display.

Makes the installer with cpack, checks that its own icon is the drawn squares of the standard
sizes (not the program's first icon, whose first picture is 70 x 72), starts it in a fresh Wine
prefix and walks its pages with installer_probe.exe, which reads the pages' controls with
WM_GETTEXT and presses the buttons:

- the welcome and the finish page show the installer's picture, read back from the screen;
- the folder page proposes C:\\Program Files\\Regler 317 and gives the space the program takes
  and the space free on the folder's drive in German, with a decimal comma, also after the folder
  is changed, and no number with a decimal point;
- the installation, into a folder the user chose, ends on the finish page with the program in
  that folder; run again, the installer proposes that folder, so that it replaces the program
  there instead of leaving a second copy behind.

It saves a screenshot of each page it checks (welcome.png, folder.png, finish.png) in
SCRATCH_DIR.

usage: installer_pages_test.py BUILD_DIR SCRATCH_DIR WINE_RUN PROBE PICTURE IMAGES_DIR VERSION

PICTURE is the installer's picture as the installer carries it (BMP); IMAGES_DIR holds the drawn
square icons.
"""

import math
import os
import pathlib
import re
import shutil
import subprocess
import sys
import time

from PIL import Image, ImageChops, ImageGrab
from Xlib import display as xdisplay

import check_version_res
from xsession import end_wine, fail, start_openbox, start_xvfb, stop, wait_for

CAPTION = "Installation von Regler 317"
FOLDER = r"C:\Program Files\Regler 317"
CHOSEN = r"C:\Programme\Regler 317"
NEXT = 1
# The controls of NSIS's pages.
FOLDER_FIELD, SPACE_REQUIRED, SPACE_AVAILABLE = 1019, 1023, 1024
SS_BITMAP, SS_TYPEMASK = 0x0E, 0x1F
BS_AUTOCHECKBOX, BS_TYPEMASK = 0x03, 0x0F
UNITS = {"KB": 1, "MB": 1 << 10, "GB": 1 << 20, "TB": 1 << 30}
GERMAN_SIZE = re.compile(r"(\d+),(\d) (KB|MB|GB|TB)")
# Where Wine's dialog units come out other than Windows' at 96 dpi, the picture is stretched to
# its control with smoothing: each pixel then stays this close to the picture scaled alike.
STRETCH_TOLERANCE = 32


class Control:
    def __init__(self, line):
        fields = line.split("\t", 10)
        self.level, self.id, self.kind = fields[0], int(fields[1]), fields[2]
        self.style = int(fields[3], 16)
        self.visible, self.enabled = fields[4] == "1", fields[5] == "1"
        self.box = tuple(int(v) for v in fields[6:10])
        self.text = re.sub(
            r"\\(.)", lambda m: {"t": "\t", "r": "\r", "n": "\n"}.get(m[1], m[1]), fields[10]
        )


class Installer:
    """The installer's window, read and worked through installer_probe.exe in its Wine prefix."""

    def __init__(self, wine_run, prefix, probe, env):
        self.command = [wine_run, prefix, probe, CAPTION]
        self.env = env

    def probe(self, *args):
        result = subprocess.run(
            [*self.command, *args], env=self.env, capture_output=True, timeout=300
        )
        if result.returncode != 0:
            fail(f"installer_probe {' '.join(args)}: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode("utf-8")

    def controls(self):
        return [Control(line) for line in self.probe("show").splitlines() if line]

    def page(self, what, test, seconds=120):
        """The controls once test(controls of the page) holds: the page the installer shows."""

        def shown():
            controls = self.controls()
            page = {c.id: c for c in controls if c.level == "page"}
            return controls if page and test(page) else None

        return wait_for(what, shown, seconds)


def german_size(kb):
    """A size in KB as the folder page must show it: to a tenth, decimal comma, its unit."""
    unit = max((u for u in UNITS if kb >= UNITS[u]), key=UNITS.get, default="KB")
    tenths = (kb * 10 + UNITS[unit] // 2) // UNITS[unit]
    return f"{tenths // 10},{tenths % 10} {unit}"


def shown_kb(text, prefix):
    match = re.fullmatch(re.escape(prefix) + GERMAN_SIZE.pattern, text)
    if not match:
        fail(f"{text!r} is not {prefix!r} with a size in German")
    return (int(match[1]) + int(match[2]) / 10) * UNITS[match[3]]


def picture_control(controls):
    pictures = [
        c
        for c in controls
        if c.level == "page" and c.kind == "Static" and c.style & SS_TYPEMASK == SS_BITMAP
    ]
    if len(pictures) != 1:
        fail(f"the page has {len(pictures)} pictures")
    return pictures[0]


def check_picture(display_name, controls, picture, page):
    """The page's picture on the screen is the installer's picture: pixel for pixel where its
    control has the picture's size, else as the picture stretched to the control."""
    box = picture_control(controls).box
    size = (box[2] - box[0], box[3] - box[1])
    want = picture if size == picture.size else picture.resize(size, Image.BILINEAR)

    def differing():
        shown = ImageGrab.grab(xdisplay=display_name).convert("RGB").crop(box)
        diff = ImageChops.difference(shown, want).getdata()
        if size == picture.size:
            return sum(1 for pixel in diff if pixel != (0, 0, 0))
        return sum(1 for pixel in diff if max(pixel) > STRETCH_TOLERANCE)

    # The page may still be drawing.
    end = time.monotonic() + 10
    while (wrong := differing()) and time.monotonic() < end:
        time.sleep(0.5)
    if wrong:
        fail(f"the {page} page's picture ({size[0]}x{size[1]}): {wrong} pixels are not ours")
    return size


def save_window(display_name, controls, path):
    """A screenshot of the installer's window, framed by the page's buttons and picture."""
    boxes = [c.box for c in controls if c.visible]
    left, top = min(b[0] for b in boxes), min(b[1] for b in boxes)
    right, bottom = max(b[2] for b in boxes), max(b[3] for b in boxes)
    shot = ImageGrab.grab(xdisplay=display_name)
    shot.crop((max(0, left - 30), max(0, top - 60), right + 30, bottom + 20)).save(path)


def to_folder_page(installer):
    """From the welcome page over the licence page to the folder page."""
    installer.page("the welcome page", lambda page: 1200 in page)
    installer.probe("click", str(NEXT))
    installer.page("the licence page", lambda page: 1000 in page)
    installer.probe("click", str(NEXT))
    return installer.page("the folder page", lambda page: FOLDER_FIELD in page)


def page_texts(controls):
    return {c.id: c.text for c in controls if c.level == "page"}


def check_folder_page(installer, controls, required_kb, prefix_drive):
    texts = page_texts(controls)
    if texts[FOLDER_FIELD] != FOLDER:
        fail(f"the folder page proposes {texts[FOLDER_FIELD]!r}, not {FOLDER!r}")
    want = f"Benötigter Speicher: {german_size(required_kb)}"
    if texts[SPACE_REQUIRED] != want:
        fail(f"the folder page says {texts[SPACE_REQUIRED]!r}, expected {want!r}")
    check_available(texts[SPACE_AVAILABLE], prefix_drive)
    for text in texts.values():
        if re.search(r"\d\.\d", text):
            fail(f"the folder page writes a number with a decimal point: {text!r}")

    # Another folder, on another drive (Wine's Z: is the root of the host): the sizes follow it,
    # still in German.
    installer.probe("settext", str(FOLDER_FIELD), r"Z:\Regler 317")
    moved = page_texts(
        installer.page(
            "the space of drive Z:",
            lambda page: page[FOLDER_FIELD].text == r"Z:\Regler 317",
        )
    )
    if moved[SPACE_REQUIRED] != want:
        fail(f"after a change of folder the page says {moved[SPACE_REQUIRED]!r}")
    check_available(moved[SPACE_AVAILABLE], "/")
    return texts[SPACE_REQUIRED], texts[SPACE_AVAILABLE]


def check_available(text, path):
    """The free space shown for the drive of path, to within what other programs write meanwhile."""
    shown = shown_kb(text, "Verfügbarer Speicher: ")
    free = shutil.disk_usage(path).free / 1024
    if not 0.9 * free <= shown <= 1.1 * free:
        fail(f"{text!r}, but {path} has {free:.0f} KB free")


def main():
    build_dir, scratch, wine_run, probe, picture_file, images_dir, version = sys.argv[1:8]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    scratch = pathlib.Path(scratch)
    packages = scratch / "packages"
    result = subprocess.run(
        ["cpack", "-G", "NSIS", "--config", f"{build_dir}/CPackConfig.cmake", "-B", packages],
        capture_output=True,
        text=True,
    )
    if result.returncode != 0:
        fail(f"cpack failed:\n{result.stdout}{result.stderr}")
    name = f"regler317-{version}-win64-setup"
    setup = packages / f"{name}.exe"
    if not setup.is_file():
        fail(f"cpack made no {setup.name}")

    # The installer's own icon: the squares, picture for picture.
    check_version_res.check_icon(
        check_version_res.read_res(setup.read_bytes()),
        pathlib.Path(images_dir),
        [check_version_res.SQUARES],
        "the installer",
    )
    if check_version_res.failures:
        fail(f"the installer's icon: {'; '.join(check_version_res.failures)}")

    # What the section installs: NSIS counts each file in whole KB.
    staged = packages / "_CPack_Packages" / "win64" / "NSIS" / name
    required_kb = sum(math.ceil(f.stat().st_size / 1024) for f in staged.rglob("*") if f.is_file())

    with Image.open(picture_file) as bitmap:
        picture = bitmap.convert("RGB")
    prefix = scratch / "prefix"
    server, display_name = start_xvfb()
    env = dict(os.environ, DISPLAY=display_name)
    env.pop("WAYLAND_DISPLAY", None)
    # No menu entries or file associations of the host's desktop from the shortcut.
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml=;winemenubuilder.exe=d"
    wm = process = None
    try:
        conn = xdisplay.Display(display_name)
        wm = start_openbox(conn, env)
        process = subprocess.Popen([wine_run, prefix, setup], env=env)
        installer = Installer(wine_run, prefix, probe, env)

        # The first look waits for Wine to make the prefix as well.
        welcome = installer.page("the welcome page", lambda page: 1200 in page, 300)
        size = check_picture(display_name, welcome, picture, "welcome")
        save_window(display_name, welcome, scratch / "welcome.png")
        folder = to_folder_page(installer)
        save_window(display_name, folder, scratch / "folder.png")
        required, available = check_folder_page(installer, folder, required_kb, prefix / "drive_c")
        installer.probe("settext", str(FOLDER_FIELD), CHOSEN)
        installer.page("the chosen folder", lambda page: page[FOLDER_FIELD].text == CHOSEN)

        installer.probe("click", str(NEXT))
        finish = installer.page(
            "the finish page",
            lambda page: any(
                c.kind == "Button" and c.style & BS_TYPEMASK == BS_AUTOCHECKBOX
                for c in page.values()
            ),
        )
        check_picture(display_name, finish, picture, "finish")
        save_window(display_name, finish, scratch / "finish.png")
        # Not "Regler 317 ausführen": the installer ends without starting the program.
        run_box = next(
            c for c in finish if c.level == "page" and c.style & BS_TYPEMASK == BS_AUTOCHECKBOX
        )
        installer.probe("uncheck", str(run_box.id))
        installer.probe("click", str(NEXT))
        code = process.wait(timeout=120)
        if code != 0:
            fail(f"the installer ended with {code}")
        installed = prefix / "drive_c" / "Programme" / "Regler 317" / "regler317.exe"
        if not installed.is_file():
            fail(f"the program is not in {CHOSEN}")

        # Run again, it proposes where the program is.
        process = subprocess.Popen([wine_run, prefix, setup], env=env)
        again = page_texts(to_folder_page(installer))[FOLDER_FIELD]
        if again != CHOSEN:
            fail(f"installed in {CHOSEN!r}, the installer proposes {again!r} the next time")
        print(
            f"installer pages: icon; welcome and finish show our picture ({size[0]}x{size[1]}); "
            f"{FOLDER}; {required!r}, {available!r}; installed into {CHOSEN}, proposed again"
        )
    finally:
        stop(server, process, wm)
        end_wine(prefix)


if __name__ == "__main__":
    main()
