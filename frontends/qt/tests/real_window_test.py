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
    grab,
    mapped_window,
    program_command,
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

        program = subprocess.Popen(program_command(args.program), env=env)
        client = mapped_window(conn, CAPTION, 20, 0.5)
        expected = (round(CLIENT[0] * scale), round(CLIENT[1] * scale))
        size = check_client_size(client, expected)
        # The 2x drawing on dense screens.
        icon = tuple(round(v * scale) for v in window_table.ICON)
        sizes = check_icon_sizes(conn, client, icon)

        shot, window, (x0, y0) = grab(conn, client, name, size)
        frame_top = max(0, y0 - round(40 * scale))
        if args.save:
            frame = shot.crop((max(0, x0 - 8), frame_top, x0 + size[0] + 8, y0 + size[1] + 8))
            frame.save(args.save)

        # The pictures by their colours: their ground and their lines.
        regions = colour_regions(back=0.95, button=0.5)
        for stem, place in PICTURES.items():
            regions.append((f"{stem} picture ground", place, PEACH, 0.6))
            regions.append((f"{stem} picture lines", place, BROWN, 0.03))
        check_colours(window, scale, regions, tolerance=24)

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
