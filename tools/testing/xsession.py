"""What the real-window tests share: a private Xvfb with openbox, and waiting with a timeout."""

import os
import subprocess
import sys
import time

from Xlib import Xatom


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
