#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The README's command that builds the page and serves it: it prints the address on 127.0.0.1,
serves every file of the page with the headers the README gives for static hosts (the security
policy, no type guessing, each file's type), and stops on Ctrl+C.

usage: serve_command_test.py SOURCE_DIR
"""

import os
import re
import signal
import subprocess
import sys
import unittest
import urllib.request

SOURCE = None
PATIENCE = 600  # seconds for the build, should the command have to make it


def readme_headers():
    """The headers the README gives for every file, and the Content-Type of each file ending."""
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as readme:
        text = readme.read()
    every = dict(
        re.findall(r"^    (Content-Security-Policy|X-Content-Type-Options): (.+)$", text, re.M)
    )
    types = dict(re.findall(r"^\| `(\.\w+)` \| `([^`]+)` \|$", text, re.M))
    return every, types


class ServeCommand(unittest.TestCase):
    def test_builds_serves_on_127_0_0_1_and_stops_on_ctrl_c(self):
        command = subprocess.Popen(
            [os.path.join(SOURCE, "tools", "serve_web.sh"), "0"],
            stdout=subprocess.PIPE,
            text=True,
            start_new_session=True,
        )
        try:
            address = None
            for line in command.stdout:
                if line.startswith("http://"):
                    address = line.strip()
                    break
            self.assertRegex(address or "", r"^http://127\.0\.0\.1:\d+/$")
            every, types = readme_headers()
            self.assertEqual(len(every), 2, "the README names both headers")
            with urllib.request.urlopen(address, timeout=30) as page:
                self.assertEqual(page.headers["Content-Type"], "text/html; charset=utf-8")
                self.assertIn(b'<main id="frm317"', page.read())
                for name, value in every.items():
                    self.assertEqual(page.headers[name], value, name)
            with urllib.request.urlopen(address + "regler317.wasm", timeout=30) as module:
                self.assertEqual(module.read(4), b"\0asm")
            site = os.path.join(SOURCE, "build", "web", "frontends", "web", "site")
            for folder, _, names in os.walk(site):
                for name in names:
                    path = os.path.relpath(os.path.join(folder, name), site)
                    with self.subTest(path), urllib.request.urlopen(
                        address + path.replace(os.sep, "/"), timeout=30
                    ) as answer:
                        ending = os.path.splitext(name)[1]
                        self.assertIn(ending, types, "the README gives this file's type")
                        self.assertEqual(answer.headers["Content-Type"], types[ending])
                        for header, value in every.items():
                            self.assertEqual(answer.headers[header], value, header)
            command.send_signal(signal.SIGINT)
            self.assertEqual(command.wait(timeout=30), 0)
        finally:
            if command.poll() is None:
                os.killpg(command.pid, signal.SIGKILL)
                command.wait()
            command.stdout.close()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SOURCE = sys.argv.pop(1)
    unittest.main()
