#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The README's command that builds the page and serves it: it prints the address on 127.0.0.1,
serves the page and its module with the types a browser needs, and stops on Ctrl+C.

usage: serve_command_test.py SOURCE_DIR
"""

import os
import signal
import subprocess
import sys
import unittest
import urllib.request

SOURCE = None
PATIENCE = 600  # seconds for the build, should the command have to make it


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
            with urllib.request.urlopen(address, timeout=30) as page:
                self.assertEqual(page.headers["Content-Type"], "text/html; charset=utf-8")
                self.assertIn(b'<main id="frm317"', page.read())
            with urllib.request.urlopen(address + "regler317.wasm", timeout=30) as module:
                self.assertEqual(module.headers["Content-Type"], "application/wasm")
                self.assertEqual(module.read(4), b"\0asm")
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
