#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The behaviour table (behaviour.json): what every front end's window does, as rows of a
user's and the program's actions on a window as it starts and what the window then shows. This
is its one reader and runner. The runner plays each row on a real window through a player: the
web page's (frontends/web/tests) in the browser, or a desktop program that answers the
requests of player.h on its stdin and stdout (frontends/qt/tests, frontends/win32/tests).

usage: table.py TABLE [-R PATTERN] -- PLAYER [ARGUMENTS...]
           runs every row (or those whose names PATTERN finds) on the player's windows
       table.py --keys-header OUT
           writes the C++ header of the key names (keys.h) for the desktop players
"""

import json
import re
import subprocess
import sys

VERBS = (
    "focus",
    "type",
    "key",
    "clipboard",
    "click",
    "write",
    "watch",
    "expect",
    "expectAll",
    "expectStart",
    "expectFocus",
    "expectClipboard",
    "expectChanges",
    "expectColour",
)
# The verbs that reach into the field adapters, below what a user can do: the page plays them on
# a test build of its module.
ADAPTER_VERBS = ("write", "watch", "expectChanges")
# The key names, each a key of the keyboard with its modifiers. KeypadDecimal is the decimal key
# of the numeric keypad.
KEYS = (
    "Backspace Delete Enter KeypadEnter Escape Tab Shift+Tab Home End Left Right Space"
    " KeypadDecimal Keypad5 Ctrl+A Ctrl+C Ctrl+X Ctrl+V Ctrl+Z Ctrl+Backspace Ctrl+KeypadDecimal"
    " Alt+A"
).split()
# The longest text a table may spell, in UTF-16 units.
MAX_TEXT = 1 << 24


class TableError(Exception):
    """What does not read as a table, with where."""


class PlayerError(Exception):
    """A request the player refused or could not do."""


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


def read_expected(argument, where):
    """FIELD: TEXT or {"oneOf": [TEXT, ...]}, as {field: [accepted texts]}."""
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
    return expected


def read_step(value, where, start, state):
    if not (isinstance(value, list) and value and isinstance(value[0], str)):
        raise TableError(f"{where}: a step must be an array that starts with its verb")
    verb = value[0]
    if verb not in VERBS:
        raise TableError(f'{where}: unknown verb "{verb}"')
    if len(value) != 2:
        raise TableError(f'{where}: "{verb}" takes one argument')
    argument = value[1]
    if verb in ("focus", "key", "click", "watch", "expectFocus"):
        if not isinstance(argument, str):
            raise TableError(f"{where}: a name must be a string")
        return verb, argument
    if verb in ("type", "clipboard", "expectClipboard"):
        return verb, read_text(argument, where)
    if not isinstance(argument, dict) or not (argument or verb in ("expectAll", "expectStart")):
        raise TableError(f'{where}: "{verb}" takes an object of fields and their values')
    if verb == "write":
        return verb, {field: read_text(text, where) for field, text in argument.items()}
    if verb == "expectChanges":
        for field, count in argument.items():
            if not (
                (type(count) is int and 0 <= count < 1000)
                or (isinstance(count, dict) and set(count) == {"atLeast"})
                and type(count["atLeast"]) is int
                and 0 < count["atLeast"] < 1000
            ):
                raise TableError(f'{where}: a count is a whole number or {{"atLeast": N}}')
        return verb, dict(argument)
    if verb == "expectColour":
        for field, colour in argument.items():
            if not (isinstance(colour, str) and re.fullmatch("#[0-9a-f]{6}", colour)):
                raise TableError(f"{where}: a colour is #rrggbb")
        return verb, {field: colour[1:] for field, colour in argument.items()}
    expected = read_expected(argument, where)
    if verb in ("expectAll", "expectStart"):
        expected = {**(state if verb == "expectAll" else start), **expected}
    state.update(expected)
    return verb, expected


def read_table(source):
    """The rows of a table in the format of behaviour.json: [(name, [(verb, argument), ...])].
    "expectAll" and "expectStart" get every field: those they name as given, every other as the
    row last expected it (the start texts before any expectation) or at its start text. Checks
    the form of every row and step, not the names of controls and keys (the runner fails the row
    that names one the window does not have)."""
    try:
        root = json.loads(source)
    except ValueError as error:
        raise TableError(f"the table is no JSON: {error}") from None
    if not (
        isinstance(root, dict)
        and set(root) == {"start", "rows"}
        and isinstance(root["start"], dict)
        and isinstance(root["rows"], list)
    ):
        raise TableError('the table is an object of exactly "start" and the array "rows"')
    start = {field: [read_text(text, "the start")] for field, text in root["start"].items()}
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
        where, state = f'row {r} "{name}", step', dict(start)
        rows.append(
            (name, [read_step(s, f"{where} {i}", start, state) for i, s in enumerate(steps, 1)])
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


def uses_adapters(steps):
    return any(verb in ADAPTER_VERBS for verb, _ in steps)


def run_row(steps, player):
    """Runs a row's steps on the player's window as it starts. Returns every failed
    expectation, each with its step number, what was expected and what was seen; a step that
    cannot run (an unknown control or key, a refused request) ends the row with a failure. After
    the last step the hidden flags must be at rest ("0"), which the row's expectations cannot
    see.

    The player: controls() -> {name: "field" | "button" | "flag"}; focus(name); type(character);
    press(key); click(name); set_clipboard(text); clipboard(); texts() and flags() -> {name:
    text}; focused() -> name or ""; write(name, text); watch(name); changes(name) -> (count since
    the last call, the text the handler last saw); colour(name) -> "rrggbb"."""
    controls = player.controls()
    fields = [name for name, kind in controls.items() if kind == "field"]
    focusable = fields + [name for name, kind in controls.items() if kind == "button"]
    watched = set()
    failures = []
    for number, (verb, argument) in enumerate(steps, 1):
        at = f"step {number} ({verb}): "
        names = argument if isinstance(argument, dict) else [argument]
        if verb in ("focus", "expectFocus"):
            unknown = [name for name in names if name not in focusable]
            why = "no control {} takes the focus"
        elif verb == "click":
            unknown = [name for name in names if controls.get(name) != "button"]
            why = "no button {}"
        elif verb == "key":
            unknown = [name for name in names if name not in KEYS]
            why = "unknown key {}"
        elif verb in ("type", "clipboard", "expectClipboard"):
            unknown = []
        else:
            unknown = [name for name in names if name not in fields]
            if verb in ("expectAll", "expectStart") and not unknown:
                unknown = [name for name in fields if name not in argument]
                why = "no start text for the field {}"
            else:
                why = "no field {}"
            if verb == "expectChanges" and not unknown:
                unknown = [name for name in names if name not in watched]
                why = "the field {} is not watched"
        if unknown:
            return failures + [at + why.format(f'"{unknown[0]}"')]
        try:
            failures += run_step(verb, argument, player, at)
        except PlayerError as error:
            return failures + [f"{at}the player refused: {error}"]
        if verb == "watch":
            watched.add(argument)
    for flag, caption in player.flags().items():
        if caption != "0":
            failures.append(
                f'after the last step: the flag {flag} holds {describe(caption)}, not "0"'
            )
    return failures


def run_step(verb, argument, player, at):
    """The step's failures; the names are known to be the window's."""
    if verb == "focus":
        player.focus(argument)
    elif verb == "type":
        for character in argument:
            player.type(character)
    elif verb == "key":
        player.press(argument)
    elif verb == "clipboard":
        player.set_clipboard(argument)
    elif verb == "click":
        player.click(argument)
    elif verb == "write":
        for field, text in argument.items():
            player.write(field, text)
    elif verb == "watch":
        player.watch(argument)
    elif verb in ("expect", "expectAll", "expectStart"):
        texts = player.texts()
        failures = []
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
        return failures
    elif verb == "expectFocus":
        seen = player.focused()
        if seen != argument:
            return [
                f"{at}the focus is in {seen or 'no control of the window'}, expected {argument}"
            ]
    elif verb == "expectClipboard":
        seen = player.clipboard()
        if seen != argument:
            return [
                f"{at}the clipboard holds {describe(seen)}, expected {describe(argument)}"
                + first_difference(seen, argument)
            ]
    elif verb == "expectChanges":
        failures = []
        texts = player.texts()
        for field, want in argument.items():
            count, seen = player.changes(field)
            if isinstance(want, dict):
                if count < want["atLeast"]:
                    failures.append(
                        f"{at}{field} raised its change {count} times, expected at least"
                        f" {want['atLeast']}"
                    )
            elif count != want:
                failures.append(f"{at}{field} raised its change {count} times, expected {want}")
            if count and seen != texts[field]:
                failures.append(
                    f"{at}the change handler of {field} last saw {describe(seen)}, while the"
                    f" field holds {describe(texts[field])}"
                )
        return failures
    elif verb == "expectColour":
        failures = []
        for field, want in argument.items():
            seen = player.colour(field)
            if seen != want:
                failures.append(f"{at}{field} is drawn in #{seen}, expected #{want}")
        return failures
    return []


def coverage(rows, controls):
    """What the table leaves out of what a window has, so that a lost row shows: every verb,
    every key, typing into every field, every button."""
    verbs, keys, typed_into, clicked = set(), set(), set(), set()
    for _, steps in rows:
        focus = "txtVrefC"
        for verb, argument in steps:
            verbs.add(verb)
            if verb == "focus":
                focus = argument
            elif verb == "key":
                keys.add(argument)
            elif verb == "type":
                typed_into.add(focus)
            elif verb == "click":
                clicked.add(argument)
    missing = [f"the verb {v}" for v in VERBS if v not in verbs]
    missing += [f"the key {k}" for k in KEYS if k not in keys]
    for name, kind in controls.items():
        if kind == "field" and name not in typed_into:
            missing.append(f"typing into {name}")
        if kind == "button" and name not in clicked:
            missing.append(f"a click on {name}")
    return missing


def encode(text):
    """A text as the desktop players take it: its UTF-16 units, four hex digits each."""
    return text.encode("utf-16-be", "surrogatepass").hex()


def decode(digits):
    return bytes.fromhex(digits).decode("utf-16-be", "surrogatepass")


class ProcessPlayer:
    """A desktop front end's player program (player.h), spoken to through its stdin and stdout."""

    def __init__(self, command):
        self.process = subprocess.Popen(
            command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, encoding="utf-8"
        )
        self._controls = None

    def close(self):
        self.process.stdin.close()
        status = self.process.wait()
        if status:
            raise PlayerError(f"the player ended with exit status {status}")

    def request(self, *words):
        self.process.stdin.write(" ".join(words) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise PlayerError(f"the player ended without an answer to {words[0]}")
        answer = line.rstrip("\r\n").split(" ")
        if answer[0] != "ok":
            raise PlayerError(" ".join(answer[1:]) if answer[0] == "error" else line.strip())
        return answer[1:]

    def _named(self, words):
        return dict(word.split("=", 1) for word in words)

    def window(self, adapters=False):
        del adapters  # the desktop players reach every adapter
        self.request("window")

    def controls(self):
        if self._controls is None:
            self._controls = self._named(self.request("controls"))
        return self._controls

    def focus(self, name):
        self.request("focus", name)

    def type(self, character):
        self.request("type", f"{ord(character):x}")

    def press(self, key):
        self.request("press", key)

    def click(self, name):
        self.request("click", name)

    def set_clipboard(self, text):
        self.request("setClipboard", encode(text))

    def clipboard(self):
        return decode("".join(self.request("clipboard")))

    def texts(self):
        return {name: decode(text) for name, text in self._named(self.request("texts")).items()}

    def flags(self):
        return {name: decode(text) for name, text in self._named(self.request("flags")).items()}

    def focused(self):
        return "".join(self.request("focused"))

    def write(self, name, text):
        self.request("write", name, encode(text))

    def watch(self, name):
        self.request("watch", name)

    def changes(self, name):
        count, *seen = self.request("changes", name)
        return int(count), decode("".join(seen))

    def colour(self, name):
        return "".join(self.request("colour", name))


def keys_header():
    """keys.h: the key names as the desktop players' drivers take them."""
    identifier = {key: key.replace("+", "") for key in KEYS}
    lines = [
        "// Made by frontends/contract/table.py from its list of keys.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstdint>",
        "#include <string_view>",
        "#include <utility>",
        "",
        "namespace contract {",
        "",
        "enum class Key : std::uint8_t {",
        *(f"    {identifier[key]}," for key in KEYS),
        "};",
        "",
        "inline constexpr std::array<std::pair<std::string_view, Key>, "
        f"{len(KEYS)}> kKeyNames {{ {{",
        *(f'    {{ "{key}", Key::{identifier[key]} }},' for key in KEYS),
        "} };",
        "",
        "} // namespace contract",
        "",
    ]
    return "\n".join(lines)


def main(arguments):
    if arguments[:1] == ["--keys-header"] and len(arguments) == 2:
        text = keys_header()
        try:
            with open(arguments[1], encoding="utf-8") as old:
                if old.read() == text:
                    return 0
        except FileNotFoundError:
            pass
        with open(arguments[1], "w", encoding="utf-8") as out:
            out.write(text)
        return 0
    if "--" not in arguments:
        sys.exit(__doc__)
    split = arguments.index("--")
    options, command = arguments[:split], arguments[split + 1 :]
    pattern = None
    if options[1:2] == ["-R"] and len(options) == 3:
        pattern = re.compile(options[2])
    elif len(options) != 1 or not command:
        sys.exit(__doc__)
    with open(options[0], encoding="utf-8") as table:
        rows = read_table(table.read())
    player = ProcessPlayer(command)
    failed = []
    if pattern is None:
        missing = coverage(rows, player.controls())
        if missing:
            failed.append("the table's coverage")
            print("FAIL the table leaves out: " + ", ".join(missing))
    for number, (name, steps) in enumerate(rows, 1):
        if pattern and not pattern.search(name):
            continue
        try:
            player.window()
            failures = run_row(steps, player)
        except PlayerError as error:
            failures = [f"the player: {error}"]
        if failures:
            failed.append(f"row {number}")
        print(("FAIL" if failures else "ok") + f" row {number}: {name}", flush=True)
        for failure in failures:
            print(f"    {failure}", flush=True)
    try:
        player.close()
    except PlayerError as error:
        failed.append("the player's end")
        print(f"FAIL the player's end: {error}")
    print(f"{len(failed)} failed: {', '.join(failed)}" if failed else "every row holds")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
