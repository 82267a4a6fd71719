# SPDX-License-Identifier: MIT
"""What the real-window tests share: a private Xvfb with openbox, waiting with a timeout, and the
checks that both programs' windows must pass alike."""

import os
import shlex
import subprocess
import sys
import time

import window_table
from PIL import ImageGrab
from Xlib import X, Xatom
from Xlib.ext import xtest

# What every test of the program's window looks for, on either platform, from the window's table.
CAPTION = window_table.CAPTION
CLIENT = window_table.CLIENT  # the client area at 96 dpi
ORANGE = window_table.BACK_COLOUR
BUTTON = window_table.BUTTON_COLOUR  # the clear buttons
YELLOW = (255, 255, 0)  # the icon's ground
# The circuit pictures' places at 96 dpi, by their drawings' stems.
PICTURES = {
    "constant_voltage": window_table.control("Image1"),
    "constant_current": window_table.control("Image2"),
}


def program_command(program):
    """The command that starts a program of the build: in a cross build its tests name the
    emulator that runs it in REGLER317_EMULATOR, and the program goes after it."""
    return shlex.split(os.environ.get("REGLER317_EMULATOR", "")) + [program]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def wait_for(what, predicate, seconds=20.0):
    """Polls predicate until it gives something true, and returns that; fails after seconds."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def start_xvfb():
    """An X server on a free display: returns its process and the display name."""
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(write,),
        stderr=subprocess.DEVNULL,
    )
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            fail("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def start_openbox(conn, env):
    """openbox on the display of conn, returned once it manages windows."""
    wm = subprocess.Popen(
        ["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
    )
    root = conn.screen().root
    check = conn.intern_atom("_NET_SUPPORTING_WM_CHECK")
    wait_for("openbox", lambda: root.get_full_property(check, Xatom.WINDOW))
    return wm


def find_client(conn, caption):
    """The program's top-level client window, below any frame the window manager added."""
    net_wm_name = conn.intern_atom("_NET_WM_NAME")
    utf8 = conn.intern_atom("UTF8_STRING")

    def walk(window):
        try:
            prop = window.get_full_property(net_wm_name, utf8)
            if prop and prop.value.decode("utf-8", "replace") == caption:
                return window
            for child in window.query_tree().children:
                found = walk(child)
                if found:
                    return found
        except Exception:  # windows come and go while we walk
            return None
        return None

    return walk(conn.screen().root)


def stop(server, *processes):
    """Ends the given processes that are still running, then the X server."""
    for process in processes:
        if process and process.poll() is None:
            process.kill()
            process.wait()
    server.terminate()
    server.wait()


def end_wine(prefix):
    """Ends Wine's server and services of the prefix, which would outlive the display."""
    subprocess.run(
        ["wineserver", "-k"],
        env=dict(os.environ, WINEPREFIX=os.path.realpath(prefix)),
        stderr=subprocess.DEVNULL,
    )


def press(conn, keysym):
    """One key pressed and released on the X keyboard (XTest), for the window with the focus."""
    code = conn.keysym_to_keycode(keysym)
    xtest.fake_input(conn, X.KeyPress, code)
    xtest.fake_input(conn, X.KeyRelease, code)
    conn.sync()


def close_to(pixel, colour, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel[:3], colour))


def share(image, box, colour, tolerance=24):
    """The share of the pixels in box of image that are close to colour."""
    pixels = list(image.crop(box).getdata())
    return sum(close_to(p, colour, tolerance) for p in pixels) / len(pixels)


def colour_regions(back, button):
    """The places where both programs' windows show the table's colours, as (what, (x, y, width,
    height) at 96 dpi, colour, the least share of its pixels that must show it): the back colour
    where no control is (between the pictures, at the bottom right) with the share back, the clear
    buttons' face inside their edges with the share button."""

    def face(name):
        x, y, width, height = window_table.control(name)
        return (x + 2, y + 2, width - 4, height - 4)

    return [
        ("orange back colour", (235, 150, 10, 10), ORANGE, back),
        ("orange at the bottom right", (456, 250, 15, 25), ORANGE, back),
        ("left clear button", face("btC"), BUTTON, button),
        ("right clear button", face("btCC"), BUTTON, button),
    ]


def scaled_box(place, scale):
    """A place (x, y, width, height) at 96 dpi as a box (left, top, right, bottom) at scale."""
    x, y, width, height = place
    return tuple(round(v * scale) for v in (x, y, x + width, y + height))


def check_colours(window, scale, regions, tolerance):
    """Each region (what, place, colour, least share) of the client area's picture shows its colour
    (within tolerance) in at least that share of its pixels."""
    for what, place, colour, least in regions:
        found = share(window, scaled_box(place, scale), colour, tolerance)
        if found < least:
            fail(f"{what}: {found:.0%} of the pixels, expected at least {least:.0%}")


def check_title_icon(shot, x0, y0, colour):
    """openbox draws the window's icon at the left of its title bar, above the client area at
    (x0, y0) of the screenshot. Its size follows the theme's title font, so pixels of the icon's
    colour are counted rather than a share."""
    title = shot.crop((max(0, x0 - 10), max(0, y0 - 40), x0 + 60, y0))
    found = sum(close_to(p, colour, 40) for p in title.getdata())
    if found < 20:
        fail(f"no icon in the title bar ({found} pixels of its colour)")


def is_maximised(conn, window):
    """Whether the window manager has set any maximised state on the window."""
    state = window.get_full_property(conn.intern_atom("_NET_WM_STATE"), Xatom.ATOM)
    maximised = {
        conn.intern_atom("_NET_WM_STATE_MAXIMIZED_VERT"),
        conn.intern_atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
    }
    return bool(state and maximised & set(state.value))


def check_no_maximise(conn, client, env, caption, size, settle):
    """A maximise through the window manager is undone: the client area keeps size and the
    window's state stays normal."""
    subprocess.run(
        ["wmctrl", "-r", caption, "-b", "add,maximized_vert,maximized_horz"], env=env, check=True
    )
    time.sleep(settle)
    geometry = client.get_geometry()
    if (geometry.width, geometry.height) != size:
        fail(f"after a maximise the client area is {(geometry.width, geometry.height)}")
    if is_maximised(conn, client):
        fail("the window stayed maximised")


def check_close_ends(program, env, caption, seconds):
    """Closing the window through the window manager ends the program normally."""
    subprocess.run(["wmctrl", "-c", caption], env=env, check=True)
    try:
        code = program.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        fail("closing the window did not end the program")
    if code != 0:
        fail(f"the program ended with {code}")


def is_drawn(client):
    """Whether the client area shows more than one colour: the program has drawn into it (a
    slow start, an emulated or sanitized one, maps the window well before its first frame)."""
    geometry = client.get_geometry()
    data = client.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF).data
    return len({data[i : i + 4] for i in range(0, len(data), 4 * 61)}) > 1


def mapped_window(conn, caption, seconds, settle):
    """The program's window once it is mapped and drawn, settle seconds later so that it is
    drawn whole."""
    client = wait_for("the window", lambda: find_client(conn, caption), seconds)
    wait_for("the window to map", lambda: client.get_attributes().map_state == X.IsViewable)
    wait_for("the window to be drawn", lambda: is_drawn(client), seconds)
    time.sleep(settle)
    return client


def check_client_size(client, expected):
    geometry = client.get_geometry()
    size = (geometry.width, geometry.height)
    if size != expected:
        fail(f"client area {size}, expected {expected}")
    return size


def check_icon_sizes(conn, client, wanted):
    """The sizes of the window's icons (_NET_WM_ICON), which must include wanted."""
    icon = client.get_full_property(conn.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
    if not icon:
        fail("the window has no icon")
    sizes, at = [], 0
    while at + 2 <= len(icon.value):
        w, h = icon.value[at], icon.value[at + 1]
        sizes.append((w, h))
        at += 2 + w * h
    if wanted not in sizes:
        fail(f"no {wanted[0]}x{wanted[1]} icon among {sizes}")
    return sizes


def grab(conn, client, display_name, size):
    """A screenshot of the whole screen, the client area's part of it, and the client area's
    place on the screen."""
    origin = client.translate_coords(conn.screen().root, 0, 0)
    x0, y0 = -origin.x, -origin.y
    shot = ImageGrab.grab(xdisplay=display_name).convert("RGB")
    return shot, shot.crop((x0, y0, x0 + size[0], y0 + size[1])), (x0, y0)
