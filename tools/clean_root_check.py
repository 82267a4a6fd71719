#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The project as a new user meets it, in a clean Debian 12 root (debootstrap minbase): nothing
but apt, no compiler, no Qt. Slow (package downloads), so it is not part of ./test.sh.

  run      a plain user with sudo runs ./run.sh on a copy of the committed tree; the check passes
           when the window maps, and reports how long the first and a second ./run.sh took
  deb DEB  the .deb alone is installed with apt-get; regler317 must start and map its window,
           and the face standing in for Arial must be Liberation Sans; with --save PATH the
           window's screenshot is written there

The program draws on an Xvfb of the host, whose socket the root shares. Needs root, debootstrap
and Debian's archive. The minimal root is made once and kept as a tarball in build/clean-root/.

usage: tools/clean_root_check.py run | deb DEB [--save PATH]
"""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import ImageGrab
from Xlib import display as xdisplay

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tools" / "testing"))
from xsession import (  # noqa: E402
    CAPTION,
    fail,
    find_client,
    start_xvfb,
    stop,
    wait_for,
)

CACHE = ROOT / "build" / "clean-root"


def mirror():
    sources = pathlib.Path("/etc/apt/sources.list.d/debian.sources")
    for line in sources.read_text().splitlines() if sources.exists() else []:
        if line.startswith("URIs:"):
            return line.split()[1]
    return "http://deb.debian.org/debian"


def base_tarball():
    tarball = CACHE / "bookworm-minbase.tar"
    if not tarball.exists():
        CACHE.mkdir(parents=True, exist_ok=True)
        with tempfile.TemporaryDirectory(dir=CACHE) as work:
            print("making a minimal Debian 12 root (once)...", flush=True)
            subprocess.run(
                ["debootstrap", "--variant=minbase", "bookworm", f"{work}/root", mirror()],
                check=True,
                stdout=subprocess.DEVNULL,
            )
            subprocess.run(["tar", "-C", f"{work}/root", "-cf", tarball, "."], check=True)
            subprocess.run(["rm", "-rf", "--one-file-system", f"{work}/root"], check=True)
    return tarball


class CleanRoot:
    """A fresh root from the tarball, with /proc, /sys, /dev and the host's X socket."""

    MOUNTS = ("proc", "sys", "dev", "dev/pts", "tmp/.X11-unix")

    def __enter__(self):
        CACHE.mkdir(parents=True, exist_ok=True)
        self.path = pathlib.Path(tempfile.mkdtemp(prefix="root.", dir=CACHE))
        subprocess.run(["tar", "-C", self.path, "-xf", base_tarball()], check=True)
        # The host's archive and name resolution; the archive once, not twice.
        for name in ("etc/resolv.conf", "etc/hosts", "etc/apt/sources.list.d/debian.sources"):
            if pathlib.Path("/", name).exists():
                shutil.copy(pathlib.Path("/", name), self.path / name)
        if (self.path / "etc/apt/sources.list.d/debian.sources").exists():
            (self.path / "etc/apt/sources.list").unlink(missing_ok=True)
        (self.path / "tmp/.X11-unix").mkdir(parents=True, exist_ok=True)
        self.mounted = []
        for name in self.MOUNTS:
            subprocess.run(["mount", "--bind", f"/{name}", self.path / name], check=True)
            self.mounted.append(self.path / name)
        return self

    def __exit__(self, *exc):
        for mount in reversed(self.mounted):
            subprocess.run(["umount", "-l", mount], check=False)
        subprocess.run(["rm", "-rf", "--one-file-system", self.path], check=False)

    def run(self, command, **kwargs):
        return subprocess.run(["chroot", self.path, "bash", "-c", command], check=True, **kwargs)

    def start(self, command, env):
        return subprocess.Popen(["chroot", self.path, "bash", "-c", command], env=env)

    def end(self, process):
        """Ends process and everything else that runs inside the root."""
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                if os.readlink(f"/proc/{pid}/root") == str(self.path):
                    os.kill(int(pid), 9)
            except OSError:
                pass
        process.wait()


def wait_for_window(conn, process, what, seconds):
    """Seconds until the program's window maps; fails if the process ends first."""
    t0 = time.monotonic()
    wait_for(
        what,
        lambda: find_client(conn, CAPTION) or (process.poll() is not None and fail(what)),
        seconds,
    )
    return time.monotonic() - t0


def check_run(display_name, conn):
    with CleanRoot() as root:
        root.run(
            "apt-get update -qq && DEBIAN_FRONTEND=noninteractive "
            "apt-get install -y -qq --no-install-recommends sudo >/dev/null && "
            "useradd -m tester && echo 'tester ALL=(ALL) NOPASSWD:ALL' >/etc/sudoers.d/tester"
        )
        checkout = root.path / "home/tester/regler317"
        checkout.mkdir()
        archive = subprocess.run(
            ["git", "-C", ROOT, "archive", "HEAD"], capture_output=True, check=True
        ).stdout
        subprocess.run(["tar", "-C", checkout, "-x"], input=archive, check=True)
        root.run("chown -R tester:tester /home/tester")
        times = []
        for attempt in ("first", "second"):
            process = root.start(
                f"su - tester -c 'cd regler317 && DISPLAY={display_name} ./run.sh'", os.environ
            )
            try:
                times.append(wait_for_window(conn, process, f"the window ({attempt} run)", 1800))
            finally:
                root.end(process)
            wait_for("the window to close", lambda: not find_client(conn, CAPTION))
        owner = subprocess.run(
            ["stat", "-c", "%U", root.path / "home/tester/regler317/build"],
            capture_output=True,
            text=True,
            check=True,
        ).stdout.strip()
        print(
            f"./run.sh as a plain user with sudo: window after {times[0]:.0f} s on the first run,"
        )
        print(f"{times[1]:.1f} s on the second; build/ belongs to {owner}")
        if owner != "tester":
            fail("the build folder does not belong to the user")


def check_deb(display_name, conn, deb, save):
    with CleanRoot() as root:
        shutil.copy(deb, root.path / "tmp" / pathlib.Path(deb).name)
        t0 = time.monotonic()
        root.run(
            "apt-get update -qq && DEBIAN_FRONTEND=noninteractive "
            f"apt-get install -y -qq /tmp/{pathlib.Path(deb).name} >/dev/null"
        )
        installed = time.monotonic() - t0
        face = root.run(
            "fc-match -f '%{family[0]}' 'Arial:bold'", capture_output=True, text=True
        ).stdout
        process = root.start(f"DISPLAY={display_name} regler317", os.environ)
        try:
            mapped = wait_for_window(conn, process, "the installed program's window", 60)
            time.sleep(1.0)
            client = find_client(conn, CAPTION)
            origin = client.translate_coords(conn.screen().root, 0, 0)
            geometry = client.get_geometry()
            shot = ImageGrab.grab(xdisplay=display_name).crop(
                (-origin.x, -origin.y, -origin.x + geometry.width, -origin.y + geometry.height)
            )
            if save:
                shot.save(save)
        finally:
            root.end(process)
        print(f".deb installed alone in {installed:.0f} s; window after {mapped:.1f} s;")
        print(f"Arial resolves to {face}; window {geometry.width}x{geometry.height}")
        if face != "Liberation Sans":
            fail(f"Arial resolves to {face!r}, not Liberation Sans")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("scenario", choices=("run", "deb"))
    parser.add_argument("deb", nargs="?")
    parser.add_argument("--save")
    args = parser.parse_args()
    if os.geteuid() != 0:
        sys.exit("needs root")
    if args.scenario == "deb" and not args.deb:
        parser.error("deb needs the .deb file")
    server, name = start_xvfb()
    try:
        conn = xdisplay.Display(name)
        if args.scenario == "run":
            check_run(name, conn)
        else:
            check_deb(name, conn, args.deb, args.save)
    finally:
        stop(server)


if __name__ == "__main__":
    main()
