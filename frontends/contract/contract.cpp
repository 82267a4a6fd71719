#include "frontends/contract/contract.h"

#include "layout/layout.h"

#include <array>
#include <memory>

namespace contract {

namespace {

using Key = Driver::Key;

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
    std::vector<std::string> failures() { return std::move(m_failures); }

private:
    std::vector<std::string> m_failures;
};

// Replaces a field's change handler by one that records the field's text at each change.
class ChangeLog
{
public:
    ChangeLog(Driver &driver, std::string_view name)
        : m_field(driver.field(name))
    {
        m_field.setChangeHandler([this] { m_texts.push_back(m_field.text()); });
    }
    [[nodiscard]] std::size_t count() const { return m_texts.size(); }
    [[nodiscard]] std::u16string last() const { return m_texts.empty() ? u"" : m_texts.back(); }
    void reset() { m_texts.clear(); }

private:
    calc::TextField &m_field;
    std::vector<std::u16string> m_texts;
};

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
    for (const Write &write : writes) {
        ChangeLog log(driver, write.field);
        driver.field(write.field).setText(write.text);
        expectChanges(report, log, 1, write.what);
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
    driver.type(u'4');
    expectChanges(report, log, 1, "a typed digit");
    report.expect(log.last() == u"4", "the handler ran before the digit reached the text");
    for (const char16_t dropped : { u'.', u'a', u'-', u' ', u'\u00e9' }) {
        log.reset();
        driver.type(dropped);
        expectChanges(report, log, 0, "a dropped character");
    }
    driver.type(u',');
    driver.type(u',');
    driver.press(Key::Backspace);
    report.expectText(driver, "txtR2", u"4");
    report.expect(log.count() == 2,
        "comma, dropped comma and backspace raised " + std::to_string(log.count())
            + " changes, expected 2");
    return report.failures();
}

std::vector<std::string> clipboardAndUndoByKeyboard(Driver &driver)
{
    Report report;
    driver.focus("txtR1");
    driver.setClipboard(u"");
    driver.press(Key::SelectAll);
    driver.press(Key::Copy);
    report.expect(driver.clipboard() == u"240",
        "Ctrl+A, Ctrl+C copied \"" + narrow(driver.clipboard()) + "\"");
    report.expectText(driver, "txtR1", u"240");

    ChangeLog log(driver, "txtR1");
    driver.press(Key::Cut);
    report.expect(
        driver.clipboard() == u"240", "Ctrl+X cut \"" + narrow(driver.clipboard()) + "\"");
    report.expectText(driver, "txtR1", u"");
    report.expect(log.count() >= 1 && log.last().empty(), "the cut raised no change");

    // A paste passes no filter.
    log.reset();
    driver.setClipboard(u"1.5");
    driver.press(Key::Paste);
    report.expectText(driver, "txtR1", u"1.5");
    report.expect(log.count() >= 1 && log.last() == u"1.5", "the paste raised no change");

    // Undo takes back the paste; whether the cut before it goes too is the toolkit's.
    log.reset();
    driver.press(Key::Undo);
    const std::u16string undone = driver.field("txtR1").text();
    report.expect(undone == u"" || undone == u"240",
        "after Ctrl+Z txtR1 holds \"" + narrow(undone) + "\", not an earlier text");
    report.expect(log.count() >= 1 && log.last() == undone, "the undo raised no change");
    return report.failures();
}

std::vector<std::string> enterAndEscapePressNothing(Driver &driver)
{
    // With R2 typed, a click of btC would empty R2 and Vout, one of btCC would empty R1C.
    Report report;
    driver.focus("txtR2");
    for (const char16_t c : u"480")
        driver.type(c);
    driver.focus("txtR1C");
    driver.type(u'5');
    report.expectText(driver, "txtVout", u"3,77");
    for (const std::string_view name : { "txtR2", "txtR1C", "btC", "btCC", "txtPV" }) {
        driver.focus(name);
        driver.press(Key::Enter);
        driver.press(Key::Escape);
        report.expect(driver.focused() == name,
            "Enter or Escape moved the focus from " + std::string(name) + " to "
                + driver.focused());
    }
    report.expectText(driver, "txtR2", u"480");
    report.expectText(driver, "txtVout", u"3,77");
    report.expectText(driver, "txtR1C", u"5");
    report.expectText(driver, "txtILC", u"0,250");
    return report.failures();
}

std::vector<std::string> tabWalksTheFocusOrderAndWraps(Driver &driver)
{
    Report report;
    const auto &order = layout::kFocusOrder;
    driver.focus(order.front());
    for (std::size_t i = 1; i <= order.size(); ++i) {
        driver.press(Key::Tab);
        const std::string_view want = order[i % order.size()];
        report.expect(driver.focused() == want,
            "Tab number " + std::to_string(i) + " went to " + driver.focused() + ", expected "
                + std::string(want));
    }
    for (std::size_t i = 1; i <= order.size(); ++i) {
        driver.press(Key::ShiftTab);
        const std::string_view want = order[(order.size() - i) % order.size()];
        report.expect(driver.focused() == want,
            "Shift+Tab number " + std::to_string(i) + " went to " + driver.focused() + ", expected "
                + std::string(want));
    }
    return report.failures();
}

std::vector<std::string> resultFieldsRefuseTypingTakeFocusStayWhite(Driver &driver)
{
    Report report;
    for (const std::string_view name : { "txtPV", "txtPvC" }) {
        driver.field(name).setText(u"1,5");
        driver.focus(name);
        report.expect(driver.focused() == name, std::string(name) + " took no focus");
        ChangeLog log(driver, name);
        driver.type(u'5');
        driver.type(u',');
        driver.press(Key::Backspace);
        driver.setClipboard(u"9");
        driver.press(Key::Paste);
        driver.press(Key::SelectAll);
        driver.press(Key::Cut);
        report.expectText(driver, name, u"1,5");
        expectChanges(report, log, 0, std::string("typing into ") + std::string(name));
        const std::uint32_t colour = driver.fieldColour(name);
        report.expect(colour == 0xffffff,
            std::string(name) + " is drawn in " + std::to_string(colour) + ", not white");
        report.expect(colour == driver.fieldColour("txtR1"),
            std::string(name) + " is drawn unlike an input field");
    }
    return report.failures();
}

std::vector<std::string> keypadDecimalTypesTheComma(Driver &driver)
{
    Report report;
    driver.focus("txtR1");
    driver.press(Key::End);
    driver.type(u'.'); // the period of the main keyboard stays dropped
    report.expectText(driver, "txtR1", u"240");
    ChangeLog log(driver, "txtR1");
    driver.press(Key::KeypadDecimal);
    report.expectText(driver, "txtR1", u"240,");
    expectChanges(report, log, 1, "the keypad's decimal key");
    driver.press(Key::KeypadDecimal); // one comma only
    report.expectText(driver, "txtR1", u"240,");
    driver.focus("txtR2");
    driver.press(Key::KeypadDecimal); // and none into an empty field
    report.expectText(driver, "txtR2", u"");
    return report.failures();
}

} // namespace

const std::vector<Case> &cases()
{
    static const std::vector<Case> all {
        { "program writes raise the change once", programWritesRaiseTheChangeOnce },
        { "typed characters raise it once, dropped ones never",
            typedCharactersRaiseItOnceDroppedOnesNever },
        { "copy, cut, paste and undo by keyboard", clipboardAndUndoByKeyboard },
        { "Enter and Escape press nothing", enterAndEscapePressNothing },
        { "Tab and Shift+Tab walk the focus order and wrap", tabWalksTheFocusOrderAndWraps },
        { "result fields refuse typing, take the focus and stay white",
            resultFieldsRefuseTypingTakeFocusStayWhite },
        { "the keypad's decimal key types the comma", keypadDecimalTypesTheComma },
    };
    return all;
}

} // namespace contract
