#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Instructions per keystroke in the Qt keystroke benchmark, counted by valgrind's callgrind.

Runs the benchmark (bench/keystrokes.cpp) twice under callgrind, both runs side by side: one
counts only the timed part of regler317's keystrokes (its function programKeystroke: the key's
events or the click, and the repaint that they ask for), the other only the floor's
(floorKeystroke). Each run dumps its count at the end of every case. For each case it prints both
windows' instructions per keystroke and their ratio. Unlike the benchmark's times, the counts
hardly depend on what else the machine does.

    /usr/bin/python3 bench/instructions.py build/release/bench/keystrokes [-n KEYSTROKES]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# The windows in the order of the table, with the function that holds their timed part.
WINDOWS = (("regler317", "programKeystroke"), ("floor", "floorKeystroke"))


def start(benchmark, function, keystrokes, folder):
    command = [
        "valgrind",
        "--tool=callgrind",
        "--collect-atstart=no",
        f"--toggle-collect=*{function}*",
        # Once per case, after its figures are printed.
        "--dump-after=bench::Case::print()*",
        f"--callgrind-out-file={folder / function}",
        str(benchmark),
        str(keystrokes),
    ]
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    return subprocess.Popen(
        command,
        env=environment,
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
    )


def cases(output):
    """The benchmark's cases and their keystrokes, from the first table it prints."""
    rows = []
    for line in output.splitlines():
        if not line.startswith("|"):
            if rows:
                break
            continue
        cells = [cell.strip() for cell in line.strip("|").split("|")]
        if len(cells) > 1 and cells[1].isdigit():
            rows.append((cells[0], int(cells[1])))
    return rows


def dumps(folder, function):
    """The instructions of each dump, in the order they were made."""
    numbered = []
    for path in folder.glob(f"{function}.*"):
        suffix = path.name[len(function) + 1 :]
        if suffix.isdigit():
            numbered.append((int(suffix), path))
    counts = []
    for _, path in sorted(numbered):
        text = path.read_text(errors="replace")
        found = re.search(r"^(?:summary|totals): (\d+)", text, re.MULTILINE)
        counts.append(int(found.group(1)) if found else 0)
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("benchmark", type=Path, help="build/release/bench/keystrokes")
    parser.add_argument(
        "-n",
        "--keystrokes",
        type=int,
        default=2000,
        help="keystrokes per group (a tenth of them clicks per clear button)",
    )
    arguments = parser.parse_args()
    if not shutil.which("valgrind"):
        sys.exit("instructions.py: valgrind is not installed (apt-get install valgrind)")

    with tempfile.TemporaryDirectory(prefix="instructions.") as scratch:
        folder = Path(scratch)
        runs = [
            start(arguments.benchmark, function, arguments.keystrokes, folder)
            for _, function in WINDOWS
        ]
        outputs = []
        for (name, _), run in zip(WINDOWS, runs):
            stdout, stderr = run.communicate()
            if run.returncode != 0:
                sys.stderr.write(stderr)
                sys.exit(f"instructions.py: the benchmark for {name} ended with {run.returncode}")
            outputs.append(stdout)
        counts = [dumps(folder, function) for _, function in WINDOWS]

    rows = cases(outputs[0])
    if not rows or any(len(each) != len(rows) for each in counts):
        sys.exit("instructions.py: the benchmark's cases and callgrind's dumps do not match")
    for (name, function), each in zip(WINDOWS, counts):
        if 0 in each:
            sys.exit(f"instructions.py: callgrind counted nothing in {function} for {name}")
    print(
        "| what | keystrokes | regler317 instructions per keystroke | floor | x floor |\n"
        "|---|---:|---:|---:|---:|"
    )
    for (name, keystrokes), program, floor in zip(rows, counts[0], counts[1]):
        ratio = f"{program / floor:.3f}" if floor else "-"
        print(
            f"| {name} | {keystrokes} | {program // keystrokes:,} | "
            f"{floor // keystrokes:,} | {ratio} |"
        )


if __name__ == "__main__":
    main()
