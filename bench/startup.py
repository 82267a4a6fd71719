#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Start-up of desktop programs side by side: time from exec to the first drawn frame, and peak
memory, for several programs interleaved in one run on one private Xvfb display with openbox.

After one unrecorded warm-up round, each round starts every program once, one after another; the
order rotates from round to round. Per launch:

  t0      the monotonic clock just before the program is started
  map     the program's window is the first top-level, non-override-redirect window that is
          mapped and whose _NET_WM_PID (or, failing that, the X-Resource client PID) belongs to
          the started process tree; map is when its MapNotify arrived
  frame   that window is watched with the X DAMAGE extension; after each damage report its
          contents are read back, and the first image that is not one flat colour is the first
          frame, dated when its damage report arrived
  done    the last damage report before the window then stays unchanged for 0.3 s: when it is
          drawn completely (the first frame may show only a part of it)
  memory  the peak resident set (VmHWM) summed over the started process tree, 0.5 s after the
          first frame or later

Then the process tree gets SIGTERM, SIGKILL after 3 s. Ratios to the first program (the baseline)
are taken per round and reported as their median and range: on a shared machine these same-run
ratios say more than milliseconds from different runs.

The programs get this environment with DISPLAY set to the private display (so WINEPREFIX and
the like pass through).

usage: bench/startup.py [-n ROUNDS] [--no-wm] [--json FILE] NAME=COMMAND [NAME=COMMAND ...]
"""

import argparse
import json
import os
import select
import shlex
import signal
import statistics
import subprocess
import sys
import time

from Xlib import X, Xatom, display as xdisplay
from Xlib.ext import damage, res

sys.path.insert(
    0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "testing")
)
from xsession import start_openbox, start_xvfb, stop  # noqa: E402

TIMEOUT = 30.0  # seconds a launch may take to its first frame
STILL = 0.3  # seconds without a change after which a window counts as drawn


def process_tree(root_pid):
    """The PIDs of root_pid and all its descendants now alive."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="ascii", errors="replace") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    tree, todo = [], [root_pid]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def peak_rss_kib(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/status", encoding="ascii") as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def end_tree(process):
    pids = process_tree(process.pid)
    for sig, wait in ((signal.SIGTERM, 3.0), (signal.SIGKILL, 3.0)):
        for pid in pids:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        try:
            process.wait(timeout=wait)
            break
        except subprocess.TimeoutExpired:
            continue
    for pid in pids:  # leftovers that left the tree
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


class Watcher:
    """Waits for the started program's window and its first non-flat frame."""

    def __init__(self, conn):
        self.conn = conn
        self.root = conn.screen().root
        self.pid_atom = conn.intern_atom("_NET_WM_PID")
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        conn.sync()

    def window_pid(self, window):
        try:
            prop = window.get_full_property(self.pid_atom, Xatom.CARDINAL)
            if prop and len(prop.value):
                return int(prop.value[0])
            ids = self.conn.res_query_client_ids(
                [{"client": window.id, "mask": res.LocalClientPIDMask}]
            )
            for client in ids.ids:
                if client.value:
                    return int(client.value[0])
        except Exception:  # the window may be gone already
            return None
        return None

    def events(self, deadline):
        """X events as they arrive, each with its time of receipt, until deadline."""
        while time.monotonic() < deadline:
            if not self.conn.pending_events():
                select.select([self.conn.fileno()], [], [], max(0.0, deadline - time.monotonic()))
            while self.conn.pending_events():
                yield self.conn.next_event(), time.monotonic()

    def flat(self, window):
        """Whether the window shows one flat colour; so does a window not yet on the screen."""
        if window.get_attributes().map_state != X.IsViewable:
            return True
        geometry = window.get_geometry()
        data = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF).data
        return data.count(data[:4]) * 4 == len(data)

    def still_after(self, damage_id, last):
        """The time of the last damage report before none came for STILL seconds."""
        while True:
            for event, at in self.events(last + STILL):
                if event.type == self.damage_event and event.damage == damage_id:
                    self.conn.damage_subtract(damage_id)
                    last = at
                    break
            else:
                return last

    def launch(self, process, t0):
        """(map ms, frame ms, done ms) of the program just started as process at t0."""
        deadline = t0 + TIMEOUT
        candidates, target, mapped_at, damage_id = set(), None, None, None
        for event, at in self.events(deadline):
            if target is None:
                window = None
                if event.type == X.CreateNotify and not event.override:
                    candidates.add(event.window.id)
                    event.window.change_attributes(event_mask=X.StructureNotifyMask)
                    self.conn.sync()
                    # Mapped already, before its events were watched: a window manager maps
                    # the window into its frame before the frame, so it may not be viewable yet.
                    if event.window.get_attributes().map_state != X.IsUnmapped:
                        window = event.window
                elif event.type == X.MapNotify and event.window.id in candidates:
                    window = event.window
                if window is None:
                    continue
                if window.get_attributes().win_class != X.InputOutput:
                    continue
                if self.window_pid(window) not in process_tree(process.pid):
                    continue
                target, mapped_at = window, at
                # The server frees the damage object with the window.
                damage_id = target.damage_create(damage.DamageReportNonEmpty)
                self.conn.sync()
                if not self.flat(target):  # drawn before the damage was watched
                    break
                continue
            if event.type == self.damage_event and event.damage == damage_id:
                self.conn.damage_subtract(damage_id)
                if not self.flat(target):
                    break
        else:
            raise TimeoutError("no window" if target is None else "no drawn frame")
        done = self.still_after(damage_id, at)
        return (mapped_at - t0) * 1000, (at - t0) * 1000, (done - t0) * 1000


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\n")[0],
        formatter_class=argparse.RawDescriptionHelpFormatter,
    )
    parser.add_argument("-n", "--rounds", type=int, default=21)
    parser.add_argument("--no-wm", action="store_true", help="no window manager")
    parser.add_argument("--json", help="write every launch's figures to this file")
    parser.add_argument("programs", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()
    programs = []
    for item in args.programs:
        name, sep, command = item.partition("=")
        if not sep or not command:
            parser.error(f"{item!r} is not NAME=COMMAND")
        programs.append((name, shlex.split(command)))

    server, name = start_xvfb()
    env = dict(os.environ, DISPLAY=name)
    # The programs draw on that display, whatever platform the caller's environment names.
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("QT_QPA_PLATFORM", None)
    wm = None
    results = {program: [] for program, _ in programs}
    try:
        conn = xdisplay.Display(name)
        if not conn.has_extension("DAMAGE"):
            sys.exit("the X server has no DAMAGE extension")
        conn.damage_query_version()
        if not args.no_wm:
            wm = start_openbox(conn, env)
        watcher = Watcher(conn)
        watcher.damage_event = conn.extension_event.DamageNotify
        for round_number in range(args.rounds + 1):
            shift = round_number % len(programs)
            for program, command in programs[shift:] + programs[:shift]:
                t0 = time.monotonic()
                process = subprocess.Popen(
                    command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
                )
                try:
                    map_ms, frame_ms, done_ms = watcher.launch(process, t0)
                    time.sleep(0.2)
                    rss = peak_rss_kib(process_tree(process.pid)) / 1024
                finally:
                    end_tree(process)
                if round_number > 0:  # round 0 warms caches up
                    results[program].append(
                        {"round": round_number, "map_ms": map_ms, "frame_ms": frame_ms,
                         "done_ms": done_ms, "peak_rss_mib": rss}  # fmt: skip
                    )
                time.sleep(0.2)
    finally:
        stop(server, wm)

    baseline = programs[0][0]
    print(f"{args.rounds} rounds, baseline {baseline}")
    print(
        f"{'program':<14}{'frame ms':>10}{'map ms':>9}{'x baseline':>12}{'range':>13}"
        f"{'done ms':>10}{'x baseline':>12}{'range':>13}{'MiB':>8}"
    )
    for program, _ in programs:
        runs = results[program]
        line = f"{program:<14}"
        for key in ("frame_ms", "done_ms"):
            ratios = [run[key] / base[key] for run, base in zip(runs, results[baseline])]
            line += f"{statistics.median(r[key] for r in runs):>10.1f}"
            if key == "frame_ms":
                line += f"{statistics.median(r['map_ms'] for r in runs):>9.1f}"
            line += f"{statistics.median(ratios):>12.2f}"
            line += f"{min(ratios):>8.2f}..{max(ratios):.2f}"
        print(f"{line}{statistics.median(r['peak_rss_mib'] for r in runs):>8.1f}")
    if args.json:
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump(results, out, indent=1)


if __name__ == "__main__":
    main()
