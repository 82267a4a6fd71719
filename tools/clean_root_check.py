#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The project as a new user meets it, in a clean Debian root (debootstrap minbase of Debian 12,
bookworm, or Debian 13, trixie): nothing but apt, no compiler, no Qt. Slow (package downloads),
so it is not part of ./test.sh; CI runs the test scenario on Debian 13 and the deb scenario with
the Debian 12 package there.

  run      a plain user with sudo runs ./run.sh on a copy of the committed tree; the check passes
           when the window maps, and reports how long the first and a second ./run.sh took
  test     a plain user with sudo, in de_DE.UTF-8, runs ./test.sh on a clone of the committed
           tree, as a contributor does; its exit status is the check's
  deb DEB  the .deb alone is installed with apt-get; regler317 must start and map its window,
           and the face standing in for Arial must be Liberation Sans; with --save PATH the
           window's screenshot is written there
  arm64    the arm64 builds as a contributor makes them: arm64 is added to the root's dpkg, then
           a plain user with sudo, in de_DE.UTF-8, runs tools/deps.sh arm64 and the presets arm64
           and arm64-sanitize (configure, build, every test under qemu-user) on a clone of the
           committed tree; its exit status is the check's, and with --save PATH the arm64 .deb
           that the suite's deb_test made is copied there
  arm64-deb DEB
           the arm64 .deb alone is installed with apt-get into an arm64 root of the suite (made by
           debootstrap --foreign and finished under proot with qemu-user, inside a clean root of
           this machine's architecture: nothing on the host changes, no binfmt handler is
           needed); the real-window test starts it there with qemu-user, and its screenshot must
           be docs/screenshot.png (but for the caret); with --save PATH it is written there

The root takes the Debian archive of this machine's apt (its release's name turned into the
root's) and, where this machine trusts certificate authorities of its own (a network that reaches
the package registries through a TLS proxy), those too, and nothing else of the host. The program
draws on an Xvfb of the host, whose socket the root shares. Needs root, debootstrap and Debian's
archive. Each minimal root is made once and kept as a tarball in build/clean-root/.

usage: tools/clean_root_check.py [--suite bookworm|trixie] run | test | deb DEB | arm64 |
       arm64-deb DEB [--save PATH]
"""

import argparse
import glob
import os
import pathlib
import re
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
RELEASES = {"bookworm": "Debian 12", "trixie": "Debian 13"}
SOURCES = pathlib.Path("/etc/apt/sources.list.d/debian.sources")
EXTRA_CAS = "/usr/local/share/ca-certificates/*.crt"


def host_codename():
    for line in pathlib.Path("/etc/os-release").read_text().splitlines():
        if line.startswith("VERSION_CODENAME="):
            return line.split("=", 1)[1].strip().strip('"')
    sys.exit("clean root: /etc/os-release names no release")


def sources_for(suite):
    """This machine's Debian archive (deb822), its release's name turned into the suite's."""
    if not SOURCES.exists():
        sys.exit(f"clean root: no {SOURCES} to take the Debian archive from")
    return re.sub(rf"\b{re.escape(host_codename())}\b", suite, SOURCES.read_text())


def mirror(suite):
    for line in sources_for(suite).splitlines():
        if line.startswith("URIs:"):
            return line.split()[1]
    sys.exit(f"clean root: {SOURCES} names no archive")


def base_tarball(suite):
    tarball = CACHE / f"{suite}-minbase.tar"
    if not tarball.exists():
        CACHE.mkdir(parents=True, exist_ok=True)
        with tempfile.TemporaryDirectory(dir=CACHE) as work:
            print(f"making a minimal {RELEASES[suite]} root (once)...", flush=True)
            subprocess.run(
                ["debootstrap", "--variant=minbase", suite, f"{work}/root", mirror(suite)],
                check=True,
                stdout=subprocess.DEVNULL,
            )
            subprocess.run(["tar", "-C", f"{work}/root", "-cf", tarball, "."], check=True)
            subprocess.run(["rm", "-rf", "--one-file-system", f"{work}/root"], check=True)
    return tarball


class CleanRoot:
    """A fresh root of the suite from its tarball, with /proc, /sys, /dev and the host's X
    socket."""

    MOUNTS = ("proc", "sys", "dev", "dev/pts", "dev/shm", "tmp/.X11-unix")

    def __init__(self, suite):
        self.suite = suite

    def __enter__(self):
        CACHE.mkdir(parents=True, exist_ok=True)
        self.path = pathlib.Path(tempfile.mkdtemp(prefix="root.", dir=CACHE))
        self.path.chmod(0o755)
        subprocess.run(["tar", "-C", self.path, "-xf", base_tarball(self.suite)], check=True)
        # The host's archive (once, not twice) and name resolution; localhost named as a Debian
        # installer names it.
        (self.path / "etc/apt/sources.list.d/debian.sources").write_text(sources_for(self.suite))
        (self.path / "etc/apt/sources.list").unlink(missing_ok=True)
        shutil.copy("/etc/resolv.conf", self.path / "etc/resolv.conf")
        hosts = self.path / "etc/hosts"
        if "localhost" not in (hosts.read_text() if hosts.exists() else ""):
            with hosts.open("a") as f:
                f.write("127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n")
        # The certificate authorities this machine trusts besides Debian's; ca-certificates
        # takes them in once it is installed (set_up_user).
        cas = self.path / "usr/local/share/ca-certificates"
        cas.mkdir(parents=True, exist_ok=True)
        for ca in glob.glob(EXTRA_CAS):
            shutil.copy(ca, cas)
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

    def bind(self, source, target):
        """Mounts the root's source on its target too, until the root goes."""
        (self.path / target).mkdir(parents=True, exist_ok=True)
        subprocess.run(["mount", "--bind", self.path / source, self.path / target], check=True)
        self.mounted.append(self.path / target)

    def remount(self):
        """Mounts again what a program inside unmounted (proot passes umount through)."""
        for name in self.MOUNTS:
            if subprocess.run(["mountpoint", "-q", self.path / name]).returncode:
                subprocess.run(["mount", "--bind", f"/{name}", self.path / name], check=True)

    def end(self, process):
        """Ends process and everything else that runs inside the root."""
        self.end_all()
        process.wait()

    def end_all(self):
        """Ends whatever still runs inside the root."""
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                if os.readlink(f"/proc/{pid}/root") == str(self.path):
                    os.kill(int(pid), 9)
            except OSError:
                pass


def set_up_user(root, user):
    """sudo, git, the certificate authorities and the German locale; a plain user with sudo
    (without a password: no one is there to type it)."""
    root.run(
        "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "
        "--no-install-recommends sudo git ca-certificates locales >/dev/null && "
        "update-ca-certificates >/dev/null && "
        "sed -i 's/^# *de_DE.UTF-8/de_DE.UTF-8/' /etc/locale.gen && locale-gen >/dev/null && "
        f"useradd -m -s /bin/bash {user} && "
        f"echo '{user} ALL=(ALL) NOPASSWD:ALL' >/etc/sudoers.d/{user}"
    )


def as_contributor(suite, command, what, before="", save=None):
    """command as a plain user with sudo in de_DE.UTF-8 in a clone of the committed tree, in a
    clean root of the suite where root ran before first; returns its exit status. With save, the
    file that the glob save[0] finds in the clone afterwards is copied to save[1]."""
    with CleanRoot(suite) as root:
        t0 = time.monotonic()
        if before:
            root.run(before)
        set_up_user(root, "tester")
        home = root.path / "home/tester"
        subprocess.run(["git", "clone", "-q", ROOT, home / "regler317"], check=True)
        root.run("chown -R tester:tester /home/tester")
        print(f"clean root: {RELEASES[suite]} set up in {time.monotonic() - t0:.0f} s", flush=True)
        t1 = time.monotonic()
        status = subprocess.run(
            ["chroot", root.path, "env", "-i", "PATH=/usr/sbin:/usr/bin:/sbin:/bin"]
            + ["su", "-", "tester", "-c", f"cd regler317 && LANG=de_DE.UTF-8 LANGUAGE=de {command}"]
        ).returncode
        print(
            f"clean root: {what} on {RELEASES[suite]} as a plain user in de_DE.UTF-8 exited "
            f"{status} after {time.monotonic() - t1:.0f} s",
            flush=True,
        )
        root.end_all()
        if save and status == 0:
            found = sorted((home / "regler317").glob(save[0]))
            if len(found) != 1:
                sys.exit(f"clean root: expected one {save[0]}, found {len(found)}")
            shutil.copy(found[0], save[1])
            print(f"clean root: {found[0].name} saved as {save[1]}")
        return status


def check_test(suite):
    """./test.sh as a contributor on the suite runs it; returns its exit status."""
    # npm takes the system's authorities only when told to.
    command = "NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt ./test.sh"
    return as_contributor(suite, command, "./test.sh")


def check_arm64(suite, save):
    """The arm64 build, its tests and its package as a contributor makes them, in a root whose
    dpkg takes arm64 packages; returns the exit status."""
    command = " && ".join(
        f"cmake --preset {p} >/dev/null && cmake --build --preset {p} && ctest --preset {p}"
        for p in ("arm64", "arm64-sanitize")
    )
    command = f"tools/deps.sh arm64 && {command}"
    deb = "build/arm64/packaging/linux/tests/deb_test/*_arm64.deb"
    return as_contributor(
        suite,
        command,
        "the arm64 builds and their tests",
        before="dpkg --add-architecture arm64",
        save=(deb, save) if save else None,
    )


def wait_for_window(conn, process, what, seconds):
    """Seconds until the program's window maps; fails if the process ends first."""
    t0 = time.monotonic()
    wait_for(
        what,
        lambda: find_client(conn, CAPTION) or (process.poll() is not None and fail(what)),
        seconds,
    )
    return time.monotonic() - t0


def check_run(suite, display_name, conn):
    with CleanRoot(suite) as root:
        set_up_user(root, "tester")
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
        # The owner's name as the root's own users know it, not the host's.
        owner = root.run(
            "stat -c %U /home/tester/regler317/build", capture_output=True, text=True
        ).stdout.strip()
        print(
            f"./run.sh as a plain user with sudo: window after {times[0]:.0f} s on the first run,"
        )
        print(f"{times[1]:.1f} s on the second; build/ belongs to {owner}")
        if owner != "tester":
            fail("the build folder does not belong to the user")


def check_deb(suite, display_name, conn, deb, save):
    with CleanRoot(suite) as root:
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


def proot(arm64="/arm64"):
    """The command that runs arm64 programs (apt-get, dpkg and what they start) inside a root of
    this machine's architecture: in the arm64 root below it, through qemu-user, as root."""
    return f"proot -0 -q qemu-aarch64-static -r {arm64} -b /dev -b /proc -b /sys -w /"


def arm64_root(root, suite):
    """Lays the suite's minimal arm64 root into /arm64 of root, made once (debootstrap's first
    stage here, its second under proot) and kept as a tarball in build/clean-root/."""
    tarball = CACHE / f"{suite}-arm64-minbase.tar"
    if not tarball.exists():
        print(f"making a minimal arm64 {RELEASES[suite]} root (once)...", flush=True)
        root.run(
            "debootstrap --arch=arm64 --foreign --variant=minbase "
            f"{suite} /arm64-new {mirror(suite)} >/dev/null"
        )
        # The second stage unmounts /proc and /sys at its end: proot passes that through to the
        # surrounding root, which mounts them again.
        root.run(
            f"{proot('/arm64-new')} /usr/bin/env -i DEBOOTSTRAP_DIR=/debootstrap "
            "PATH=/usr/sbin:/usr/bin:/sbin:/bin /debootstrap/debootstrap --second-stage >/dev/null"
        )
        root.remount()
        root.run("tar -C /arm64-new -cf /arm64.tar . && rm -rf /arm64-new")
        shutil.move(root.path / "arm64.tar", tarball)
    (root.path / "arm64").mkdir()
    subprocess.run(["tar", "-C", root.path / "arm64", "-xf", tarball], check=True)
    arm64 = root.path / "arm64"
    (arm64 / "etc/apt/sources.list.d/debian.sources").write_text(sources_for(suite))
    (arm64 / "etc/apt/sources.list").unlink(missing_ok=True)
    shutil.copy("/etc/resolv.conf", arm64 / "etc/resolv.conf")


def check_deb_arm64(suite, deb, save):
    """The arm64 .deb installed alone into an arm64 root, and its window there."""
    with CleanRoot(suite) as root:
        t0 = time.monotonic()
        # proot with qemu-user and debootstrap for the arm64 root; an X server with a window
        # manager, the real-window test's modules and the faces of the README's pictures.
        root.run(
            "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "
            "--no-install-recommends debootstrap proot qemu-user-static ca-certificates "
            "xvfb openbox wmctrl python3 python3-xlib python3-pil fonts-dejavu-core >/dev/null"
        )
        arm64_root(root, suite)
        print(f"clean root: the arm64 root laid in {time.monotonic() - t0:.0f} s", flush=True)
        shutil.copy(deb, root.path / "arm64/tmp" / pathlib.Path(deb).name)
        t1 = time.monotonic()
        root.run(
            f"{proot()} /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "
            "DEBIAN_FRONTEND=noninteractive sh -c 'apt-get -qq -o APT::Sandbox::User=root update "
            "&& apt-get -qq -o APT::Sandbox::User=root install -y --no-install-recommends "
            f"/tmp/{pathlib.Path(deb).name}' >/dev/null"
        )
        installed = time.monotonic() - t1
        root.remount()
        # The program itself runs in the arm64 root proper, chroot with qemu-user in it: proot
        # does not translate the paths of faccessat2, through which Qt checks its plugins.
        shutil.copy(root.path / "usr/bin/qemu-aarch64-static", root.path / "arm64/usr/bin")
        for name in CleanRoot.MOUNTS:
            root.bind(name, f"arm64/{name}")
        # The test scripts and the README's picture, from the committed tree.
        archive = subprocess.run(
            ["git", "-C", ROOT, "archive", "HEAD", "tools/testing", "tools/tests/same_pictures.py"]
            + ["frontends/qt/tests/real_window_test.py", "docs/screenshot.png", "layout"],
            capture_output=True,
            check=True,
        ).stdout
        (root.path / "src").mkdir()
        subprocess.run(["tar", "-C", root.path / "src", "-x"], input=archive, check=True)
        t2 = time.monotonic()
        status = subprocess.run(
            ["chroot", root.path, "env", "-i", "PATH=/usr/sbin:/usr/bin:/sbin:/bin"]
            + [
                "REGLER317_EMULATOR=chroot /arm64 /usr/bin/qemu-aarch64-static",
                "PYTHONPATH=/src/tools/testing",
                "bash",
                "-c",
            ]
            + [
                "cd /src && mkdir -p /tmp/shots && /usr/bin/python3 "
                "frontends/qt/tests/real_window_test.py /usr/bin/regler317 "
                "--save /tmp/shots/screenshot.png && "
                "/usr/bin/python3 tools/tests/same_pictures.py docs /tmp/shots screenshot.png"
            ]
        ).returncode
        root.end_all()
        print(
            f"clean root: the arm64 .deb installed alone in an arm64 {RELEASES[suite]} root in "
            f"{installed:.0f} s; its window there checked in {time.monotonic() - t2:.0f} s, "
            f"exit status {status}",
            flush=True,
        )
        if save and (root.path / "tmp/shots/screenshot.png").exists():
            shutil.copy(root.path / "tmp/shots/screenshot.png", save)
        return status


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--suite", choices=sorted(RELEASES), default="bookworm")
    parser.add_argument("scenario", choices=("run", "test", "deb", "arm64", "arm64-deb"))
    parser.add_argument("deb", nargs="?")
    parser.add_argument("--save")
    args = parser.parse_args()
    if os.geteuid() != 0:
        sys.exit("needs root")
    if args.scenario in ("deb", "arm64-deb") and not args.deb:
        parser.error(f"{args.scenario} needs the .deb file")
    if args.scenario == "test":
        sys.exit(check_test(args.suite))
    if args.scenario == "arm64":
        sys.exit(check_arm64(args.suite, args.save))
    if args.scenario == "arm64-deb":
        sys.exit(check_deb_arm64(args.suite, args.deb, args.save))
    server, name = start_xvfb()
    try:
        conn = xdisplay.Display(name)
        if args.scenario == "run":
            check_run(args.suite, name, conn)
        else:
            check_deb(args.suite, name, conn, args.deb, args.save)
    finally:
        stop(server)


if __name__ == "__main__":
    main()
