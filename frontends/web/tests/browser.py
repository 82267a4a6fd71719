# SPDX-License-Identifier: MIT
"""What every test of the page needs: the built page served on 127.0.0.1, Debian's Chromium
started headless through its driver with a fresh profile, and real key events typed into it.

Nothing here downloads anything: the browser and its driver are Debian's (/usr/bin/chromium,
/usr/bin/chromedriver), and the browser is told not to reach out on its own.
"""

import dataclasses
import json
import os
import pathlib
import shutil
import tempfile
import threading
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common import utils
from selenium.webdriver.support.ui import WebDriverWait

import serve  # frontends/web/serve.py, the server of the serve command
import window_table

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
# How long a test waits for the page before it fails; nothing is timed against it.
PATIENCE = 30

# The window at 96 dpi, in CSS pixels.
WINDOW_WIDTH, WINDOW_HEIGHT = window_table.CLIENT


@dataclasses.dataclass(frozen=True)
class Key:
    """A key of the keyboard as Chromium's input takes it (Input.dispatchKeyEvent)."""

    key: str  # the DOM key
    code: str = ""  # the DOM code of the key's place, "" for none
    windows: int = 0  # the Windows key code, 0 for none
    text: str | None = None  # the text it types; None for none
    keypad: bool = False
    shift: bool = False


# The keys of the behaviour table by name. The keypad's decimal key as a US keyboard sends it,
# with "." (the page makes it a comma).
KEYS = {
    "Backspace": Key("Backspace", "Backspace", 8),
    "Delete": Key("Delete", "Delete", 46),
    "Enter": Key("Enter", "Enter", 13, "\r"),
    "KeypadEnter": Key("Enter", "NumpadEnter", 13, "\r", keypad=True),
    "Escape": Key("Escape", "Escape", 27),
    "Tab": Key("Tab", "Tab", 9),
    "Home": Key("Home", "Home", 36),
    "End": Key("End", "End", 35),
    "Left": Key("ArrowLeft", "ArrowLeft", 37),
    "Right": Key("ArrowRight", "ArrowRight", 39),
    "Space": Key(" ", "Space", 32, " "),
    "KeypadDecimal": Key(".", "NumpadDecimal", 110, ".", keypad=True),
    "Keypad5": Key("5", "Numpad5", 101, "5", keypad=True),
}
# Modifiers by name, with their bit in Input.dispatchKeyEvent.
MODIFIERS = {"Alt": 1, "Ctrl": 2, "Shift": 8}


def _main_block():
    """The characters of a US keyboard's main block, each as its key, Shift held where needed."""
    keys = {" ": KEYS["Space"]}
    rows = [
        ("`1234567890-=", "~!@#$%^&*()_+"),
        ("qwertyuiop[]\\", "QWERTYUIOP{}|"),
        ("asdfghjkl;'", 'ASDFGHJKL:"'),
        ("zxcvbnm,./", "ZXCVBNM<>?"),
    ]
    named = {
        "`": ("Backquote", 192), "-": ("Minus", 189), "=": ("Equal", 187),
        "[": ("BracketLeft", 219), "]": ("BracketRight", 221), "\\": ("Backslash", 220),
        ";": ("Semicolon", 186), "'": ("Quote", 222), ",": ("Comma", 188),
        ".": ("Period", 190), "/": ("Slash", 191),
    }  # fmt: skip
    for plain, shifted in rows:
        for base, upper in zip(plain, shifted):
            if base.isdigit():
                code, windows = f"Digit{base}", ord(base)
            elif base.isalpha():
                code, windows = f"Key{base.upper()}", ord(base.upper())
            else:
                code, windows = named[base]
            keys[base] = Key(base, code, windows, base)
            keys[upper] = Key(upper, code, windows, upper, shift=True)
    return keys


MAIN_BLOCK = _main_block()


def net_log_requests(path):
    """The requests that Chromium's network log (--log-net-log) holds, as (URL, initiator) pairs;
    the initiator is the origin of the page that made the request ("null" for a file; "not an
    origin" or None for the browser's own)."""
    with open(path, encoding="utf-8") as file:
        text = file.read()
    try:
        log = json.loads(text)
    except ValueError:
        # Cut short: the events up to the last whole one.
        log = json.loads(text[: text.rindex("},\n") + 1] + "]}")
    types = {number: name for name, number in log["constants"]["logEventTypes"].items()}
    starts = (e for e in log["events"] if types.get(e["type"]) == "URL_REQUEST_START_JOB")
    # A job's start is logged twice, at its beginning with the request and at its end without.
    return [
        (params["url"], params.get("initiator"))
        for params in (e.get("params", {}) for e in starts)
        if "url" in params
    ]


class Site:
    """The folder of the built page, served on 127.0.0.1 from a thread while in a with block.
    The files named in held are answered only after release(), to see the page before they
    arrive; those named in replaced (name: path) are answered with another file."""

    def __init__(self, root, held=(), replaced=None):
        gate = self.gate = threading.Event()
        held = {"/" + name for name in held}
        replaced = {"/" + name: path for name, path in (replaced or {}).items()}

        class Handler(serve.Handler):
            def do_GET(self):
                if self.path.split("?")[0] in held:
                    gate.wait(PATIENCE)
                super().do_GET()

            def translate_path(self, path):
                return replaced.get(path.split("?")[0]) or super().translate_path(path)

            def log_message(self, *args):
                pass

        # Served with the headers of the serve command, as a host would send them.
        self.httpd = serve.server(root, 0, Handler, serve.security_policy(root))
        self.url = f"http://127.0.0.1:{self.httpd.server_port}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def release(self):
        self.gate.set()

    def stop(self):
        """Stops serving: from now on every request fails."""
        self.release()
        self.httpd.shutdown()
        self.httpd.server_close()

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        if self.thread.is_alive():
            self.stop()


class Opened:
    """A page's file opened from disk (file://), in a with block as a Site is."""

    def __init__(self, path):
        self.url = pathlib.Path(os.path.abspath(path)).as_uri()

    def release(self):
        pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        pass


def site_or_file(path, replaced=None):
    """The built page served (a folder, as Site), or a one-file page opened from disk (a file)."""
    if os.path.isfile(path):
        if replaced:
            raise ValueError("a one-file page has no files to replace")
        return Opened(path)
    return Site(path, replaced=replaced)


class LoopbackService(Service):
    """Chromium's driver, reached at 127.0.0.1: Selenium would reach it at "localhost", which
    resolves only where /etc/hosts names it (a system without the netbase package may not)."""

    @property
    def service_url(self):
        return f"http://127.0.0.1:{self.port}"

    def is_connectable(self):
        return utils.is_connectable(self.port, "127.0.0.1")


class Browser:
    """Headless Chromium with a profile of its own, its viewport the window's size unless told
    otherwise, with more command-line arguments if given, and with DevTools' network events in
    its performance log if asked (requests()); in a with block it is closed and its profile
    removed at the end."""

    def __init__(
        self, width=WINDOW_WIDTH, height=WINDOW_HEIGHT, scale=1, arguments=(), network=False
    ):
        self.profile = tempfile.mkdtemp(prefix="regler317-chromium-")
        options = Options()
        options.binary_location = CHROMIUM
        for argument in (
            "--headless=new",
            # The driver talks to the browser through a pipe, not through a port on "localhost".
            "--remote-debugging-pipe",
            "--no-sandbox",
            "--disable-gpu",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            f"--user-data-dir={self.profile}",
            f"--window-size={width},{height}",
            *arguments,
        ):
            options.add_argument(argument)
        logs = {"browser": "ALL"}
        if network:
            logs["performance"] = "ALL"
            options.add_experimental_option("perfLoggingPrefs", {"enableNetwork": True})
        options.set_capability("goog:loggingPrefs", logs)
        try:
            self.driver = webdriver.Chrome(service=LoopbackService(CHROMEDRIVER), options=options)
        except BaseException:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self.set_viewport(width, height, scale)
        # Violations of the page's security policy, kept from the start of every page.
        self.driver.execute_cdp_cmd(
            "Page.addScriptToEvaluateOnNewDocument",
            {
                "source": "window.policyViolations = [];"
                "document.addEventListener('securitypolicyviolation', (e) =>"
                " policyViolations.push(e.violatedDirective + ' ' + e.blockedURI));"
            },
        )

    def close(self):
        """Ends the browser, once, and removes its profile."""
        if self.profile is None:
            return
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
            self.profile = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def set_viewport(self, width, height, scale=1):
        self.driver.execute_cdp_cmd(
            "Emulation.setDeviceMetricsOverride",
            {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": False},
        )

    def script(self, source, *args):
        return self.driver.execute_script(source, *args)

    def open(self, url):
        """Loads the page; returns once it is parsed, not waiting for the calculators."""
        self.driver.get(url)

    def wait(self, condition, what):
        """Waits until condition() holds; fails with what when it never does."""
        WebDriverWait(self.driver, PATIENCE).until(lambda _: condition(), what)

    def wait_until_attached(self):
        """Waits until the calculators are attached: the window is no longer busy."""
        self.wait(
            lambda: self.script("return !document.getElementById('frm317').ariaBusy"),
            "the calculators were never attached",
        )

    def wait_until_drawn(self):
        """Waits until the faces and every picture are there."""
        self.wait(
            lambda: self.script(
                "return document.fonts.status === 'loaded'"
                " && [...document.images].every((i) => i.complete && i.naturalWidth)"
            ),
            "the faces and pictures never arrived",
        )

    def text(self, name):
        return self.texts()[name]

    def texts(self):
        """Every field's text by its name, exactly (a lone surrogate too: JSON.stringify writes it
        as an escape, where the driver's own transfer of strings would replace it)."""
        return json.loads(
            self.script(
                "return JSON.stringify(Object.fromEntries([...document.querySelectorAll("
                "'#frm317 input')].map((e) => [e.id, e.value])))"
            )
        )

    def flags(self):
        """The captions of the hidden flags by their names."""
        return self.script(
            "return Object.fromEntries([...document.querySelectorAll('#frm317 [hidden]')]"
            ".map((e) => [e.id, e.textContent]))"
        )

    def focused(self):
        """The name of the window's control with the keyboard focus, "" for none."""
        return self.script(
            "const e = document.activeElement;"
            "return e?.matches('#frm317 > input, #frm317 > button') ? e.id : ''"
        )

    def focus(self, name):
        """Gives the control the focus, as a program would."""
        self.script("document.getElementById(arguments[0]).focus()", name)

    def click(self, name):
        """A click of the primary mouse button in the middle of the control, as the mouse gives
        it; fails if something else lies there."""
        x, y, hit = self.script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "const x = r.left + r.width / 2, y = r.top + r.height / 2;"
            "return [x, y, document.elementFromPoint(x, y)?.id ?? '']",
            name,
        )
        if hit != name:
            raise AssertionError(f"the middle of {name} shows {hit or 'nothing of the window'}")
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            event = {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1}
            if kind == "mouseMoved":
                event.update(button="none", clickCount=0)
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", event)

    def key(self, key, modifiers=0):
        """Presses and releases key with the modifiers' bits (MODIFIERS)."""
        if key.shift:
            modifiers |= MODIFIERS["Shift"]
        event = {
            "key": key.key,
            "code": key.code,
            "windowsVirtualKeyCode": key.windows,
            "modifiers": modifiers,
            "location": 3 if key.keypad else 0,
        }
        if key.text is None:
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "rawKeyDown", **event})
        else:
            down = {"type": "keyDown", "text": key.text, "unmodifiedText": key.text, **event}
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", down)
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", **event})

    def type(self, text):
        """Types each character of text (each code point) as one key of the keyboard into the
        focused control: a character of a US keyboard's main block with its key, any other as
        the text of a key without a code, as a keyboard layout or a compose sequence gives it."""
        for character in text:
            if character in MAIN_BLOCK:
                self.key(MAIN_BLOCK[character])
            else:
                printable = character.isprintable()
                self.key(Key(character if printable else "Unidentified", text=character))

    def press(self, name):
        """Presses one key by its behaviour-table name, with modifiers, e.g. "Ctrl+A"; raises
        ValueError for a name it does not know."""
        *modifiers, key = name.split("+")
        bits = 0
        for modifier in modifiers:
            if modifier not in MODIFIERS:
                raise ValueError(f"no key named {name!r}")
            bits |= MODIFIERS[modifier]
        if key in KEYS:
            key = KEYS[key]
        elif len(key) == 1 and key.isascii() and key.isalpha() and key.isupper() and modifiers:
            # A letter with Ctrl or Alt: the letter's key, typing it as a keyboard would (the
            # page must not take it).
            key = MAIN_BLOCK[key.lower()]
        else:
            raise ValueError(f"no key named {name!r}")
        self.key(key, bits)

    def set_clipboard(self, text):
        """Puts text on the clipboard as plain text, as another program would."""
        self._allow_clipboard()
        error = self.driver.execute_async_script(
            "const done = arguments[1];"
            "navigator.clipboard.writeText(JSON.parse(arguments[0]))"
            ".then(() => done(null), (e) => done(String(e)))",
            json.dumps(text),
        )
        if error:
            raise AssertionError(f"cannot write the clipboard: {error}")

    def clipboard(self):
        """The clipboard's plain text."""
        self._allow_clipboard()
        result = self.driver.execute_async_script(
            "const done = arguments[0];"
            "navigator.clipboard.readText().then((t) => done(JSON.stringify(t)),"
            " (e) => done(JSON.stringify({error: String(e)})))"
        )
        text = json.loads(result)
        if isinstance(text, dict):
            raise AssertionError(f"cannot read the clipboard: {text['error']}")
        return text

    def _allow_clipboard(self):
        # A page opened from disk has no origin to name ("null"): granted to every origin then.
        origin = self.script("return location.origin")
        for name in ("clipboard-read", "clipboard-write"):
            grant = {"permission": {"name": name}, "setting": "granted"}
            if origin != "null":
                grant["origin"] = origin
            self.driver.execute_cdp_cmd("Browser.setPermission", grant)

    def console_errors(self):
        """The page's console errors since the last call."""
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def requests(self):
        """The URL of every request the pages made since the last call, as DevTools saw them
        (Network.requestWillBeSent; data: URLs among them), with network=True."""
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls

    def policy_violations(self):
        return self.script("return window.policyViolations")


class PageTest(unittest.TestCase):
    """Tests of the built page in one browser: the page's folder (site_dir, which the test's
    main sets) is served for all the tests of a class, with the files of replaced (name: path)
    answered by others; a one-file page as site_dir is opened from disk."""

    site_dir = None
    replaced = None

    @classmethod
    def setUpClass(cls):
        cls.site = site_or_file(cls.site_dir, replaced=cls.replaced).__enter__()
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.__exit__(None, None, None)
