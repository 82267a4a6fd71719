// SPDX-License-Identifier: MIT
#include "frontends/qt/fields.h"

#include <QKeyEvent>
#include <optional>

namespace qt {

namespace {

QString toQString(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

// The code of the character a key press would type, or nothing when the key is not typing:
// Tab and Shift+Tab move the focus, Delete and keys without text edit or move as usual, and
// Ctrl or Ctrl+Shift combinations are shortcuts (copy, paste, cut, select all, undo). Ctrl with
// a keypad key still types (Ctrl+keypad "." inserts a period). A text of more than one UTF-16
// unit can never be a digit, a comma or backspace, so it is typed as a code that is dropped.
std::optional<std::int16_t> typedCode(const QKeyEvent &event)
{
    const int key = event.key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete)
        return std::nullopt;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool shortcut = !(modifiers & Qt::KeypadModifier)
        && (modifiers == Qt::ControlModifier
            || modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
    if (shortcut)
        return std::nullopt;
    if (key == Qt::Key_Backspace)
        return 8;
    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    if (text.size() > 1)
        return 0;
    return static_cast<std::int16_t>(text.front().unicode());
}

// The keypad's decimal key, which types "." or "," by keyboard layout. Without Ctrl, Alt or Meta
// it types the decimal comma in every field, whatever the layout.
bool isKeypadDecimal(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return modifiers.testFlag(Qt::KeypadModifier)
        && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma);
}

} // namespace

FieldEdit::FieldEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { m_field.raiseChange(); });
}

void FieldEdit::keyPressEvent(QKeyEvent *event)
{
    std::optional<QKeyEvent> comma;
    if (isKeypadDecimal(*event))
        comma.emplace(QEvent::KeyPress, Qt::Key_Comma, event->modifiers() & ~Qt::KeypadModifier,
            QStringLiteral(","), event->isAutoRepeat(), event->count());
    QKeyEvent *typed = comma ? &*comma : event;
    if (const auto code = typedCode(*typed)) {
        if (*code == 0 || m_field.raiseKeyPress(*code) == 0) {
            event->accept(); // swallowed: the text stays and no change follows
            return;
        }
    }
    QLineEdit::keyPressEvent(typed);
    event->setAccepted(typed->isAccepted());
}

QVariant FieldEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled)
        return false;
    return QLineEdit::inputMethodQuery(query);
}

std::u16string FieldEdit::Adapter::text() const { return m_edit.text().toStdU16String(); }

void FieldEdit::Adapter::setText(std::u16string_view text)
{
    m_edit.setText(toQString(text));
    raiseChange();
}

FlagLabel::FlagLabel(QWidget *parent)
    : QLabel(parent)
{
    // A caption is "0" or "1": plain text, which QLabel then need not test for markup at every
    // change.
    setTextFormat(Qt::PlainText);
}

std::u16string FlagLabel::caption() const { return text().toStdU16String(); }

void FlagLabel::setCaption(std::u16string_view caption)
{
    // The groups write "1" and "0", two with every recalculation: as literals they need no
    // string of their own.
    if (caption == u"1")
        setText(QStringLiteral("1"));
    else if (caption == u"0")
        setText(QStringLiteral("0"));
    else
        setText(toQString(caption));
}

} // namespace qt
