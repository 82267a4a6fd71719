#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The table's reader and runner on a fake window, and the table itself read as it is.

usage: table_test.py TABLE   (behaviour.json)
"""

import json
import sys
import unittest

import table
from table import TableError, read_table, run_row

START = {"txtR1C": "", "txtILC": "", "txtPvC": "", "txtVrefC": "1,25"}


def rows(steps, start=None):
    """The rows of a table of one row of these steps, written as JSON."""
    source = {"start": START if start is None else start, "rows": [{"name": "r", "steps": steps}]}
    return read_table(json.dumps(source))


def steps(text):
    """The steps of a row written as JSON text (for escapes JSON has and Python has not)."""
    return read_table('{"start": {}, "rows": [{"name": "r", "steps": ' + text + "}]}")[0][1]


class FakePlayer:
    """A window of four fields, a button that empties them and one flag: typing goes to the end
    of the focused field, and a watched field counts what changes its text."""

    def __init__(self):
        self.fields = dict(START)
        self.flag = "0"
        self.focus_in = "txtVrefC"
        self.clipboard_text = ""
        self.typed, self.pressed = [], []
        self.watched = {}

    def controls(self):
        return {**{f: "field" for f in self.fields}, "btCC": "button", "bolIc": "flag"}

    def _set(self, name, text):
        self.fields[name] = text
        if name in self.watched:
            count, _ = self.watched[name]
            self.watched[name] = (count + 1, text)

    def focus(self, name):
        self.focus_in = name

    def type(self, character):
        self.typed.append(character)
        self._set(self.focus_in, self.fields[self.focus_in] + character)

    def press(self, key):
        self.pressed.append(key)

    def click(self, name):
        for field in self.fields:
            self._set(field, START[field])

    def set_clipboard(self, text):
        self.clipboard_text = text

    def clipboard(self):
        return self.clipboard_text

    def texts(self):
        return dict(self.fields)

    def flags(self):
        return {"bolIc": self.flag}

    def focused(self):
        return self.focus_in

    def write(self, name, text):
        self._set(name, text)

    def watch(self, name):
        self.watched[name] = (0, "")

    def changes(self, name):
        count, seen = self.watched[name]
        self.watched[name] = (0, seen)
        return count, seen

    def colour(self, name):
        return "ffffff"


class Reader(unittest.TestCase):
    def test_reads_every_verb_and_every_form_of_text(self):
        read = steps(
            """[
            ["focus", "txtR1C"],
            ["type", "1,5"],
            ["key", "Ctrl+A"],
            ["clipboard", {"repeat": "ab", "times": 3}],
            ["click", "btCC"],
            ["write", {"txtILC": ["x", "y"]}],
            ["watch", "txtILC"],
            ["expect", {"txtR1C": "",
                "txtILC": {"oneOf": ["x", ["y", {"repeat": "z", "times": 2}]]}}],
            ["expectAll", {}],
            ["expectStart", {}],
            ["expectFocus", "btCC"],
            ["expectClipboard", ["\\u00b5", {"repeat": "7", "times": 0}, "\\ud83d", "\\ude00"]],
            ["expectChanges", {"txtILC": 1, "txtR1C": {"atLeast": 2}}],
            ["expectColour", {"txtR1C": "#ffffff"}]
        ]"""
        )
        self.assertEqual([verb for verb, _ in read], list(table.VERBS))
        self.assertEqual(read[3][1], "ababab")
        self.assertEqual(read[5][1], {"txtILC": "xy"})
        self.assertEqual(read[7][1], {"txtR1C": [""], "txtILC": ["x", "yzz"]})
        self.assertEqual(read[11][1], "\u00b5\U0001f600", "a pair split across parts joins")
        self.assertEqual(read[12][1], {"txtILC": 1, "txtR1C": {"atLeast": 2}})
        self.assertEqual(read[13][1], {"txtR1C": "ffffff"})

    def test_expect_all_and_start_give_every_field_not_named_a_text(self):
        at_start = {f: [t] for f, t in START.items()}
        [(_, read)] = rows(
            [
                ["expectAll", {}],
                ["expect", {"txtR1C": "5"}],
                ["expectAll", {"txtILC": {"oneOf": ["1", "2"]}}],
                ["expectAll", {}],
                ["expectStart", {"txtPvC": "7"}],
                ["expectAll", {}],
            ]
        )
        self.assertEqual(read[0][1], at_start)
        self.assertEqual(read[2][1], {**at_start, "txtR1C": ["5"], "txtILC": ["1", "2"]})
        self.assertEqual(read[3][1], read[2][1], "as the row last expected them")
        self.assertEqual(read[4][1], {**at_start, "txtPvC": ["7"]})
        self.assertEqual(read[5][1], read[4][1])

    def test_rejects_what_is_not_the_format(self):
        for source in [
            "[]",
            "{",
            '{"rows": []}',
            '{"start": {}, "rows": {}}',
            '{"start": {}, "rows": [], "comment": ""}',
            '{"start": {"txtR1": 1}, "rows": []}',
            '{"start": {}, "rows": [{"name": "a"}]}',
            '{"start": {}, "rows": [{"name": "", "steps": []}]}',
            '{"start": {}, "rows": [{"name": 1, "steps": []}]}',
            '{"start": {}, "rows": [{"name": "a", "steps": []}, {"name": "a", "steps": []}]}',
        ]:
            with self.subTest(source), self.assertRaises(TableError):
                read_table(source)
        for step in [
            [],
            ["press", "Tab"],
            ["key"],
            ["key", "Tab", "Tab"],
            ["focus", 1],
            ["type", 5],
            ["type", {"repeat": "7"}],
            ["type", {"repeat": "7", "times": -1}],
            ["type", {"repeat": "7", "times": 1.5}],
            ["type", {"repeat": "7", "times": True}],
            ["type", {"repeat": 7, "times": 2}],
            ["type", {"repeat": "77", "times": 9999999}],
            ["expect", {}],
            ["expect", {"txtR1": {"oneOf": []}}],
            ["expect", {"txtR1": {"oneOf": ["1"], "x": 1}}],
            ["expect", ["txtR1", "1"]],
            ["write", {}],
            ["write", {"txtR1": 5}],
            ["expectChanges", {"txtR1": -1}],
            ["expectChanges", {"txtR1": {"atLeast": 0}}],
            ["expectChanges", {"txtR1": "1"}],
            ["expectColour", {"txtR1": "white"}],
            ["expectColour", {"txtR1": "#FFFFFF"}],
        ]:
            with self.subTest(step), self.assertRaises(TableError):
                rows([step])

    def test_errors_name_the_row_and_step(self):
        source = {
            "start": {},
            "rows": [
                {"name": "a", "steps": []},
                {"name": "b", "steps": [["type", "1"], ["press", "Tab"]]},
            ],
        }
        with self.assertRaisesRegex(TableError, '^row 2 "b", step 2: unknown verb "press"$'):
            read_table(json.dumps(source))


class Runner(unittest.TestCase):
    def run_on_fake(self, row_steps, player=None):
        player = player or FakePlayer()
        [(_, read)] = rows(row_steps)
        return run_row(read, player), player

    def test_a_row_that_holds_has_no_failures(self):
        failures, player = self.run_on_fake(
            [
                ["expectFocus", "txtVrefC"],
                ["focus", "txtR1C"], ["type", "5"], ["key", "Tab"], ["key", "Shift+Tab"],
                ["expect", {"txtR1C": "5", "txtPvC": {"oneOf": ["x", ""]}}],
                ["expectAll", {"txtR1C": "5"}],
                ["clipboard", "\u00b5"], ["expectClipboard", "\u00b5"],
                ["watch", "txtILC"], ["write", {"txtILC": "7"}], ["write", {"txtILC": "8"}],
                ["expectChanges", {"txtILC": 2}], ["expectChanges", {"txtILC": 0}],
                ["click", "btCC"], ["expectStart", {}],
                ["expectChanges", {"txtILC": {"atLeast": 1}}],
                ["expectColour", {"txtPvC": "#ffffff"}],
                ["expectFocus", "txtR1C"],
            ]
        )  # fmt: skip
        self.assertEqual(failures, [])
        self.assertEqual(player.pressed, ["Tab", "Shift+Tab"])

    def test_reports_every_failed_expectation_with_its_step(self):
        player = FakePlayer()
        player.colour = lambda name: "f0f0f0"
        failures, _ = self.run_on_fake(
            [
                ["focus", "txtR1C"], ["type", "5"],
                ["expect", {"txtR1C": "5", "txtILC": "0,25"}],
                ["expectFocus", "txtILC"],
                ["expect", {"txtPvC": {"oneOf": ["1", "\u00b5\""]}}],
                ["expectClipboard", {"repeat": "7", "times": 100}],
                ["expectStart", {"txtILC": "x"}],
                ["watch", "txtR1C"], ["type", "6"],
                ["expectChanges", {"txtR1C": 2}],
                ["expectChanges", {"txtR1C": {"atLeast": 1}}],
                ["expectColour", {"txtR1C": "#ffffff"}],
            ],
            player,
        )  # fmt: skip
        self.assertEqual(
            failures,
            [
                'step 3 (expect): txtILC shows "", expected "0,25"',
                "step 4 (expectFocus): the focus is in txtR1C, expected txtILC",
                'step 5 (expect): txtPvC shows "", expected one of "1", "\\u00b5\\""',
                'step 6 (expectClipboard): the clipboard holds "", expected '
                '"7777777777777777777777777777777777777777"... (100 units) (they differ from unit'
                " 0 on)",
                'step 7 (expectStart): txtR1C shows "5", expected ""',
                'step 7 (expectStart): txtILC shows "", expected "x"',
                "step 10 (expectChanges): txtR1C raised its change 1 times, expected 2",
                "step 11 (expectChanges): txtR1C raised its change 0 times, expected at least 1",
                "step 12 (expectColour): txtR1C is drawn in #f0f0f0, expected #ffffff",
            ],
        )

    def test_a_handler_that_saw_another_text_fails(self):
        player = FakePlayer()
        player.changes = lambda name: (1, "old")
        failures, _ = self.run_on_fake(
            [["watch", "txtR1C"], ["expectChanges", {"txtR1C": 1}]], player
        )
        self.assertEqual(
            failures,
            [
                'step 2 (expectChanges): the change handler of txtR1C last saw "old", while the'
                ' field holds ""'
            ],
        )

    def test_an_unknown_name_or_a_refusal_ends_the_row(self):
        def refuse(key):
            raise table.PlayerError("no such key")

        for step, failure in [
            (["key", "F13"], 'step 1 (key): unknown key "F13"'),
            (["key", "ctrl+a"], 'step 1 (key): unknown key "ctrl+a"'),
            (["focus", "Label3"], 'step 1 (focus): no control "Label3" takes the focus'),
            (["expectFocus", "bolIc"], 'step 1 (expectFocus): no control "bolIc" takes the focus'),
            (["click", "txtR1C"], 'step 1 (click): no button "txtR1C"'),
            (["expect", {"btCC": ""}], 'step 1 (expect): no field "btCC"'),
            (["write", {"bolIc": ""}], 'step 1 (write): no field "bolIc"'),
            (["watch", "btCC"], 'step 1 (watch): no field "btCC"'),
            (["expectChanges", {"txtR1C": 0}], 'step 1 (expectChanges): the field "txtR1C" is'
                " not watched"),
            (["key", "Tab"], "step 1 (key): the player refused: no such key"),
        ]:  # fmt: skip
            with self.subTest(step):
                player = FakePlayer()
                player.press = refuse
                failures, _ = self.run_on_fake([step, ["focus", "txtR1C"], ["type", "5"]], player)
                self.assertEqual(failures, [failure])
                self.assertEqual(player.fields["txtR1C"], "", "a step after it ran")

    def test_expect_all_needs_a_start_text_for_every_field(self):
        [(_, read)] = rows([["expectAll", {}]], start={"txtR1C": ""})
        self.assertEqual(
            run_row(read, FakePlayer()),
            ['step 1 (expectAll): no start text for the field "txtILC"'],
        )

    def test_flags_must_be_at_rest_after_the_row(self):
        player = FakePlayer()
        player.flag = "1"
        self.assertEqual(
            self.run_on_fake([], player)[0],
            ['after the last step: the flag bolIc holds "1", not "0"'],
        )

    def test_types_code_points(self):
        # A surrogate pair is one keystroke, a lone surrogate one of its own.
        player = FakePlayer()
        run_row(steps('[["focus", "txtR1C"], ["type", "a\\ud83d\\ude00\\ud800b"]]'), player)
        self.assertEqual(player.typed, ["a", "\U0001f600", "\ud800", "b"])

    def test_describes_texts(self):
        describe = table.describe
        self.assertEqual(describe(""), '""')
        self.assertEqual(
            describe('a"\\\n\u00b5\U0001f600'), '"a\\"\\\\\\u000a\\u00b5\\ud83d\\ude00"'
        )
        self.assertEqual(describe("7" * 41), '"' + "7" * 40 + '"... (41 units)')

    def test_the_players_texts_pass_whole(self):
        for text in ["", "1,25", "\n\u00b5\U0001f600\ud800"]:
            self.assertEqual(table.decode(table.encode(text)), text)


class TheTable(unittest.TestCase):
    """behaviour.json as it is: it reads, and a lost row shows."""

    def test_it_reads_and_covers_every_verb_key_field_and_button(self):
        with open(TABLE, encoding="utf-8") as source:
            read = read_table(source.read())
        self.assertTrue(read)
        with open(TABLE, encoding="utf-8") as source:
            start = json.load(source)["start"]
        controls = {**{f: "field" for f in start}, "btC": "button", "btCC": "button"}
        self.assertEqual(table.coverage(read, controls), [])


TABLE = None

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    TABLE = sys.argv.pop(1)
    unittest.main()
