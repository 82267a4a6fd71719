"""What every test of the page needs: the built page served on 127.0.0.1, Debian's Chromium
started headless through its driver with a fresh profile, and real key events typed into it.

Nothing here downloads anything: the browser and its driver are Debian's (/usr/bin/chromium,
/usr/bin/chromedriver), and the browser is told not to reach out on its own.
"""

import shutil
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

import serve  # frontends/web/serve.py, the server of the serve command

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
# How long a test waits for the page before it fails; nothing is timed against it.
PATIENCE = 30

# The window at 96 dpi, in CSS pixels.
WINDOW_WIDTH, WINDOW_HEIGHT = 473, 277

# The keys of the behaviour table by name. A name with "+" holds modifiers before its key.
KEYS = {
    "Backspace": Keys.BACKSPACE,
    "Delete": Keys.DELETE,
    "Enter": Keys.RETURN,
    "KeypadEnter": Keys.ENTER,
    "Escape": Keys.ESCAPE,
    "Tab": Keys.TAB,
    "Home": Keys.HOME,
    "End": Keys.END,
    "Left": Keys.LEFT,
    "Right": Keys.RIGHT,
    "Space": Keys.SPACE,
    "KeypadDecimal": Keys.DECIMAL,
    "Keypad5": Keys.NUMPAD5,
}
MODIFIERS = {"Ctrl": Keys.CONTROL, "Shift": Keys.SHIFT, "Alt": Keys.ALT}


class Site:
    """The folder of the built page, served on 127.0.0.1 from a thread while in a with block.
    The files named in held are answered only after release(), to see the page before they
    arrive."""

    def __init__(self, root, held=()):
        gate = self.gate = threading.Event()
        held = {"/" + name for name in held}

        class Handler(serve.Handler):
            def do_GET(self):
                if self.path.split("?")[0] in held:
                    gate.wait(PATIENCE)
                super().do_GET()

            def log_message(self, *args):
                pass

        self.httpd = serve.server(root, 0, Handler)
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


class Browser:
    """Headless Chromium with a profile of its own, its viewport the window's size unless told
    otherwise; in a with block it is closed and its profile removed at the end."""

    def __init__(self, width=WINDOW_WIDTH, height=WINDOW_HEIGHT, scale=1):
        self.profile = tempfile.mkdtemp(prefix="regler317-chromium-")
        options = Options()
        options.binary_location = CHROMIUM
        for argument in (
            "--headless=new",
            "--no-sandbox",
            "--disable-gpu",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            f"--user-data-dir={self.profile}",
            f"--window-size={width},{height}",
        ):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        try:
            self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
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
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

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

    def text(self, name):
        return self.script("return document.getElementById(arguments[0]).value", name)

    def texts(self):
        """Every field's text by its name."""
        return self.script(
            "return Object.fromEntries([...document.querySelectorAll('#frm317 input')]"
            ".map((e) => [e.id, e.value]))"
        )

    def focused(self):
        """The name of the control with the keyboard focus, "" for none."""
        return self.script("return document.activeElement?.id ?? ''")

    def focus(self, name):
        """Gives the control the focus, as a program would."""
        self.script("document.getElementById(arguments[0]).focus()", name)

    def click(self, name):
        """A click of the primary mouse button in the middle of the control."""
        self.driver.find_element(By.ID, name).click()

    def type(self, text):
        """Types each character of text as a key of the keyboard into the focused control."""
        ActionChains(self.driver).send_keys(text).perform()

    def press(self, name):
        """Presses one key by its behaviour-table name, with modifiers, e.g. "Ctrl+A"."""
        *modifiers, key = name.split("+")
        if key in KEYS:
            key = KEYS[key]
        elif len(key) == 1:
            key = key.lower()
        else:
            raise ValueError(f"no key named {name!r}")
        chain = ActionChains(self.driver)
        for modifier in modifiers:
            chain.key_down(MODIFIERS[modifier])
        chain.send_keys(key)
        for modifier in reversed(modifiers):
            chain.key_up(MODIFIERS[modifier])
        chain.perform()

    def set_clipboard(self, text):
        """Puts text on the clipboard as plain text, as another program would."""
        self._allow_clipboard()
        self.driver.execute_async_script(
            "navigator.clipboard.writeText(arguments[0]).then(arguments[1], arguments[1])", text
        )

    def clipboard(self):
        """The clipboard's plain text."""
        self._allow_clipboard()
        return self.driver.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0], () => arguments[0](null))"
        )

    def _allow_clipboard(self):
        origin = self.script("return location.origin")
        for name in ("clipboard-read", "clipboard-write"):
            self.driver.execute_cdp_cmd(
                "Browser.setPermission",
                {"origin": origin, "permission": {"name": name}, "setting": "granted"},
            )

    def console_errors(self):
        """The page's console errors since the last call."""
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def policy_violations(self):
        return self.script("return window.policyViolations")
