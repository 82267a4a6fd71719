// SPDX-License-Identifier: MIT
#include "frontends/qt/tests/driver.h"

#include "frontends/qt/fields.h"
#include "frontends/qt/frm317.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <array>

namespace qt::testing {

namespace {

// Passes the length explicitly because a string_view need not end in a null character.
QString qstr(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

using Key = contract::Driver::Key;

// How each key of the table comes as a Qt key event: with the text QTest gives its key code, or
// with its own text. The keypad's decimal key as a US keyboard sends it: Key_Period with ".".
struct KeyEvent
{
    Key key;
    Qt::Key code;
    Qt::KeyboardModifiers modifiers;
    // Null leaves the text to QTest, which derives it from the key code.
    const char16_t *text = nullptr;
};
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier, kKeypad = Qt::KeypadModifier;
// The order is free, since press() searches by key. The size must follow the entries: one too
// small does not compile, one too large leaves zeroed entries at the end.
const std::array<KeyEvent, 22> kKeyEvents { {
    { Key::Backspace, Qt::Key_Backspace, {} },
    { Key::Delete, Qt::Key_Delete, {} },
    { Key::Enter, Qt::Key_Return, {} },
    { Key::KeypadEnter, Qt::Key_Enter, kKeypad },
    { Key::Escape, Qt::Key_Escape, {} },
    { Key::Tab, Qt::Key_Tab, {} },
    { Key::ShiftTab, Qt::Key_Backtab, Qt::ShiftModifier },
    { Key::Home, Qt::Key_Home, {} },
    { Key::End, Qt::Key_End, {} },
    { Key::Left, Qt::Key_Left, {} },
    { Key::Right, Qt::Key_Right, {} },
    { Key::Space, Qt::Key_Space, {} },
    { Key::KeypadDecimal, Qt::Key_Period, kKeypad, u"." },
    { Key::Keypad5, Qt::Key_5, kKeypad, u"5" },
    { Key::CtrlA, Qt::Key_A, kCtrl },
    { Key::CtrlC, Qt::Key_C, kCtrl },
    { Key::CtrlX, Qt::Key_X, kCtrl },
    { Key::CtrlV, Qt::Key_V, kCtrl },
    { Key::CtrlZ, Qt::Key_Z, kCtrl },
    { Key::CtrlBackspace, Qt::Key_Backspace, kCtrl },
    { Key::CtrlKeypadDecimal, Qt::Key_Period, kCtrl | kKeypad, u"." },
    { Key::AltA, Qt::Key_A, Qt::AltModifier },
} };

// Looks controls up by object name for reading, focusing and clicking, while type() and press()
// take no name and send to whatever holds the focus at that moment. A row therefore sets the focus
// first, and keys sent after a Tab reach the newly focused control.
class Driver final : public contract::Driver
{
public:
    // Shows the window as the program does and makes it active; false where it did not become
    // active.
    bool show()
    {
        m_window.show();
        m_window.activateWindow();
        // Runs the event loop until the window is active or the wait times out. Before that
        // QApplication::focusWidget() can be null.
        return QTest::qWaitForWindowActive(&m_window);
    }

    calc::TextField &field(std::string_view name) override
    {
        return child<FieldEdit>(name).field();
    }
    calc::FlagLabel &flag(std::string_view name) override { return child<FlagLabel>(name); }
    void focus(std::string_view name) override
    {
        // With this reason QLineEdit does not select its text, as it does for a Tab, so typing
        // inserts rather than replaces.
        child<QWidget>(name).setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    std::string focused() override
    {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName().toStdString() : std::string();
    }
    void type(char32_t character) override
    {
        // A character of the keyboard's main block with its key code, any other as the text of
        // a key press, as a keyboard layout or a compose sequence gives it.
        if (character >= 0x20 && character < 0x7f)
            return QTest::keyClick(target(), static_cast<char>(character));
        // A character above 0xffff needs two UTF-16 units: U+1F600 becomes D83D DE00, sent as the
        // text of one key press.
        const QString text = character > 0xffff ? QString::fromUcs4(&character, 1)
                                                : QString(QChar(static_cast<char16_t>(character)));
        QTest::sendKeyEvent(QTest::Click, target(), Qt::Key_unknown, text, Qt::NoModifier);
    }
    void press(Key key) override
    {
        for (const KeyEvent &event : kKeyEvents) {
            if (event.key != key)
                continue;
            if (event.text)
                QTest::sendKeyEvent(QTest::Click, target(), event.code, QString(QChar(*event.text)),
                    event.modifiers);
            else
                QTest::keyClick(target(), event.code, event.modifiers);
            return;
        }
        // Ends the run, so a key added to the enum without an entry in kKeyEvents cannot pass as a
        // press that did nothing.
        qFatal("no key event for key %d", int(key));
    }
    void click(std::string_view button) override
    {
        QTest::mouseClick(&child<QPushButton>(button), Qt::LeftButton);
    }
    void setClipboard(std::u16string_view text) override
    {
        QApplication::clipboard()->setText(
            QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size())));
    }
    std::u16string clipboard() override
    {
        return QApplication::clipboard()->text().toStdU16String();
    }
    std::uint32_t fieldColour(std::string_view name) override
    {
        const QImage image = child<QWidget>(name).grab().toImage();
        // Samples 4 pixels in from the right edge at half height, so a 49 x 21 image is read at
        // (45, 10). The mask drops the alpha byte: 0xffff8080 gives 0xff8080.
        return image.pixel(image.width() - 4, image.height() / 2) & 0xffffff;
    }

private:
    template <typename T> T &child(std::string_view name)
    {
        // Both the name and the type must match, so a control of another class under this name is
        // fatal too.
        T *widget = m_window.findChild<T *>(qstr(name));
        if (!widget)
            qFatal("no control %s", qPrintable(qstr(name)));
        return *widget;
    }
    QWidget *target()
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : &m_window;
    }
    // Held by value: references from field() and flag() are valid only as long as the driver.
    Frm317 m_window;
};

} // namespace

// Needs an existing QApplication. On failure the window is destroyed along with the driver.
std::unique_ptr<contract::Driver> drivenWindow()
{
    auto driver = std::make_unique<Driver>();
    if (!driver->show())
        return nullptr;
    return driver;
}

} // namespace qt::testing
