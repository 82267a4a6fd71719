// SPDX-License-Identifier: MIT
#include "frontends/contract/contract.h"

#include <array>

namespace contract {

namespace {

using Key = Driver::Key;

// Drives a front end's window through a Driver and reports, as readable sentences, where its
// fields break the rules on change notices and colour. cases() hands out named functions. Most of
// them hang a ChangeLog on a field, act on the window, and compare the recorded texts and the
// field's own text with what is wanted. Failed comparisons gather in a Report, whose list is the
// function's result; a failure does not stop the function, so later messages may follow from an
// earlier one. Non-ASCII text is shown in messages as one "?" per UTF-16 unit.
std::string narrow(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Collects failures: expect(condition, what) keeps what when condition is false.
class Report
{
public:
    // The message is built by the caller even when the condition holds, so it must be valid to
    // compute in both cases.
    bool expect(bool condition, std::string what)
    {
        if (!condition)
            m_failures.push_back(std::move(what));
        return condition;
    }
    void expectText(Driver &driver, std::string_view name, std::u16string_view want)
    {
        const std::u16string got = driver.field(name).text();
        expect(got == want,
            std::string(name) + " holds \"" + narrow(got) + "\", expected \"" + narrow(want)
                + "\"");
    }
    // Moves the list out, so call it once, as the last use of the report.
    std::vector<std::string> failures() { return std::move(m_failures); }

private:
    std::vector<std::string> m_failures;
};

// Replaces a field's change handler by one that records the field's text at each change.
class ChangeLog
{
public:
    // The handler writes into this very object, so a copy of the log would record nothing. Changes
    // raised before construction are not seen.
    ChangeLog(Driver &driver, std::string_view name)
        : m_field(driver.field(name))
    {
        m_field.setChangeHandler([this] { m_texts.push_back(m_field.text()); });
    }
    [[nodiscard]] std::size_t count() const { return m_texts.size(); }
    // Gives "" when nothing was recorded, the same as for a recorded empty text; count() tells the
    // two apart.
    [[nodiscard]] std::u16string last() const { return m_texts.empty() ? u"" : m_texts.back(); }
    void reset() { m_texts.clear(); }

private:
    calc::TextField &m_field;
    std::vector<std::u16string> m_texts;
};

// Compares for equality, so a change raised twice for one edit fails just as a missing one does.
void expectChanges(Report &report, const ChangeLog &log, std::size_t want, std::string_view what)
{
    report.expect(log.count() == want,
        std::string(what) + " raised the change " + std::to_string(log.count())
            + " times, expected " + std::to_string(want));
}

std::vector<std::string> programWritesRaiseTheChangeOnce(Driver &driver)
{
    Report report;
    struct Write
    {
        std::string_view field;
        std::u16string_view text;
        const char *what;
    };
    // txtR1 starts with "240", txtR2 empty.
    const std::array<Write, 4> writes { {
        { "txtR1", u"240", "an unchanged write" },
        { "txtR1", u"7", "a changed write" },
        { "txtR2", u"", "an empty write into an empty field" },
        { "txtR2", u"12,5", "a write into an empty field" },
    } };
    // The order counts: the first row is an unchanged write only while txtR1 still holds "240",
    // and the last needs txtR2 still empty.
    for (const Write &write : writes) {
        // A new log for each row starts at zero, so each write is held to exactly one change of
        // its own.
        ChangeLog log(driver, write.field);
        driver.field(write.field).setText(write.text);
        expectChanges(report, log, 1, write.what);
        // For the empty write this would also hold with nothing recorded; the count above is what
        // catches that.
        report.expect(log.last() == write.text,
            std::string(write.what) + ": the handler saw \"" + narrow(log.last()) + "\"");
        report.expectText(driver, write.field, write.text);
    }
    return report.failures();
}

std::vector<std::string> typedCharactersRaiseItOnceDroppedOnesNever(Driver &driver)
{
    Report report;
    driver.focus("txtR2");
    ChangeLog log(driver, "txtR2");
    driver.type(U'4');
    expectChanges(report, log, 1, "a typed digit");
    // A handler called too early would have recorded the old, empty text here.
    report.expect(log.last() == u"4", "the handler ran before the digit reached the text");
    for (const char32_t dropped : { U'.', U'a', U'-', U' ', U'\u00e9', U'\U0001F600' }) {
        // Cleared for each character, so one that wrongly raises a change does not spoil the count
        // of the next.
        log.reset();
        driver.type(dropped);
        expectChanges(report, log, 0, "a dropped character");
    }
    // The log is still empty after the last dropped character. The first comma gives "4," (one
    // change), the second is dropped, and backspace gives "4" again (two changes).
    driver.type(U',');
    driver.type(U',');
    driver.press(Key::Backspace);
    report.expectText(driver, "txtR2", u"4");
    report.expect(log.count() == 2,
        "comma, dropped comma and backspace raised " + std::to_string(log.count())
            + " changes, expected 2");
    return report.failures();
}

// Each user edit raises the change after its text has changed, with the handler seeing the new
// text; what leaves the text alone raises none.
std::vector<std::string> keyboardEditsRaiseItCopiesNever(Driver &driver)
{
    Report report;
    // Empties the clipboard so that nothing left there beforehand can play a part.
    driver.setClipboard(u"");
    driver.focus("txtR1");
    ChangeLog log(driver, "txtR1");
    // A cut, a paste or an undo may come as a removal and an insertion.
    enum Changes : std::uint8_t { None, Once, AtLeastOnce };
    struct Edit
    {
        std::vector<Key> keys;
        std::u16string_view clipboard; // put there first, unless empty
        Changes changes;
        const char *what;
    };
    // Each row starts from the text and selection the row before it left, so they cannot be
    // reordered freely. The copy leaves the whole text selected; End drops that selection, or the
    // decimal key would replace "240" instead of adding to it.
    const std::array<Edit, 8> edits { {
        { { Key::CtrlA, Key::CtrlC }, {}, None, "a copy" },
        { { Key::End, Key::KeypadDecimal }, {}, Once, "the keypad's decimal key" },
        { { Key::KeypadDecimal }, {}, None, "a second keypad decimal key" },
        { { Key::Backspace }, {}, Once, "backspace" },
        { { Key::Home, Key::Delete }, {}, Once, "Delete" },
        { { Key::CtrlA, Key::CtrlX }, {}, AtLeastOnce, "a cut" },
        { { Key::CtrlV }, u"1.5", AtLeastOnce, "a paste" },
        { { Key::CtrlZ }, {}, AtLeastOnce, "an undo" },
    } };
    for (const Edit &edit : edits) {
        if (!edit.clipboard.empty())
            driver.setClipboard(edit.clipboard);
        log.reset();
        const std::u16string before = driver.field("txtR1").text();
        for (const Key key : edit.keys)
            driver.press(key);
        const std::u16string after = driver.field("txtR1").text();
        // Checks first that the text moved exactly when the row says so; otherwise a key that did
        // nothing could pass unnoticed.
        report.expect((after != before) == (edit.changes != None),
            std::string(edit.what) + " left txtR1 at \"" + narrow(after) + "\"");
        if (edit.changes == AtLeastOnce)
            report.expect(log.count() >= 1, std::string(edit.what) + " raised no change");
        else
            expectChanges(report, log, edit.changes == Once ? 1 : 0, edit.what);
        // Skipped for None, where the log is empty and last() would give "" instead of the field's
        // text. With several changes only the last must show the final text.
        if (edit.changes != None)
            report.expect(log.last() == after,
                std::string(edit.what) + ": the handler saw \"" + narrow(log.last()) + "\"");
    }
    return report.failures();
}

std::vector<std::string> resultFieldsRaiseNoChange(Driver &driver)
{
    Report report;
    for (const std::string_view name : { "txtPV", "txtPvC" }) {
        // Written before the log is attached, since this write would itself raise a change.
        driver.field(name).setText(u"1,5");
        driver.focus(name);
        ChangeLog log(driver, name);
        driver.type(U'5');
        driver.type(U',');
        for (const Key key : { Key::Backspace, Key::Home, Key::Delete, Key::KeypadDecimal })
            driver.press(key);
        // Differs from the field's text, so a paste that got through would show.
        driver.setClipboard(u"9");
        for (const Key key : { Key::CtrlV, Key::CtrlA, Key::CtrlX, Key::CtrlZ })
            driver.press(key);
        report.expectText(driver, name, u"1,5");
        expectChanges(report, log, 0, std::string("typing into ") + std::string(name));
    }
    return report.failures();
}

std::vector<std::string> resultFieldsAreDrawnWhite(Driver &driver)
{
    Report report;
    for (const std::string_view name : { "txtPV", "txtPvC" }) {
        driver.field(name).setText(u"1,5");
        const std::uint32_t colour = driver.fieldColour(name);
        // The message gives the colour in decimal: red, 0xff0000, reads as 16711680.
        report.expect(colour == 0xffffff,
            std::string(name) + " is drawn in " + std::to_string(colour) + ", not white");
        // Together with the check above, this also requires txtR1 to be white.
        report.expect(colour == driver.fieldColour("txtR1"),
            std::string(name) + " is drawn unlike an input field");
    }
    return report.failures();
}

} // namespace

const std::vector<Case> &cases()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<Case> all {
        { "program writes raise the change once", programWritesRaiseTheChangeOnce },
        { "typed characters raise it once, dropped ones never",
            typedCharactersRaiseItOnceDroppedOnesNever },
        { "keyboard edits raise it once the text has changed, copies never",
            keyboardEditsRaiseItCopiesNever },
        { "result fields raise no change when typed into", resultFieldsRaiseNoChange },
        { "result fields are drawn white like the input fields", resultFieldsAreDrawnWhite },
    };
    return all;
}

} // namespace contract
