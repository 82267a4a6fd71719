#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page without its server, in Debian's headless Chromium: after one visit it loads and
computes with the server stopped for real (the README's server, ended; a page never visited
does not load then, which an emulated offline mode would not show); a changed build served
later replaces the offline copy, and the old one goes; the page stores nothing but that copy,
and everything it asks for, the offline worker's requests too, it asks of its own server (the
browser's network log says which requests the page made).

usage: offline_test.py SITE OFFLINE_CMAKE   (the built page's folder, bake/offline.cmake)
"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

from selenium.common.exceptions import WebDriverException

from browser import PATIENCE, Browser, net_log_requests

SITE = OFFLINE_CMAKE = None
SERVE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "serve.py")

CACHES = """
const done = arguments[0];
(async () => {
  const found = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    found[name] = (await cache.keys()).map((r) => new URL(r.url).pathname).sort();
  }
  return JSON.stringify(found);
})().then(done, (e) => done(JSON.stringify({ error: String(e) })));
"""


def offline_list(site):
    """The version and the files of the page's offline copy, as the build wrote them."""
    with open(os.path.join(site, "offline.js"), encoding="utf-8") as file:
        text = file.read()
    version = re.search(r'version: "([^"]+)"', text).group(1)
    files = re.findall(r'^    "([^"]+)",$', text, re.M)
    return version, files


def cached_paths(files):
    return sorted("/" + ("" if f == "./" else f) for f in files)


class Server:
    """The README's server (frontends/web/serve.py) serving a folder on a free port of
    127.0.0.1, in a process of its own, until stop() ends it."""

    def __init__(self, site):
        self.process = subprocess.Popen(
            [sys.executable, SERVE, site, "0"],
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
            text=True,
        )
        self.url = self.process.stdout.readline().strip()
        if not self.url.startswith("http://127.0.0.1:"):
            self.stop()
            raise AssertionError(f"serve.py printed {self.url!r}")

    def stop(self):
        """Ends the server like Ctrl+C; afterwards its port takes no connection."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGINT)
            self.process.wait(PATIENCE)
        self.process.stdout.close()

    def gone(self):
        try:
            urllib.request.urlopen(self.url, timeout=PATIENCE).close()
        except urllib.error.URLError as error:
            return isinstance(error.reason, ConnectionRefusedError)
        return False


class Offline(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="regler317-offline-")
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            server.stop()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def serve(self, site=None):
        server = Server(site or SITE)
        self.servers.append(server)
        return server

    def browser(self, net_log=None):
        arguments = [f"--log-net-log={net_log}"] if net_log else []
        browser = Browser(arguments=arguments)
        self.addCleanup(browser.close)
        return browser

    def caches(self, b):
        found = json.loads(b.driver.execute_async_script(CACHES))
        self.assertNotIn("error", found)
        return found

    def visit(self, b, url, version, files):
        """A first visit: the page computes, and its worker has put every file in the cache of
        the build's version and took the page over."""
        b.open(url)
        b.wait_until_attached()
        b.wait(
            lambda: self.caches(b) == {f"regler317-{version}": cached_paths(files)},
            f"the offline copy never became {version} with every file",
        )
        b.wait(
            lambda: b.script("return !!navigator.serviceWorker.controller"),
            "the worker never took the page over",
        )

    def assertComputes(self, b):
        b.focus("txtR2")
        b.press("End")
        b.type("480")
        self.assertEqual(b.text("txtVout"), "3,77")
        b.wait(lambda: b.script("return document.fonts.status === 'loaded'"), "the faces")
        self.assertEqual(
            b.script("return [...document.fonts].filter((f) => f.status === 'loaded').length"), 2
        )
        self.assertEqual(
            b.script("return [...document.images].filter((i) => i.naturalWidth > 0).length"), 2
        )

    def test_after_one_visit_it_loads_and_computes_with_the_server_gone(self):
        version, files = offline_list(SITE)
        server = self.serve()
        b = self.browser()
        self.visit(b, server.url, version, files)
        server.stop()
        self.assertTrue(server.gone(), "the server still answers")
        b.open(server.url)
        b.wait_until_attached()
        self.assertComputes(b)

    def test_a_page_never_visited_does_not_load_without_its_server(self):
        server = self.serve()
        server.stop()
        self.assertTrue(server.gone())
        b = self.browser()
        with self.assertRaisesRegex(WebDriverException, "ERR_CONNECTION_REFUSED"):
            b.open(server.url)

    def test_a_new_version_replaces_the_old_cache(self):
        site = os.path.join(self.scratch, "site")
        shutil.copytree(SITE, site)
        old_version, files = offline_list(site)
        server = self.serve(site)
        b = self.browser()
        self.visit(b, server.url, old_version, files)
        # A changed build: a rule more in the style sheet, and the list of files made again as
        # the build makes it.
        with open(os.path.join(site, "frm317.css"), "a", encoding="utf-8") as css:
            css.write("html { --build: changed; }\n")
        program_version = old_version.rsplit("-", 1)[0]
        subprocess.run(
            [
                "cmake",
                f"-DSITE={site}",
                "-DFILES=" + "|".join(f for f in files if f != "./"),
                f"-DVERSION={program_version}",
                f"-DOUT={os.path.join(site, 'offline.js')}",
                "-P",
                OFFLINE_CMAKE,
            ],
            check=True,
        )
        new_version, new_files = offline_list(site)
        self.assertNotEqual(new_version, old_version)
        self.assertEqual(new_files, files)
        # The next load finds the new worker, which fills its cache and deletes the old one.
        b.open(server.url)
        b.wait_until_attached()
        b.wait(
            lambda: self.caches(b) == {f"regler317-{new_version}": cached_paths(files)},
            f"the offline copy never went from {old_version} to {new_version} alone",
        )
        # The load after shows the new build, from the new copy alone.
        server.stop()
        self.assertTrue(server.gone())
        b.open(server.url)
        b.wait_until_attached()
        self.assertEqual(
            b.script(
                "return getComputedStyle(document.documentElement)"
                ".getPropertyValue('--build').trim()"
            ),
            "changed",
        )
        self.assertComputes(b)

    def test_it_stores_nothing_but_its_offline_copy_and_asks_no_other_host(self):
        version, files = offline_list(SITE)
        server = self.serve()
        net_log = os.path.join(self.scratch, "net-log.json")
        b = self.browser(net_log)
        self.visit(b, server.url, version, files)
        b.open(server.url)
        b.wait_until_attached()
        self.assertComputes(b)
        b.click("btC")
        origin = server.url.rstrip("/")
        self.assertEqual(
            b.driver.execute_cdp_cmd("Network.getCookies", {"urls": [server.url]})["cookies"], []
        )
        stored = json.loads(
            b.driver.execute_async_script(
                "const done = arguments[0];"
                "indexedDB.databases().then((d) => done(JSON.stringify({"
                " cookie: document.cookie, local: localStorage.length,"
                " session: sessionStorage.length, databases: d})))"
            )
        )
        self.assertEqual(stored, {"cookie": "", "local": 0, "session": 0, "databases": []})
        usage = b.driver.execute_cdp_cmd("Storage.getUsageAndQuota", {"origin": origin})
        used = {u["storageType"] for u in usage["usageBreakdown"] if u["usage"] > 0}
        self.assertEqual(used, {"cache_storage", "service_workers"})
        self.assertEqual(list(self.caches(b)), [f"regler317-{version}"])
        b.close()

        # Every request that the page or its worker made went to its own server, for one of its
        # files. Requests without an initiator are the browser's own (its updater, its
        # search engine, its form filling service) or the test's navigations.
        asked = [url for url, initiator in net_log_requests(net_log) if initiator == origin]
        self.assertTrue(asked, "the network log holds no request of the page")
        elsewhere = sorted({url for url in asked if not url.startswith(origin + "/")})
        self.assertEqual(elsewhere, [], "requests of the page to other hosts")
        known = set(cached_paths(files)) | {"/worker.js", "/offline.js"}
        unknown = sorted({url[len(origin) :] for url in asked} - known)
        self.assertEqual(unknown, [], "requests for files the page does not have")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE = sys.argv.pop(1)
    OFFLINE_CMAKE = sys.argv.pop(1)
    unittest.main()
