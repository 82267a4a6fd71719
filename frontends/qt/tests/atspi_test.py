#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The built program as a screen reader sees it: through AT-SPI, under Xvfb and openbox.

Checks that every focusable control has a name of its own and every field names its unit, that
the pictures are named, that the result fields are read-only and the input fields editable, that
the hidden flags are not in the tree, and that digits typed with real key events and the result
the program computes from them read back through the accessible text.

The script runs itself again under dbus-run-session, so that the program and the test meet on an
accessibility bus of their own, never on a desktop's.

usage: atspi_test.py PROGRAM
"""

import ctypes
import os
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi
from Xlib import XK, display as xdisplay

from xsession import fail, press, program_command, start_openbox, start_xvfb, stop, wait_for

APP = "regler317"
VREF = "Konstanter Strom: Referenzspannung Vref in Volt"
R1C = "Konstanter Strom: Widerstand R1 in Ohm"
ILC = "Konstanter Strom: Ausgangsstrom IL in Ampere"
RESET_CC = "Konstanter Strom zur\u00fccksetzen"
GROUPS = ("Konstante Spannung", "Konstanter Strom")
UNITS = (" in Volt", " in Ohm", " in Ampere", " in Mikroampere", " in Watt")
PRIVATE_BUS = "REGLER317_ATSPI_TEST_BUS"
PR_SET_CHILD_SUBREAPER = 36


def run_on_private_bus():
    """Runs the script again under dbus-run-session and ends with its exit code, unless this is
    that run already. The buses' chatter goes to a log that is shown only on failure; the run
    reports on a copy of our standard output."""
    if os.environ.get(PRIVATE_BUS):
        sys.stdout = open(int(os.environ.pop(PRIVATE_BUS)), "w", buffering=1)
        return
    report = os.dup(sys.stdout.fileno())
    env = {**os.environ, PRIVATE_BUS: str(report)}
    # The bus launcher would announce the bus on the root window of an inherited display, and
    # Qt and pyatspi would both prefer an inherited bus address to the private bus.
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS"):
        env.pop(name, None)
    # dbus-run-session ends its bus without waiting; the accessibility bus launcher, its bus and
    # the registry then become our children, so the test can see them end.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    argv = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), *sys.argv[1:]]
    with tempfile.TemporaryFile() as log, tempfile.TemporaryDirectory() as runtime:
        # The launcher puts the accessibility bus's socket at one fixed place in the runtime
        # directory, where runs side by side would take each other's.
        env["XDG_RUNTIME_DIR"] = runtime
        try:
            code = subprocess.call(argv, env=env, stdout=log, stderr=log, pass_fds=(report,))
        except OSError as error:
            fail(f"cannot start dbus-run-session: {error}")
        reap_leftovers()
        if code:
            log.seek(0)
            sys.stderr.write(log.read().decode(errors="replace"))
    sys.exit(code)


def reap_leftovers(seconds=5.0):
    end = time.monotonic() + seconds
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid:
            continue
        if time.monotonic() > end:
            with open(f"/proc/self/task/{os.getpid()}/children") as children:
                for pid in children.read().split():
                    os.kill(int(pid), signal.SIGKILL)
        time.sleep(0.05)


def descendants(accessible):
    found = []
    for child in accessible:
        if child is not None:
            found.append(child)
            found.extend(descendants(child))
    return found


def has(accessible, state):
    return accessible.getState().contains(state)


def text_of(accessible):
    try:
        return accessible.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APP:
            return app
    return None


def window_of(app):
    # The window may join the tree after the application did.
    app.clearCache()
    return next((c for c in app if c is not None and c.getRole() == pyatspi.ROLE_FRAME), None)


def focused(accessible):
    # pyatspi may answer states from its cache; focus moves, so ask the program afresh.
    accessible.clearCache()
    return has(accessible, pyatspi.STATE_FOCUSED)


def wait_text(accessible, expected, what):
    end = time.monotonic() + 10.0
    while (text := text_of(accessible)) != expected and time.monotonic() < end:
        time.sleep(0.05)
    if text != expected:
        fail(f"{what} reads {text!r} through AT-SPI, expected {expected!r}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    run_on_private_bus()
    start = time.monotonic()

    server, name = start_xvfb()
    os.environ["DISPLAY"] = name
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QT_QPA_PLATFORM", None)
    wm = program = None
    try:
        conn = xdisplay.Display(name)
        # The window manager gives the window the input focus that the key events need.
        wm = start_openbox(conn, env)

        program = subprocess.Popen(program_command(sys.argv[1]), env=env)
        app = wait_for(f"an application named {APP!r} on the accessibility bus", find_app)
        frame = wait_for("the window in the accessibility tree", lambda: window_of(app))

        def by_name(wanted):
            return next((o for o in descendants(frame) if o.name == wanted), None)

        vref = wait_for(f"a field named {VREF!r}", lambda: by_name(VREF))
        wait_for("the focus in the Vref field", lambda: focused(vref))

        everything = descendants(app)
        focusable = [o for o in everything if has(o, pyatspi.STATE_FOCUSABLE)]
        fields = [o for o in focusable if o.getRole() == pyatspi.ROLE_TEXT]
        buttons = [o for o in focusable if o.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        pictures = [o for o in everything if o.getRole() in (pyatspi.ROLE_IMAGE, pyatspi.ROLE_ICON)]

        # Names: a screen reader announces each control by its name alone.
        if (len(fields), len(buttons), len(focusable)) != (13, 2, 15):
            fail(
                f"{len(focusable)} focusable objects: {len(fields)} fields, {len(buttons)} "
                f"buttons, expected 13 and 2: {[o.getRoleName() for o in focusable]}"
            )
        names = [o.name for o in focusable]
        unnamed = [o.getRoleName() for o in focusable if not o.name.strip()]
        if unnamed:
            fail(f"focusable controls without a name: {unnamed}")
        repeated = sorted({n for n in names if names.count(n) > 1})
        if repeated:
            fail(f"names given to more than one control: {repeated}")
        # Both groups have an R1, a Vin, a Vout and a "C" button: the name must tell which.
        groupless = [n for n in names if not n.startswith(GROUPS)]
        if groupless:
            fail(f"names that do not start with their group: {groupless}")
        unitless = [o.name for o in fields if not o.name.endswith(UNITS)]
        if unitless:
            fail(f"fields whose name does not end with their unit spelled out: {unitless}")
        if len(pictures) != 2 or not all(p.name.strip() for p in pictures):
            fail(f"expected two named pictures, found {[p.name for p in pictures]}")
        for wanted, kind in ((R1C, fields), (ILC, fields), (RESET_CC, buttons)):
            if wanted not in [o.name for o in kind]:
                fail(f"no control named {wanted!r}")

        # Read-only exactly where the program writes the result (the dissipated power).
        # Qt reports every line edit as editable, read-only ones as well, so READ_ONLY decides.
        read_only = {o.name for o in fields if has(o, pyatspi.STATE_READ_ONLY)}
        watt = {o.name for o in fields if o.name.endswith(" in Watt")}
        if len(watt) != 2 or read_only != watt:
            fail(
                f"read-only fields {sorted(read_only)}, expected the two power fields "
                f"{sorted(watt)}"
            )
        not_editable = [
            o.name for o in fields if o.name not in watt and not has(o, pyatspi.STATE_EDITABLE)
        ]
        if not_editable:
            fail(f"input fields not editable: {not_editable}")

        # The hidden flags hold program state ("0" or "1") and must not be read out.
        hidden = [
            f"{o.getRoleName()} {o.name!r}"
            for o in everything
            if not (has(o, pyatspi.STATE_VISIBLE) and has(o, pyatspi.STATE_SHOWING))
        ]
        if hidden:
            fail(f"hidden objects in the accessibility tree: {hidden}")
        zeros = [o.getRoleName() for o in everything if "0" in (o.name, text_of(o))]
        if zeros:
            fail(f'objects named or reading "0" (a hidden flag?): {zeros}')

        # Real key events: Tab to the constant-current R1 field and type 5; the load current
        # IL = Vref / R1 = 1,25 / 5 follows.
        r1c, ilc = by_name(R1C), by_name(ILC)
        press(conn, XK.XK_Tab)
        wait_for("the focus in the constant-current R1 field after Tab", lambda: focused(r1c))
        press(conn, XK.XK_5)
        wait_text(r1c, "5", "the constant-current R1 field")
        wait_text(ilc, "0,250", "the load current IL")

        print(
            f"AT-SPI: {len(everything)} objects; {len(focusable)} focusable with unique "
            f"names, fields named with units, 2 named pictures, {len(read_only)} read-only "
            f"power fields, no hidden flags; typed 5 read back, IL 0,250 "
            f"({time.monotonic() - start:.1f} s)"
        )
    finally:
        stop(server, program, wm)


if __name__ == "__main__":
    main()
