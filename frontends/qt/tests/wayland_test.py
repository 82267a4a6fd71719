#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The built program on a Wayland desktop, as a user's session starts it: under weston's headless
backend, with WAYLAND_DISPLAY set and no QT_QPA_PLATFORM.

With Xwayland there (DISPLAY set too), the window is an X client of Xwayland: it maps with its
caption and client size, its Motif hints offer minimise and close but no maximise, and the frame
weston draws for it, in a screenshot of the compositor's output, has no maximise sign where the
frame of a plain X window has one. A maximise through the window manager (a _NET_WM_STATE
request, which weston carries out whatever the hints say) ends with the window at its size and
not maximised; with QT_QPA_PLATFORM=wayland chosen, the program is a native Wayland client.
Without Xwayland, the program starts as a native Wayland client and its window maps with its
caption and client size.

usage: wayland_test.py PROGRAM
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops
from Xlib import X, display as xdisplay
from Xlib.protocol import event

from xsession import (
    CAPTION,
    CLIENT,
    ORANGE,
    check_client_size,
    fail,
    find_client,
    is_maximised,
    program_command,
    stop,
    wait_for,
)

SOCKET = "wayland-test"
SIGNS = "/usr/share/weston/sign_{}.png"  # the buttons' signs in weston's frames
PLAIN = (0, 0, 255)  # the plain X window's ground

# _MOTIF_WM_HINTS holds flags, then the functions and the decorations, each valid where its flag
# is set; in either, bit 0 would mean "all but the bits given".
MOTIF = (
    # (field, its flag, the bits it must have, its maximise bit)
    ("functions", 1, {"resize": 2, "minimise": 8, "close": 32}, 16),
    ("decorations", 2, {"title": 8, "minimise": 32}, 64),
)


def weston_options():
    """The headless backend with pixman (which draws real pixels), as this weston spells them."""
    usage = subprocess.run(["weston", "--help"], capture_output=True, text=True, check=False)
    text = usage.stdout + usage.stderr
    backend = "headless-backend.so" if "headless-backend.so" in text else "headless"
    renderer = "--renderer=pixman" if "--renderer=" in text else "--use-pixman"
    return ["--backend=" + backend, renderer]


def start_weston(runtime, xwayland):
    """weston on SOCKET in the folder runtime, with Xwayland or not: returns its process and the
    environment a client of this session gets (DISPLAY only with Xwayland)."""
    log = os.path.join(runtime, "weston.log")
    args = ["weston", *weston_options(), "--socket=" + SOCKET, "--width=1024", "--height=768"]
    # --debug lets weston-screenshooter read the output.
    args += ["--no-config", "--debug", "--log=" + log] + (["--xwayland"] if xwayland else [])
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
    env.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=SOCKET, XDG_SESSION_TYPE="wayland")
    weston = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def ready():
        if weston.poll() is not None:
            fail(f"weston ended with {weston.returncode}")
        if not os.path.exists(os.path.join(runtime, SOCKET)):
            return None
        if not xwayland:
            return True
        with open(log, encoding="utf-8", errors="replace") as text:
            found = re.search(r"xserver listening on display (:\d+)", text.read())
        return found and found.group(1)

    name = wait_for("weston", ready)
    if xwayland:
        env["DISPLAY"] = name
    return weston, env


def screenshot(env, folder):
    """The compositor's output, through weston-screenshooter."""
    for old in glob.glob(os.path.join(folder, "*.png")):
        os.remove(old)
    subprocess.run(["weston-screenshooter"], env=env, cwd=folder, check=True)
    shots = glob.glob(os.path.join(folder, "*.png"))
    if len(shots) != 1:
        fail(f"weston-screenshooter wrote {shots}")
    with Image.open(shots[0]) as shot:
        return shot.convert("RGB")


def area(shot, colour):
    """The box (left, top, right, bottom) of the pixels of exactly that colour, or None."""
    bands = [
        band.point(lambda v, c=c: 255 if v == c else 0) for band, c in zip(shot.split(), colour)
    ]
    return ImageChops.multiply(ImageChops.multiply(bands[0], bands[1]), bands[2]).getbbox()


def load_sign(name):
    """A sign of weston's buttons as the offsets of its dark and of its light pixels, within the
    box of its dark ones."""
    with Image.open(SIGNS.format(name)) as image:
        alpha = image.convert("RGBA").getchannel("A")
    dark = {
        (x, y)
        for x in range(alpha.width)
        for y in range(alpha.height)
        if alpha.getpixel((x, y)) > 128
    }
    x0, y0 = min(x for x, _ in dark), min(y for _, y in dark)
    x1, y1 = max(x for x, _ in dark), max(y for _, y in dark)
    light = [
        (x - x0, y - y0) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1) if (x, y) not in dark
    ]
    return [(x - x0, y - y0) for x, y in dark], light, (x1 - x0 + 1, y1 - y0 + 1)


def has_sign(strip, sign):
    """Whether the sign stands somewhere in strip (a greyscale image), dark on light."""
    dark, light, (w, h) = sign
    pixels = strip.load()
    for top in range(strip.height - h + 1):
        for left in range(strip.width - w + 1):
            if all(pixels[left + x, top + y] < 64 for x, y in dark) and all(
                pixels[left + x, top + y] > 128 for x, y in light
            ):
                return True
    return False


def frame_signs(env, folder, colour, size, signs):
    """The signs of signs (name: sign) that the frame of the window whose client area is of
    colour and size shows on its title bar's right half, once the window is on the output."""

    def drawn():
        shot = screenshot(env, folder)
        box = area(shot, colour)
        if not box or (box[2] - box[0], box[3] - box[1]) != size:
            return None
        # The buttons: right of the title's middle, on the title bar above the client area.
        strip = shot.crop(((box[0] + box[2]) // 2, max(0, box[1] - 40), box[2] + 12, box[1]))
        found = {name for name, sign in signs.items() if has_sign(strip.convert("L"), sign)}
        return found or None  # no sign at all: the frame is not drawn yet

    return wait_for("the window's frame on the output", drawn)


def plain_window(conn, size):
    """A mapped X window with no hints but its name: the frame weston gives any window."""
    screen = conn.screen()
    window = screen.root.create_window(
        0, 0, size[0], size[1], 0, screen.root_depth, background_pixel=0x0000FF
    )
    window.set_wm_name("Vergleich")
    window.map()
    conn.flush()
    return window


def request_maximise(conn, window):
    """What a pager or wmctrl sends: _NET_WM_STATE add both maximised states, to the root."""
    atom = conn.intern_atom
    message = event.ClientMessage(
        window=window,
        client_type=atom("_NET_WM_STATE"),
        data=(
            32,
            [1, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1, 0],
        ),
    )
    mask = X.SubstructureRedirectMask | X.SubstructureNotifyMask
    conn.screen().root.send_event(message, event_mask=mask)
    conn.flush()


def check_motif_hints(conn, client):
    hints = client.get_full_property(conn.intern_atom("_MOTIF_WM_HINTS"), X.AnyPropertyType)
    if not hints or len(hints.value) < 3:
        fail(f"the window's _MOTIF_WM_HINTS are {hints and list(hints.value)}")
    flags = hints.value[0]
    for index, (field, flag, wanted, maximise) in enumerate(MOTIF, start=1):
        value = hints.value[index]
        offered = {name for name, bit in wanted.items() if value & bit}
        if not flags & flag or value & (1 | maximise) or offered != set(wanted):
            fail(f"Motif {field} {value:#x} (flags {flags:#x}): want {sorted(wanted)}, no maximise")


def running(process):
    """True while the program runs; fails once it has ended."""
    if process.poll() is not None:
        fail(f"the program ended with {process.returncode}")
    return True


# The request that gives a native toplevel the caption, as WAYLAND_DEBUG logs it.
NATIVE_CAPTION = re.compile(r'-> xdg_toplevel[@#]\d+\.set_title\("' + re.escape(CAPTION) + r'"\)')


def start_logged(program, env, log):
    """The program, its Wayland requests and events logged (WAYLAND_DEBUG) to the file log."""
    with open(log, "wb") as protocol:
        return subprocess.Popen(
            program_command(program), env=dict(env, WAYLAND_DEBUG="1"), stderr=protocol
        )


def native_caption(process, log):
    """Whether the program of that log has made a native toplevel with the caption."""
    with open(log, encoding="utf-8", errors="replace") as text:
        return running(process) and NATIVE_CAPTION.search(text.read())


def check_under_xwayland(program, runtime):
    weston, env = start_weston(runtime, xwayland=True)
    process = None
    try:
        conn = xdisplay.Display(env["DISPLAY"])
        process = subprocess.Popen(program_command(program), env=env)
        client = wait_for(
            "the window on Xwayland", lambda: running(process) and find_client(conn, CAPTION)
        )
        wait_for("the window to map", lambda: client.get_attributes().map_state == X.IsViewable)
        check_client_size(client, CLIENT)
        check_motif_hints(conn, client)

        signs = {name: load_sign(name) for name in ("close", "minimize", "maximize")}
        own = frame_signs(env, runtime, ORANGE, CLIENT, signs)
        reference = plain_window(conn, (300, 100))
        plain = frame_signs(env, runtime, PLAIN, (300, 100), signs)
        if "maximize" not in plain or "close" not in plain:
            fail(f"a plain window's frame shows {sorted(plain)}, not close and maximise")
        # Whether weston draws a minimise button for the window's hints depends on its version.
        if "close" not in own or "maximize" in own:
            fail(f"the window's frame shows {sorted(own)}, not close without maximise")

        # weston handles the requests in turn: once the plain window is maximised, so was ours.
        request_maximise(conn, client)
        request_maximise(conn, reference)
        wait_for("the plain window to maximise", lambda: is_maximised(conn, reference))

        def restored():
            geometry = client.get_geometry()
            return (geometry.width, geometry.height) == CLIENT and not is_maximised(conn, client)

        wait_for("the window to stay or return to its size, not maximised", restored)

        # A platform the user chose wins.
        process.kill()
        process.wait()
        log = os.path.join(runtime, "protocol.log")
        process = start_logged(program, dict(env, QT_QPA_PLATFORM="wayland"), log)
        wait_for("a native window when chosen", lambda: native_caption(process, log))
        print(
            f"Xwayland {env['DISPLAY']}: X window with its caption, {CLIENT[0]}x{CLIENT[1]}, "
            f"Motif hints without maximise, frame shows {sorted(own)} (a plain window's "
            f"{sorted(plain)}), a maximise left it at its size; native with "
            "QT_QPA_PLATFORM=wayland"
        )
    finally:
        stop(weston, process)


def check_wayland_only(program, runtime):
    weston, env = start_weston(runtime, xwayland=False)
    process = None
    try:
        log = os.path.join(runtime, "protocol.log")
        process = start_logged(program, env, log)
        wait_for("a native window with the caption", lambda: native_caption(process, log))

        def mapped():
            box = area(screenshot(env, runtime), ORANGE)
            return box and (box[2] - box[0], box[3] - box[1]) == CLIENT

        wait_for("the native window on the output", mapped)
        print(f"Wayland only: native window with its caption, {CLIENT[0]}x{CLIENT[1]}")
    finally:
        stop(weston, process)


def main():
    program = sys.argv[1]
    for tool in ("weston", "weston-screenshooter", "Xwayland"):
        if not shutil.which(tool):
            fail(f"no {tool} (packages weston and xwayland)")
    for check in (check_under_xwayland, check_wayland_only):
        with tempfile.TemporaryDirectory(prefix="wayland-test-") as runtime:
            check(program, runtime)


if __name__ == "__main__":
    main()
