// SPDX-License-Identifier: MIT
#include "frontends/contract/behaviour.h"

#include "frontends/contract/json.h"
#include "layout/layout.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <set>

namespace contract {

namespace {

using json::Value;

// The longest text a table may spell, in UTF-16 units.
constexpr std::size_t kMaxText = std::size_t(1) << 24;

// Ties a verb's spelling in the table to its enumerator; readStep searches by name, verbName by
// enumerator.
struct Verb
{
    std::string_view name;
    Step::Verb verb;
};
// A new verb needs an entry here, with the array size raised, and a case in the switches of both
// readStep and runRow.
constexpr std::array<Verb, 8> kVerbs { {
    { "focus", Step::Verb::Focus },
    { "type", Step::Verb::Type },
    { "key", Step::Verb::Key },
    { "clipboard", Step::Verb::Clipboard },
    { "click", Step::Verb::Click },
    { "expect", Step::Verb::Expect },
    { "expectFocus", Step::Verb::ExpectFocus },
    { "expectClipboard", Step::Verb::ExpectClipboard },
} };

// The "?" is reached only by an enumerator that has no entry in kVerbs.
std::string_view verbName(Step::Verb verb)
{
    for (const Verb &v : kVerbs)
        if (v.verb == verb)
            return v.name;
    return "?";
}

// Where a row or step stands, for messages.
class Place
{
public:
    explicit Place(std::string what)
        : m_what(std::move(what))
    { }
    // Does not return, so code after a failed check may rely on what was checked. The message
    // reads like: row 2 "name", step 3 (place in the text): reason.
    [[noreturn]] void fail(const Value &at, const std::string &why) const
    {
        throw TableError(m_what + " (" + at.where() + "): " + why);
    }
    // The arguments are evaluated before the call even when the condition holds, so they must be
    // valid to compute in both cases.
    void require(bool condition, const Value &at, const std::string &why) const
    {
        if (!condition)
            fail(at, why);
    }
    // The object's members must be exactly these.
    void requireMembers(const Value &object, std::initializer_list<std::string_view> names) const
    {
        // Unknown members are refused first, then missing ones. Once this returns, callers can
        // dereference member() for each listed name without a null check.
        require(object.isObject(), object, "not an object");
        for (const std::string &key : object.keys())
            require(std::find(names.begin(), names.end(), key) != names.end(), object,
                "unknown member \"" + key + "\"");
        for (const std::string_view name : names)
            require(object.member(name) != nullptr, object,
                "member \"" + std::string(name) + "\" missing");
    }

private:
    std::string m_what;
};

// Works on the literal as written, not on a double, so 2.0, 1e3 and -1 are refused although some
// of them are whole numbers.
std::size_t wholeNumber(const Place &place, const Value &value)
{
    const std::string &literal = value.number();
    // Nine digits give at most 999999999, which fits even a 32-bit size_t, so the loop below
    // cannot overflow.
    place.require(value.kind() == Value::Kind::Number && !literal.empty() && literal.size() <= 9
            && std::all_of(
                literal.begin(), literal.end(), [](char c) { return c >= '0' && c <= '9'; }),
        value, "\"times\" must be a whole number below 10^9");
    std::size_t n = 0;
    for (const char c : literal)
        n = n * 10 + static_cast<std::size_t>(c - '0');
    return n;
}

// TEXT: a string, {"repeat": STRING, "times": N}, or an array of TEXTs, concatenated.
void appendText(const Place &place, const Value &value, std::u16string &out)
{
    // The recursion appends to one shared out, in order: ["ab", {"repeat": "c", "times": 3}] gives
    // "abccc".
    if (value.isString()) {
        out += value.string();
    } else if (value.isArray()) {
        for (const Value &part : value.items())
            appendText(place, part, out);
    } else if (value.isObject()) {
        place.requireMembers(value, { "repeat", "times" });
        const Value &unit = *value.member("repeat");
        place.require(unit.isString(), unit, "\"repeat\" must be a string");
        const std::size_t times = wholeNumber(place, *value.member("times"));
        // Dividing the limit avoids a product that could overflow, and testing for an empty unit
        // first avoids a division by zero. A unit of 2 may repeat 8388608 times, as 16777216 / 2.
        place.require(unit.string().empty() || times <= kMaxText / unit.string().size(), value,
            "the text is too long");
        out.reserve(out.size() + unit.string().size() * times);
        for (std::size_t i = 0; i < times; ++i)
            out += unit.string();
    } else {
        place.fail(value, "not a text: a string, an array or {\"repeat\", \"times\"}");
    }
    // The check above bounds one repeat alone, while the parts of an array add up. As out is
    // shared, this runs after each part on everything gathered so far.
    place.require(out.size() <= kMaxText, value, "the text is too long");
}

// Starts from an empty text, so kMaxText applies to each text of a step separately.
std::u16string readText(const Place &place, const Value &value)
{
    std::u16string text;
    appendText(place, value, text);
    return text;
}

// Converts to UTF-8, the encoding in which names are compared later. An empty name passes here;
// readTable refuses it for rows itself.
std::string readName(const Place &place, const Value &value)
{
    place.require(value.isString(), value, "a name must be a string");
    return json::toUtf8(value.string());
}

// Turns ["type", "1,5"] into a Step with Verb::Type and the text "1,5". Whether a control or key
// of that name exists is left to runRow.
Step readStep(const Place &place, const Value &value)
{
    // The order matters: items() is looked at only for an array, and front() only once the array
    // is known not to be empty.
    place.require(value.isArray() && !value.items().empty() && value.items().front().isString(),
        value, "a step must be an array that starts with its verb");
    const std::vector<Value> &items = value.items();
    const std::string verb = json::toUtf8(items.front().string());
    const auto known =
        std::find_if(kVerbs.begin(), kVerbs.end(), [&](const Verb &v) { return v.name == verb; });
    place.require(known != kVerbs.end(), value, "unknown verb \"" + verb + "\"");
    // Also what makes items[1] below valid.
    place.require(items.size() == 2, value, "\"" + verb + "\" takes one argument");
    const Value &argument = items[1];
    // Only the member that belongs to the verb is filled in below; the others stay empty.
    Step step { known->verb, {}, {}, {} };
    switch (step.verb) {
    case Step::Verb::Focus:
    case Step::Verb::Key:
    case Step::Verb::Click:
    case Step::Verb::ExpectFocus:
        step.control = readName(place, argument);
        break;
    case Step::Verb::Type:
    case Step::Verb::Clipboard:
    case Step::Verb::ExpectClipboard:
        step.text = readText(place, argument);
        break;
    case Step::Verb::Expect:
        // An empty object is refused because such a step would check nothing and so pass.
        place.require(argument.isObject() && !argument.items().empty(), argument,
            "\"expect\" takes an object of fields and their texts");
        // The names in keys() and the values in items() are paired by index.
        for (std::size_t i = 0; i < argument.items().size(); ++i) {
            const Value &want = argument.items()[i];
            Step::Expected expected { argument.keys()[i], {} };
            // A plain text may be an object too, {"repeat", "times"}, so it is the member "oneOf"
            // that tells a choice from a text.
            if (want.isObject() && want.member("oneOf")) {
                place.requireMembers(want, { "oneOf" });
                const Value &options = *want.member("oneOf");
                // With no options the expectation could not be met, and runRow takes
                // accepted.front() for its message.
                place.require(options.isArray() && !options.items().empty(), options,
                    "\"oneOf\" takes an array of texts");
                for (const Value &option : options.items())
                    expected.accepted.push_back(readText(place, option));
            } else {
                expected.accepted.push_back(readText(place, want));
            }
            step.expected.push_back(std::move(expected));
        }
        break;
    }
    return step;
}

// The code points of a UTF-16 text, a lone surrogate as itself.
std::vector<char32_t> codePoints(std::u16string_view text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Joins a high surrogate only with a low one right behind it; the length is tested before
        // the next unit is read.
        if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.size() && text[i + 1] >= 0xdc00
            && text[i + 1] <= 0xdfff) {
            // For D83D DE00 the high part gives 3D << 10 = F400 and the low part 200, so the sum
            // with 10000 is 1F600, all in hex.
            out.push_back(0x10000 + ((char32_t(c) - 0xd800) << 10) + (text[i + 1] - 0xdc00));
            // Steps over the low surrogate, which is already used up.
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// A single text is quoted alone; several read as: one of "a", "b".
std::string describeAccepted(const std::vector<std::u16string> &accepted)
{
    if (accepted.size() == 1)
        return describe(accepted.front());
    std::string out = "one of";
    for (std::size_t i = 0; i < accepted.size(); ++i)
        out += (i ? ", " : " ") + describe(accepted[i]);
    return out;
}

// For long texts, where the seen one first departs from the expected.
std::string firstDifference(std::u16string_view seen, std::u16string_view want)
{
    // Below 60 units on both sides the message does without a position.
    if (seen.size() < 60 && want.size() < 60)
        return {};
    // The form with both end iterators stops at the shorter text, so where one is the start of the
    // other the position is the shorter length. Units count from 0.
    const auto [s, w] = std::mismatch(seen.begin(), seen.end(), want.begin(), want.end());
    return " (they differ from unit " + std::to_string(s - seen.begin()) + " on)";
}

// An unknown name and a control of another kind both give false, so callers report them alike.
bool kindIs(std::string_view name, std::initializer_list<layout::Kind> kinds)
{
    const layout::Control *control = layout::find(name);
    return control && std::find(kinds.begin(), kinds.end(), control->kind) != kinds.end();
}

} // namespace

// Stops at the first fault with a TableError, so a caller gets the whole table or nothing.
std::vector<Row> readTable(std::string_view text)
{
    Value root;
    try {
        root = json::parse(text);
    } catch (const json::Error &error) {
        // Rethrown as TableError, so that a syntax fault reaches the caller as the same type as a
        // fault of form.
        throw TableError(std::string("the table is no JSON: ") + error.what());
    }
    const Place table("the table");
    table.requireMembers(root, { "rows" });
    const Value &rows = *root.member("rows");
    table.require(rows.isArray(), rows, "\"rows\" must be an array");
    std::vector<Row> out;
    // Holds the names seen so far; insert reports false in second for a repeated one.
    std::set<std::string> names;
    for (std::size_t r = 0; r < rows.items().size(); ++r) {
        const Value &row = rows.items()[r];
        const Place rowPlace("row " + std::to_string(r + 1));
        rowPlace.requireMembers(row, { "name", "steps" });
        // The name is read before the steps because the messages about the steps quote it.
        Row read { readName(rowPlace, *row.member("name")), {} };
        rowPlace.require(!read.name.empty(), row, "the name is empty");
        rowPlace.require(
            names.insert(read.name).second, row, "the name \"" + read.name + "\" is given twice");
        const Value &steps = *row.member("steps");
        rowPlace.require(steps.isArray(), steps, "\"steps\" must be an array");
        for (std::size_t s = 0; s < steps.items().size(); ++s) {
            const Place stepPlace("row " + std::to_string(r + 1) + " \"" + read.name + "\", step "
                + std::to_string(s + 1));
            read.steps.push_back(readStep(stepPlace, steps.items()[s]));
        }
        out.push_back(std::move(read));
    }
    return out;
}

// The lambda runs on the first call only, and the language makes that initialisation thread-safe.
// Later calls return the same object.
const Table &behaviourTable()
{
    static const Table table = [] {
        Table read;
        try {
            // Assigned only when readTable returns, so rows stays empty when error is set. An
            // exception leaving the lambda would instead leave the static uninitialised and the
            // next call would read the table again.
            read.rows = readTable(builtInTable());
        } catch (const std::exception &error) {
            read.error = error.what();
        }
        return read;
    }();
    return table;
}

// A failed expectation is noted and the row goes on, so one run can report several. A step that
// cannot run returns at once, which also skips the flag check at the end.
std::vector<std::string> runRow(const Row &row, Driver &driver)
{
    std::vector<std::string> failures;
    // A failure: where it came from, then what went wrong, given in parts.
    const auto fail = [&failures](
                          std::string_view at, std::initializer_list<std::string_view> parts) {
        // The parts are views, some of them of temporaries such as describe(seen). Those live
        // until the call to fail ends, so they must be copied into message here and not kept.
        std::string message(at);
        for (const std::string_view part : parts)
            message += part;
        failures.push_back(std::move(message));
    };
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
        const Step &step = row.steps[i];
        std::string at = "step ";
        at += std::to_string(i + 1);
        at += " (";
        at += verbName(step.verb);
        at += "): ";
        switch (step.verb) {
        case Step::Verb::Focus:
            // Looked up in the focus order rather than among all controls, since being a control
            // is not enough to take the focus.
            if (std::find(layout::kFocusOrder.begin(), layout::kFocusOrder.end(), step.control)
                == layout::kFocusOrder.end()) {
                fail(at, { "no control \"", step.control, "\" takes the focus" });
                return failures;
            }
            driver.focus(step.control);
            break;
        case Step::Verb::Type:
            // Typed one code point at a time, so a surrogate pair reaches the driver as a single
            // character.
            for (const char32_t c : codePoints(step.text))
                driver.type(c);
            break;
        case Step::Verb::Key:
            // The table reader does not check key names, so an unknown one shows up only here.
            if (const std::optional<Driver::Key> key = keyNamed(step.control)) {
                driver.press(*key);
            } else {
                fail(at, { "unknown key \"", step.control, "\"" });
                return failures;
            }
            break;
        case Step::Verb::Clipboard:
            driver.setClipboard(step.text);
            break;
        case Step::Verb::Click:
            if (!kindIs(step.control, { layout::Kind::Button })) {
                fail(at, { "no button \"", step.control, "\"" });
                return failures;
            }
            driver.click(step.control);
            break;
        case Step::Verb::Expect:
            for (const Step::Expected &expected : step.expected) {
                // Checked before driver.field is asked for the name. A wrong name ends the row, so
                // the fields after it in the same step are not compared.
                if (!kindIs(
                        expected.field, { layout::Kind::InputField, layout::Kind::ResultField })) {
                    fail(at, { "no field \"", expected.field, "\"" });
                    return failures;
                }
                const std::u16string seen = driver.field(expected.field).text();
                const auto &accepted = expected.accepted;
                // The match is exact and any accepted text will do. The position given for a long
                // text compares with the first accepted one only.
                if (std::find(accepted.begin(), accepted.end(), seen) == accepted.end())
                    fail(at,
                        { expected.field, " shows ", describe(seen), ", expected ",
                            describeAccepted(accepted), firstDifference(seen, accepted.front()) });
            }
            break;
        case Step::Verb::ExpectFocus: {
            const std::string seen = driver.focused();
            // An empty name from the driver is reported as no control having the focus; a step
            // that gives the empty name therefore expects just that.
            if (seen != step.control)
                fail(at,
                    { "the focus is in ", seen.empty() ? "no control of the window" : seen,
                        ", expected ", step.control });
            break;
        }
        case Step::Verb::ExpectClipboard: {
            const std::u16string seen = driver.clipboard();
            if (seen != step.text)
                fail(at,
                    { "the clipboard holds ", describe(seen), ", expected ", describe(step.text),
                        firstDifference(seen, step.text) });
            break;
        }
        }
    }
    // Reached only when every step could run, even if expectations failed. Each flag label not at
    // "0" adds a failure of its own.
    for (const layout::Control &control : layout::kControls) {
        if (control.kind != layout::Kind::FlagLabel)
            continue;
        const std::u16string caption = driver.flag(control.name).caption();
        if (caption != u"0")
            fail("after the last step: ",
                { "the flag ", control.name, " holds ", describe(caption), ", not \"0\"" });
    }
    return failures;
}

std::string describe(std::u16string_view text)
{
    // Counts units of the text, not characters written: an escaped unit takes six characters but
    // counts as one.
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const char16_t c = text[i];
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            constexpr std::string_view kHex = "0123456789abcdef";
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(c >> shift) & 0xf];
        }
    }
    out += '"';
    // A text of exactly 40 units is shown whole without a note; with 41 the first 40 are followed
    // by "... (41 units)".
    if (text.size() > kShown)
        out += "... (" + std::to_string(text.size()) + " units)";
    return out;
}

} // namespace contract
