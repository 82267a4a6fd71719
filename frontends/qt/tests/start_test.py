#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The built program as a user starts it.

Without a display, and with a display it cannot reach, it says so in one plain German line and
ends with exit code 1; under an X server its window maps with its caption and client size.

usage: start_test.py PROGRAM
"""

import os
import subprocess
import sys

from Xlib import X, display as xdisplay

from xsession import (
    CAPTION,
    CLIENT,
    fail,
    find_client,
    program_command,
    start_xvfb,
    stop,
    wait_for,
)

NO_DISPLAY = (
    "regler317: Keine grafische Anzeige gefunden. Das Programm braucht einen Bildschirm "
    "(X11: Variable DISPLAY).\n"
)


def environment(**extra):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.pop("QT_QPA_PLATFORM", None)
    env.update(extra)
    return env


def main():
    program = sys.argv[1]
    for what, env in (
        ("without a display", environment()),
        ("with an unreachable display", environment(DISPLAY=":987")),
    ):
        result = subprocess.run(
            program_command(program),
            env=env,
            capture_output=True,
            text=True,
            timeout=60,
            check=False,
        )
        if result.returncode != 1:
            fail(f"{what} the exit code is {result.returncode}, not 1")
        if result.stderr != NO_DISPLAY or result.stdout:
            fail(f"{what} the program said {result.stdout + result.stderr!r}")

    server, name = start_xvfb()
    process = None
    try:
        conn = xdisplay.Display(name)
        process = subprocess.Popen(program_command(program), env=environment(DISPLAY=name))
        client = wait_for("the window", lambda: find_client(conn, CAPTION))
        wait_for("the window to map", lambda: client.get_attributes().map_state == X.IsViewable)
        geometry = client.get_geometry()
        if (geometry.width, geometry.height) != CLIENT:
            fail(f"client area {geometry.width}x{geometry.height}")
        print("plain message without a display; window mapped, client area %dx%d" % CLIENT)
    finally:
        stop(server, process)


if __name__ == "__main__":
    main()
