#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The built Windows program in a real X window under Wine, Xvfb and openbox.

Checks that the window maps with its caption and client size and hands the window manager its
icons (the drawn one of 70 x 72 and the title bar's square), that a screenshot shows the orange
back colour, both circuit pictures pixel for pixel as PIL decodes their JPEGs, the buttons'
colour and the icon in the title bar, that keys typed on the X keyboard meet the filter in the
focused field, that a maximise through the window manager is undone, and that closing the window
ends the program. --dpi 192 runs it at twice the density (Wine's
LogPixels) in a prefix of its own. With --save PATH it also writes the screenshot of the window in
openbox's frame (for the README).

usage: real_window_test.py WINE_RUN PREFIX PROGRAM IMAGES_DIR [--dpi DPI] [--save PATH]
"""

import argparse
import os
import subprocess
import time

from PIL import Image, ImageChops
from Xlib import XK, Xatom, display as xdisplay

import window_table
from xsession import (
    CAPTION,
    CLIENT,
    PICTURES,
    YELLOW,
    check_client_size,
    check_close_ends,
    check_colours,
    check_icon_sizes,
    check_no_maximise,
    check_title_icon,
    colour_regions,
    end_wine,
    fail,
    grab,
    mapped_window,
    press,
    scaled_box,
    start_openbox,
    start_xvfb,
    stop,
)


def wine(args, prefix, *command, env=None, **kwargs):
    return subprocess.run([args.wine_run, prefix, *command], env=env, **kwargs)


def frame_extents(conn, client):
    """The widths of the frame openbox draws around the client window: left, right, top,
    bottom."""
    extents = client.get_full_property(conn.intern_atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL)
    if not extents or len(extents.value) != 4:
        fail("the window manager gave the window no frame extents")
    return tuple(extents.value)


def changed_width(before, after):
    """How wide the part of the window is that changed, in pixels (0: nothing changed)."""
    box = ImageChops.difference(before, after).getbbox()
    return box[2] - box[0] if box else 0


def check_typing(conn, client, display_name, size, scale):
    """Keys typed on the X keyboard reach the focused field (the first of the focus order) and
    meet the filter: a letter is dropped, a digit is typed. A blinking caret is a line at most
    2 pixels wide (at 96 dpi); a typed digit is wider."""

    def type_key(keysym):
        press(conn, keysym)
        time.sleep(0.5)
        return grab(conn, client, display_name, size)[1]

    before = grab(conn, client, display_name, size)[1]
    after_letter = type_key(XK.XK_x)
    if changed_width(before, after_letter) > 2 * scale:
        fail("a typed letter changed the window")
    if changed_width(after_letter, type_key(XK.XK_5)) <= 2 * scale:
        fail("a typed digit did not reach the focused field")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("wine_run")
    parser.add_argument("prefix")
    parser.add_argument("program")
    parser.add_argument("images")
    parser.add_argument("--dpi", type=int, default=96)
    parser.add_argument("--save")
    args = parser.parse_args()
    scale = args.dpi / 96
    prefix = args.prefix if args.dpi == 96 else f"{args.prefix}-{args.dpi}"

    server, name = start_xvfb()
    env = dict(os.environ, DISPLAY=name)
    env.pop("WAYLAND_DISPLAY", None)
    wm = program = None
    try:
        conn = xdisplay.Display(name)
        wm = start_openbox(conn, env)
        # The density Wine reports to programs: its own registry value.
        wine(
            args,
            prefix,
            "reg",
            "add",
            r"HKCU\Control Panel\Desktop",
            "/v",
            "LogPixels",
            "/t",
            "REG_DWORD",
            "/d",
            str(args.dpi),
            "/f",
            env=env,
            check=True,
            stdout=subprocess.DEVNULL,
        )
        # Wine 10 gives each monitor the density in force when the prefix's session started,
        # and a window its monitor's; so that session ends here and the program's starts anew
        # with the value, as a new sign-in makes a new density count on Windows.
        end_wine(prefix)

        program = subprocess.Popen([args.wine_run, prefix, args.program], env=env)
        client = mapped_window(conn, CAPTION, 90, 1.5)
        expected = (round(CLIENT[0] * scale), round(CLIENT[1] * scale))
        size = check_client_size(client, expected)
        # The big icon as drawn, as on Linux: 70 x 72, its 2x drawing at 192 dpi; the small one,
        # the title bar's, the square of the density (Windows' 16 pixels at 96 dpi).
        times = 2 if args.dpi > 96 else 1
        sizes = check_icon_sizes(conn, client, tuple(side * times for side in window_table.ICON))
        check_icon_sizes(conn, client, (round(16 * scale), round(16 * scale)))

        shot, window, (x0, y0) = grab(conn, client, name, size)
        if args.save:
            # The client area in openbox's frame, and nothing around it: where Wine puts the
            # client area on the screen follows its own caption's height, which differs
            # between Wine's versions and is drawn nowhere.
            left, right, top, bottom = frame_extents(conn, client)
            frame = (x0 - left, y0 - top, x0 + size[0] + right, y0 + size[1] + bottom)
            shot.crop(frame).save(args.save)

        check_colours(window, scale, colour_regions(back=1.0, button=0.8), tolerance=0)

        # The pictures: exactly the pixels that PIL decodes from the JPEG (the 2x drawing at 192
        # dpi).
        for stem, place in PICTURES.items():
            suffix = "@2x" if args.dpi == 192 else ""
            with Image.open(os.path.join(args.images, f"{stem}{suffix}.jpg")) as jpeg:
                want = jpeg.convert("RGB")
            shown = window.crop(scaled_box(place, scale))
            if shown.size != want.size:
                fail(f"{stem}: shown at {shown.size}, drawn at {want.size}")
            differ = sum(a != b for a, b in zip(shown.getdata(), want.getdata()))
            if differ:
                fail(f"{stem}: {differ} pixels differ from the decoded JPEG")

        check_title_icon(shot, x0, y0, YELLOW)

        check_typing(conn, client, name, size, scale)

        check_no_maximise(conn, client, env, CAPTION, expected, 1.5)

        check_close_ends(program, env, CAPTION, 20)
        print(
            f"window {size[0]}x{size[1]} at {args.dpi} dpi: caption, colours, pictures pixel for "
            f"pixel, icon {sizes}, typing meets the filter, no maximise, close ends the program"
        )
    finally:
        stop(server, program, wm)
        end_wine(prefix)


if __name__ == "__main__":
    main()
