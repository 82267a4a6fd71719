# SPDX-License-Identifier: MIT
"""The behaviour table (frontends/contract/behaviour.json) as the page's runner reads and runs it,
in the format every front end's runner implements: rows of steps on a window as it starts, with
every failed expectation reported by its step, what was expected and what was seen.
"""

import json

VERBS = ("focus", "type", "key", "clipboard", "click", "expect", "expectFocus", "expectClipboard")
# The key names a runner knows; any other fails its row.
KEY_NAMES = (
    "Backspace Delete Enter KeypadEnter Escape Tab Shift+Tab Home End Left Right Space"
    " KeypadDecimal Keypad5 Ctrl+A Ctrl+C Ctrl+X Ctrl+V Ctrl+Z Ctrl+Backspace Ctrl+KeypadDecimal"
    " Alt+A"
).split()
# The longest text a table may spell, in UTF-16 units.
MAX_TEXT = 1 << 24


class TableError(Exception):
    """What does not read as a table, with where."""


def units(text):
    """The length of text in UTF-16 units."""
    return len(text.encode("utf-16-le", "surrogatepass")) // 2


def joined(text):
    """text with every surrogate pair as the one code point it spells, as a text of UTF-16 units
    reads: Python's JSON reader joins the pairs of one string, not those split across parts."""
    return text.encode("utf-16-le", "surrogatepass").decode("utf-16-le", "surrogatepass")


def read_text(value, where):
    """TEXT: a string, {"repeat": STRING, "times": N}, or an array of TEXTs, concatenated."""
    if isinstance(value, str):
        text = value
    elif isinstance(value, list):
        text = "".join(read_text(part, where) for part in value)
    elif isinstance(value, dict):
        if set(value) != {"repeat", "times"}:
            raise TableError(f'{where}: a repeated text has exactly "repeat" and "times"')
        unit, times = value["repeat"], value["times"]
        if not isinstance(unit, str):
            raise TableError(f'{where}: "repeat" must be a string')
        if type(times) is not int or not 0 <= times < 10**9:
            raise TableError(f'{where}: "times" must be a whole number below 10^9')
        if unit and times > MAX_TEXT // units(unit):
            raise TableError(f"{where}: the text is too long")
        text = unit * times
    else:
        raise TableError(f'{where}: not a text: a string, an array or {{"repeat", "times"}}')
    text = joined(text)
    if units(text) > MAX_TEXT:
        raise TableError(f"{where}: the text is too long")
    return text


def read_step(value, where):
    if not (isinstance(value, list) and value and isinstance(value[0], str)):
        raise TableError(f"{where}: a step must be an array that starts with its verb")
    verb = value[0]
    if verb not in VERBS:
        raise TableError(f'{where}: unknown verb "{verb}"')
    if len(value) != 2:
        raise TableError(f'{where}: "{verb}" takes one argument')
    argument = value[1]
    if verb in ("focus", "key", "click", "expectFocus"):
        if not isinstance(argument, str):
            raise TableError(f"{where}: a name must be a string")
        return verb, argument
    if verb in ("type", "clipboard", "expectClipboard"):
        return verb, read_text(argument, where)
    if not (isinstance(argument, dict) and argument):
        raise TableError(f'{where}: "expect" takes an object of fields and their texts')
    expected = {}
    for field, want in argument.items():
        if isinstance(want, dict) and "oneOf" in want:
            if set(want) != {"oneOf"}:
                raise TableError(f'{where}: "oneOf" stands alone')
            options = want["oneOf"]
            if not (isinstance(options, list) and options):
                raise TableError(f'{where}: "oneOf" takes an array of texts')
            expected[field] = [read_text(option, where) for option in options]
        else:
            expected[field] = [read_text(want, where)]
    return verb, expected


def read_table(source):
    """The rows of a table in the format of behaviour.json: [(name, [(verb, argument), ...])].
    Checks the form of every row and step, not the names of controls and keys (the runner fails
    the row that names one it does not know)."""
    try:
        root = json.loads(source)
    except ValueError as error:
        raise TableError(f"the table is no JSON: {error}") from None
    if not (isinstance(root, dict) and set(root) == {"rows"} and isinstance(root["rows"], list)):
        raise TableError('the table is an object with exactly one member, the array "rows"')
    rows, names = [], set()
    for r, row in enumerate(root["rows"], 1):
        if not (isinstance(row, dict) and set(row) == {"name", "steps"}):
            raise TableError(f'row {r}: an object with exactly "name" and "steps"')
        name, steps = row["name"], row["steps"]
        if not (isinstance(name, str) and name):
            raise TableError(f"row {r}: the name must be a text that is not empty")
        if name in names:
            raise TableError(f'row {r}: the name "{name}" is given twice')
        names.add(name)
        if not isinstance(steps, list):
            raise TableError(f'row {r} "{name}": "steps" must be an array')
        rows.append(
            (name, [read_step(s, f'row {r} "{name}", step {i}') for i, s in enumerate(steps, 1)])
        )
    return rows


def describe(text):
    """A text for messages: printable ASCII as it is, everything else as \\uXXXX by UTF-16 unit,
    a long text cut short with its length."""
    shown = 40
    encoded = text.encode("utf-16-le", "surrogatepass")
    codes = [int.from_bytes(encoded[i : i + 2], "little") for i in range(0, len(encoded), 2)]
    out = ""
    for code in codes[:shown]:
        if code in (0x22, 0x5C):
            out += "\\" + chr(code)
        elif 0x20 <= code < 0x7F:
            out += chr(code)
        else:
            out += f"\\u{code:04x}"
    out = f'"{out}"'
    if len(codes) > shown:
        out += f"... ({len(codes)} units)"
    return out


def first_difference(seen, want):
    """For long texts, where the seen one first departs from the expected."""
    if units(seen) < 60 and units(want) < 60:
        return ""
    a = seen.encode("utf-16-le", "surrogatepass")
    b = want.encode("utf-16-le", "surrogatepass")
    at = next(
        (i // 2 for i in range(0, min(len(a), len(b)), 2) if a[i : i + 2] != b[i : i + 2]), None
    )
    if at is None:
        at = min(len(a), len(b)) // 2
    return f" (they differ from unit {at} on)"


class Window:
    """What the runner needs of a window as the program starts it: its controls by kind, and the
    driver's actions on them (the browser's, in frontends/web/tests/browser.py)."""

    def __init__(self, browser):
        self.browser = browser
        kinds = browser.script(
            "return [...document.querySelectorAll('#frm317 > input, #frm317 > button')]"
            ".map((e) => [e.id, e.localName])"
        )
        self.focusable = [name for name, _ in kinds]
        self.fields = {name for name, kind in kinds if kind == "input"}
        self.buttons = {name for name, kind in kinds if kind == "button"}


def run_row(steps, browser):
    """Runs a row's steps on the page as it starts. Returns every failed expectation, each with
    its step number, what was expected and what was seen; a step that cannot run (an unknown
    control or key) ends the row with a failure. After the last step the hidden flags must be
    at rest ("0"), which the row's expectations cannot see."""
    window = Window(browser)
    failures = []
    for number, (verb, argument) in enumerate(steps, 1):
        at = f"step {number} ({verb}): "
        if verb == "focus":
            if argument not in window.focusable:
                return failures + [f'{at}no control "{argument}" takes the focus']
            browser.focus(argument)
        elif verb == "type":
            browser.type(argument)
        elif verb == "key":
            if argument not in KEY_NAMES:
                return failures + [f'{at}unknown key "{argument}"']
            browser.press(argument)
        elif verb == "clipboard":
            browser.set_clipboard(argument)
        elif verb == "click":
            if argument not in window.buttons:
                return failures + [f'{at}no button "{argument}"']
            browser.click(argument)
        elif verb == "expect":
            unknown = [field for field in argument if field not in window.fields]
            if unknown:
                return failures + [f'{at}no field "{unknown[0]}"']
            texts = browser.texts()
            for field, accepted in argument.items():
                seen = texts[field]
                if seen not in accepted:
                    wanted = (
                        describe(accepted[0])
                        if len(accepted) == 1
                        else "one of " + ", ".join(describe(a) for a in accepted)
                    )
                    failures.append(
                        f"{at}{field} shows {describe(seen)}, expected {wanted}"
                        + first_difference(seen, accepted[0])
                    )
        elif verb == "expectFocus":
            seen = browser.focused()
            if seen != argument:
                failures.append(
                    f"{at}the focus is in {seen or 'no control of the window'}, expected {argument}"
                )
        elif verb == "expectClipboard":
            seen = browser.clipboard()
            if seen != argument:
                failures.append(
                    f"{at}the clipboard holds {describe(seen)}, expected {describe(argument)}"
                    + first_difference(seen, argument)
                )
    for flag, caption in browser.flags().items():
        if caption != "0":
            failures.append(
                f'after the last step: the flag {flag} holds {describe(caption)}, not "0"'
            )
    return failures
