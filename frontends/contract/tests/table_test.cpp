// SPDX-License-Identifier: MIT
#include "calc/tests/fake_form.h"
#include "frontends/contract/behaviour.h"
#include "layout/layout.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>

namespace {

using contract::Driver;
using contract::readTable;
using contract::Row;
using contract::Step;
using contract::TableError;
using Verb = Step::Verb;

// Reads one row of steps written as JSON.
Row row(const std::string &steps)
{
    // The steps are spliced in as raw JSON text under a row named "r", so a malformed step list
    // makes readTable throw and the calling test fails.
    std::vector<Row> rows = readTable(R"({"rows": [{"name": "r", "steps": )" + steps + "}]}");
    // at throws when no row came back, so a test never goes on with a missing row.
    return std::move(rows.at(0));
}

// One step for each of the eight verbs. Between them the texts take each form: a plain string, a
// repeat object, and a list whose parts are joined and may themselves be repeats.
TEST(Table, readsEveryVerbAndEveryFormOfText)
{
    const Row read = row(R"([
        ["focus", "txtR1C"],
        ["type", "1,5"],
        ["key", "Ctrl+A"],
        ["clipboard", {"repeat": "ab", "times": 3}],
        ["click", "btCC"],
        ["expect", {"txtR1C": "", "txtILC": {"oneOf": ["x", ["y", {"repeat": "z", "times": 2}]]}}],
        ["expectFocus", "btCC"],
        ["expectClipboard", ["\u00b5", {"repeat": "7", "times": 0}, "\ud83d\ude00"]]
    ])");
    // Fatal, because the checks below index s[0] to s[7] and would read past the end of a shorter
    // list.
    ASSERT_EQ(read.steps.size(), 8u);
    const std::vector<Step> &s = read.steps;
    EXPECT_EQ(s[0].verb, Verb::Focus);
    EXPECT_EQ(s[0].control, "txtR1C");
    EXPECT_EQ(s[1].verb, Verb::Type);
    EXPECT_EQ(s[1].text, u"1,5");
    EXPECT_EQ(s[2].verb, Verb::Key);
    // A key step keeps the key's name in control, the same member that holds a control's name for
    // focus and click; text is for typing and the clipboard.
    EXPECT_EQ(s[2].control, "Ctrl+A");
    EXPECT_EQ(s[3].verb, Verb::Clipboard);
    EXPECT_EQ(s[3].text, u"ababab");
    EXPECT_EQ(s[4].verb, Verb::Click);
    EXPECT_EQ(s[5].verb, Verb::Expect);
    ASSERT_EQ(s[5].expected.size(), 2u);
    EXPECT_EQ(s[5].expected[0].field, "txtR1C");
    // A plain text is read as a list of one accepted text. The empty text counts as a real
    // expectation: the field must be empty.
    EXPECT_EQ(s[5].expected[0].accepted, std::vector<std::u16string> { u"" });
    EXPECT_EQ(s[5].expected[1].field, "txtILC");
    // Inside oneOf each entry is one alternative, and a nested list is joined into a single text:
    // "y" followed by "z" twice gives "yzz", not two further alternatives.
    EXPECT_EQ(s[5].expected[1].accepted, (std::vector<std::u16string> { u"x", u"yzz" }));
    EXPECT_EQ(s[6].verb, Verb::ExpectFocus);
    EXPECT_EQ(s[7].verb, Verb::ExpectClipboard);
    // Zero repeats are allowed and add nothing, so no 7 appears. The two surrogate escapes stay
    // together as one character of two UTF-16 units.
    EXPECT_EQ(s[7].text, u"\u00b5\U0001F600");
}

// The reader is strict: members that are unknown, absent or of the wrong type are errors, as are
// empty or repeated row names, unknown verbs, a wrong number of arguments and empty expectations.
TEST(Table, rejectsWhatIsNotTheFormat)
{
    // The repeat entries pin down times: it must be present and a whole number from 0, written
    // without fraction or exponent, so 1e3 fails although it equals 1000. The size is bounded too:
    // "77" repeated 9999999 times would make 19999998 units and is refused.
    const std::string rows[] = {
        "[]",
        R"({"rows": {}})",
        R"({"rows": [], "comment": ""})",
        R"({"rows": [{"name": "a"}]})",
        R"({"rows": [{"name": "", "steps": []}]})",
        R"({"rows": [{"name": 1, "steps": []}]})",
        R"({"rows": [{"name": "a", "steps": []}, {"name": "a", "steps": []}]})",
        R"({"rows": [{"name": "a", "steps": [[]]}]})",
        R"({"rows": [{"name": "a", "steps": [["press", "Tab"]]}]})",
        R"({"rows": [{"name": "a", "steps": [["key"]]}]})",
        R"({"rows": [{"name": "a", "steps": [["key", "Tab", "Tab"]]}]})",
        R"({"rows": [{"name": "a", "steps": [["focus", 1]]}]})",
        R"({"rows": [{"name": "a", "steps": [["type", 5]]}]})",
        R"({"rows": [{"name": "a", "steps": [["type", {"repeat": "7"}]]}]})",
        R"({"rows": [{"name": "a", "steps": [["type", {"repeat": "7", "times": -1}]]}]})",
        R"({"rows": [{"name": "a", "steps": [["type", {"repeat": "7", "times": 1.5}]]}]})",
        R"({"rows": [{"name": "a", "steps": [["type", {"repeat": "7", "times": 1e3}]]}]})",
        R"({"rows": [{"name": "a", "steps": [["type", {"repeat": 7, "times": 2}]]}]})",
        R"({"rows": [{"name": "a", "steps": [["type", {"repeat": "77", "times": 9999999}]]}]})",
        R"({"rows": [{"name": "a", "steps": [["expect", {}]]}]})",
        R"({"rows": [{"name": "a", "steps": [["expect", {"txtR1": {"oneOf": []}}]]}]})",
        R"({"rows": [{"name": "a", "steps": [["expect", {"txtR1": {"oneOf": ["1"], "x": 1}}]]}]})",
        R"({"rows": [{"name": "a", "steps": [["expect", ["txtR1", "1"]]]}]})",
    };
    // The trace names the offending text, and the check is not fatal, so one text that is wrongly
    // accepted does not hide the others.
    for (const std::string &text : rows) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)readTable(text), TableError);
    }
}

// Rows, steps, lines and columns count from 1. Column 52 is the opening bracket of the "press"
// step, and the twelve spaces of indentation inside the raw string count towards it, so indenting
// that line differently changes the expected message.
TEST(Table, errorsNameTheRowAndStep)
{
    // Written out instead of using EXPECT_THROW because the message itself is compared.
    try {
        (void)readTable(R"({"rows": [{"name": "a", "steps": []},
            {"name": "b", "steps": [["type", "1"], ["press", "Tab"]]}]})");
        FAIL() << "read";
    } catch (const TableError &error) {
        EXPECT_EQ(std::string(error.what()),
            "row 2 \"b\", step 2 (line 2, column 52): unknown verb \"press\"");
    }
}

// A window of fake fields: typing goes to the end of the focused field.
class FakeDriver final : public Driver
{
public:
    // Public, so that a test can set a field or flag before the row runs and read it afterwards.
    fake::Form form;
    std::vector<std::string> pressed;
    // Every character handed to type, including those that never reach a field.
    std::vector<char32_t> typed;

    calc::TextField &field(std::string_view name) override { return form.field(name); }
    calc::FlagLabel &flag(std::string_view name) override { return form.flag(name); }
    // Takes any name unchecked, so refusing an unknown control is left to the runner.
    void focus(std::string_view name) override { m_focus = name; }
    std::string focused() override { return m_focus; }
    void type(char32_t character) override
    {
        // Recorded before the range check, so typesCodePoints also sees characters that the form
        // is not given.
        typed.push_back(character);
        // A field takes single UTF-16 units here. A character from U+10000 up needs two and is
        // only recorded, while a lone surrogate such as 0xd800 fits in one and is passed on.
        if (character < 0x10000)
            form.field(m_focus).type(std::u16string(1, static_cast<char16_t>(character)));
    }
    // Keys are only logged, translated back to their table names. Nothing moves the focus or edits
    // a text, so a row run against this driver cannot rely on the effect of Tab.
    void press(Key key) override
    {
        for (const auto &[name, k] : contract::kKeyNames)
            if (k == key)
                pressed.emplace_back(name);
    }
    // Every name but "btC" acts as "btCC", so this too counts on the runner to refuse other names
    // first.
    void click(std::string_view button) override
    {
        if (button == "btC")
            form.voltage.btC_Click();
        else
            form.current.btCC_Click();
    }
    void setClipboard(std::u16string_view text) override { m_clipboard = text; }
    std::u16string clipboard() override { return m_clipboard; }
    std::uint32_t fieldColour(std::string_view) override { return 0xffffff; }

private:
    // The field that has the focus before any step runs; the first step of
    // aRowThatHoldsHasNoFailures expects it.
    std::string m_focus = "txtVrefC";
    std::u16string m_clipboard;
};

// Covers the passing side of each verb. Tab and Shift+Tab leave the focus in txtR1C because the
// fake only logs them, and clicking btCC does not move it either.
TEST(Runner, aRowThatHoldsHasNoFailures)
{
    FakeDriver driver;
    const Row read = row(R"([
        ["expectFocus", "txtVrefC"],
        ["focus", "txtR1C"], ["type", "5"], ["key", "Tab"], ["key", "Shift+Tab"],
        ["expect", {"txtR1C": "5", "txtILC": "0,250", "txtPvC": {"oneOf": ["x", ""]}}],
        ["clipboard", "\u00b5"], ["expectClipboard", "\u00b5"],
        ["click", "btCC"], ["expect", {"txtR1C": "", "txtVrefC": "1,25"}],
        ["expectFocus", "txtR1C"]
    ])");
    // runRow returns one text per failure, so an empty list means that the row holds.
    EXPECT_EQ(contract::runRow(read, driver), std::vector<std::string> {});
    EXPECT_EQ(driver.pressed, (std::vector<std::string> { "Tab", "Shift+Tab" }));
}

// A failed expectation does not stop the row: steps 3 to 6 each report their own failure. Step 3
// checks two fields but reports only txtILC, since txtR1C does show "5".
TEST(Runner, reportsEveryFailedExpectationWithItsStep)
{
    FakeDriver driver;
    const Row read = row(R"([
        ["focus", "txtR1C"], ["type", "5"],
        ["expect", {"txtR1C": "5", "txtILC": "0,25"}],
        ["expectFocus", "txtILC"],
        ["expect", {"txtPvC": {"oneOf": ["1", "\u00b5\""]}}],
        ["expectClipboard", {"repeat": "7", "times": 100}]
    ])");
    const std::vector<std::string> failures = contract::runRow(read, driver);
    // Contents are compared as text, not as numbers, so "0,250" does not satisfy "0,25". The
    // hundred sevens are cut to 40 with the full length added, and an empty clipboard already
    // differs at unit 0.
    EXPECT_EQ(failures,
        (std::vector<std::string> {
            R"(step 3 (expect): txtILC shows "0,250", expected "0,25")",
            "step 4 (expectFocus): the focus is in txtR1C, expected txtILC",
            R"(step 5 (expect): txtPvC shows "", expected one of "1", "\u00b5\"")",
            "step 6 (expectClipboard): the clipboard holds \"\", expected "
            "\"7777777777777777777777777777777777777777\"... (100 units) (they differ from unit 0 "
            "on)",
        }));
}

// Unlike a failed expectation, a step that cannot be carried out ends the row, because the steps
// after it would act on the wrong state.
TEST(Runner, anUnknownKeyOrControlEndsTheRow)
{
    // The first step of each row is the bad one, and the rest would put "5" into txtR1C. Key names
    // are case-sensitive: "ctrl+a" is as unknown as "F13".
    const char *rows[] = {
        R"([["key", "F13"], ["focus", "txtR1C"], ["type", "5"]])",
        R"([["key", "ctrl+a"], ["focus", "txtR1C"], ["type", "5"]])",
        R"([["focus", "Label3"], ["focus", "txtR1C"], ["type", "5"]])",
        R"([["click", "txtR1"], ["focus", "txtR1C"], ["type", "5"]])",
        R"([["expect", {"btC": ""}], ["focus", "txtR1C"], ["type", "5"]])",
    };
    for (const char *steps : rows) {
        SCOPED_TRACE(steps);
        // A new driver for each row, so that text left by one cannot affect the check of the next.
        FakeDriver driver;
        const std::vector<std::string> failures = contract::runRow(row(steps), driver);
        // Fatal, because the next line reads failures[0].
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].substr(0, 7), "step 1 ");
        EXPECT_EQ(driver.form.txtR1C.text(), u"") << "a step after it ran";
    }
}

// The check runs even for a row without steps, so a flag that is already set before the row is
// reported as well.
TEST(Runner, flagsMustBeAtRestAfterTheRow)
{
    FakeDriver driver;
    driver.form.bolIc.setCaption(u"1");
    EXPECT_EQ(contract::runRow(row("[]"), driver),
        std::vector<std::string> { R"(after the last step: the flag bolIc holds "1", not "0")" });
}

TEST(Runner, typesCodePoints)
{
    // A surrogate pair is one keystroke, a lone surrogate one of its own.
    FakeDriver driver;
    (void)contract::runRow(
        row(R"([["focus", "txtR1C"], ["type", "a\ud83d\ude00\ud800b"]])"), driver);
    EXPECT_EQ(driver.typed, (std::vector<char32_t> { U'a', U'\U0001F600', 0xd800, U'b' }));
}

TEST(Runner, describesTexts)
{
    using contract::describe;
    EXPECT_EQ(describe(u""), R"("")");
    EXPECT_EQ(describe(u"a\"\\\n\u00b5"), R"("a\"\\\u000a\u00b5")");
    EXPECT_EQ(describe(std::u16string(41, u'7')), "\"" + std::string(40, '7') + "\"... (41 units)");
}

// The table as it is built in.
const std::vector<Row> &table()
{
    const contract::Table &built = contract::behaviourTable();
    // Not fatal, since the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(built.error, "");
    return built.rows;
}

TEST(BuiltInTable, readsAndIsTheFileAsItIs)
{
    // An empty table would let the loop in namesOnlyControlsAndKeysThatExist pass without checking
    // anything.
    EXPECT_FALSE(table().empty());
#ifdef BEHAVIOUR_JSON
    // Binary mode keeps line endings untranslated, as the comparison is byte for byte.
    std::ifstream file(BEHAVIOUR_JSON, std::ios::binary);
    ASSERT_TRUE(file) << BEHAVIOUR_JSON;
    const std::string text(
        (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole texts.
    EXPECT_TRUE(text == contract::builtInTable()) << "the build did not take the file as it is";
#endif
}

// An unknown name gives a null control and counts as no field, so callers can pass any text.
bool isField(std::string_view name)
{
    const layout::Control *control = layout::find(name);
    return control
        && (control->kind == layout::Kind::InputField
            || control->kind == layout::Kind::ResultField);
}

// Catches a misspelt name in the table without running the row. Focus steps must name a member of
// the focus order, and expectations must name a field, not a button, label or flag.
TEST(BuiltInTable, namesOnlyControlsAndKeysThatExist)
{
    const auto &order = layout::kFocusOrder;
    for (const Row &r : table()) {
        for (const Step &step : r.steps) {
            SCOPED_TRACE(r.name + ": " + step.control);
            switch (step.verb) {
            case Verb::Focus:
            case Verb::ExpectFocus:
                EXPECT_NE(std::find(order.begin(), order.end(), step.control), order.end());
                break;
            case Verb::Click:
                EXPECT_TRUE(step.control == "btC" || step.control == "btCC");
                break;
            case Verb::Key:
                EXPECT_TRUE(contract::keyNamed(step.control).has_value());
                break;
            case Verb::Expect:
                for (const Step::Expected &expected : step.expected)
                    EXPECT_TRUE(isField(expected.field)) << expected.field;
                break;
            // Typing and clipboard steps carry only text, so they have no name to check.
            default:
                break;
            }
        }
    }
}

// What the table covers, so that a lost row shows: every key, every verb, typing into every input
// field, both buttons.
TEST(BuiltInTable, pressesEveryKeyAndTypesIntoEveryField)
{
    std::set<std::string> keys, typedInto, clicked;
    std::set<Verb> verbs;
    for (const Row &r : table()) {
        // Follows the focus through the focus steps alone. Text typed after a Tab step is still
        // counted for the field that was focused by name before it.
        std::string focus = "txtVrefC";
        for (const Step &step : r.steps) {
            verbs.insert(step.verb);
            if (step.verb == Verb::Focus)
                focus = step.control;
            else if (step.verb == Verb::Key)
                keys.insert(step.control);
            else if (step.verb == Verb::Type)
                typedInto.insert(focus);
            else if (step.verb == Verb::Click)
                clicked.insert(step.control);
        }
    }
    for (const auto &[name, key] : contract::kKeyNames)
        EXPECT_TRUE(keys.count(std::string(name))) << name;
    for (const layout::Control &control : layout::kControls) {
        // isField also accepts result fields, so the table must try typing into those as well.
        if (isField(control.name)) {
            EXPECT_TRUE(typedInto.count(std::string(control.name))) << control.name;
        }
    }
    EXPECT_EQ(clicked, (std::set<std::string> { "btC", "btCC" }));
    // One for each verb that readsEveryVerbAndEveryFormOfText lists; a new verb needs this number
    // raised and a row that uses it.
    EXPECT_EQ(verbs.size(), 8u);
}

} // namespace
