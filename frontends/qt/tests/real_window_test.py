#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The built program in a real X window under Xvfb and openbox.

Checks that the window maps with its caption and client size, that a screenshot shows the orange
back colour, both circuit pictures, the buttons' colour and the icon in the title bar, that a
maximise through the window manager is undone, and that closing the window ends the program.
With --save PATH it also writes the screenshot of the framed window (for the README).

usage: real_window_test.py PROGRAM [--scale FACTOR] [--save PATH]
"""

import argparse
import os
import subprocess

from Xlib import display as xdisplay

from xsession import (
    BUTTON,
    CAPTION,
    CLIENT,
    ORANGE,
    YELLOW,
    check_client_size,
    check_close_ends,
    check_icon_sizes,
    check_no_maximise,
    check_title_icon,
    fail,
    grab,
    mapped_window,
    share,
    start_openbox,
    start_xvfb,
    stop,
)

PEACH = (254, 203, 153)  # the pictures' ground
BROWN = (56, 29, 14)  # the pictures' lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--save")
    args = parser.parse_args()
    scale = args.scale

    server, name = start_xvfb()
    env = dict(os.environ, DISPLAY=name)
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("QT_QPA_PLATFORM", None)
    if scale != 1.0:
        env["QT_SCALE_FACTOR"] = str(scale)
    wm = program = None
    try:
        conn = xdisplay.Display(name)
        wm = start_openbox(conn, env)

        program = subprocess.Popen([args.program], env=env)
        client = mapped_window(conn, CAPTION, 20, 0.5)
        expected = (round(CLIENT[0] * scale), round(CLIENT[1] * scale))
        size = check_client_size(client, expected)
        # The 2x drawing on dense screens.
        sizes = check_icon_sizes(conn, client, (round(70 * scale), round(72 * scale)))

        shot, window, (x0, y0) = grab(conn, client, name, size)
        frame_top = max(0, y0 - round(40 * scale))
        if args.save:
            frame = shot.crop((max(0, x0 - 8), frame_top, x0 + size[0] + 8, y0 + size[1] + 8))
            frame.save(args.save)

        def box(x, y, w, h):  # a box in unscaled window pixels
            return tuple(round(v * scale) for v in (x, y, x + w, y + h))

        checks = [
            ("orange back colour", box(235, 150, 10, 10), ORANGE, 0.95),
            ("orange at the bottom right", box(456, 250, 15, 25), ORANGE, 0.95),
            ("constant-voltage picture ground", box(40, 24, 152, 114), PEACH, 0.6),
            ("constant-current picture ground", box(276, 24, 152, 114), PEACH, 0.6),
            ("constant-voltage picture lines", box(40, 24, 152, 114), BROWN, 0.03),
            ("constant-current picture lines", box(276, 24, 152, 114), BROWN, 0.03),
            ("left clear button", box(162, 254, 45, 17), BUTTON, 0.5),
            ("right clear button", box(406, 254, 45, 17), BUTTON, 0.5),
        ]
        for what, region, colour, least in checks:
            found = share(window, region, colour)
            if found < least:
                fail(f"{what}: {found:.0%} of the pixels, expected at least {least:.0%}")

        check_title_icon(shot, x0, y0, YELLOW)

        check_no_maximise(conn, client, env, CAPTION, expected, 1.0)

        check_close_ends(program, env, CAPTION, 10)
        print(
            f"window {size[0]}x{size[1]} at scale {scale}: caption, colours, pictures, "
            f"icon {sizes}, no maximise, close ends the program"
        )
    finally:
        stop(server, program, wm)


if __name__ == "__main__":
    main()
