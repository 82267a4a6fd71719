// SPDX-License-Identifier: MIT
#pragma once

// The Qt side of the calculators' form: a line edit and a hidden label that implement
// calc::TextField and calc::FlagLabel.

#include "calc/form.h"

#include <QLabel>
#include <QLineEdit>

class QKeyEvent;

namespace qt {

// A text field of the window. Program writes go through field().setText, which always runs the
// change handler, even for an unchanged text (QLineEdit::setText would stay silent then); user
// edits of every kind arrive through textEdited. Typed characters pass the keystroke handler.
class FieldEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FieldEdit(QWidget *parent = nullptr);

    [[nodiscard]] calc::TextField &field() { return m_field; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Answers "no input method", so that dead keys and compose sequences arrive as key presses
    // and meet the filter like any other typed character.
    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    class Adapter final : public calc::TextField
    {
    public:
        explicit Adapter(FieldEdit &edit)
            : m_edit(edit)
        { }
        [[nodiscard]] std::u16string text() const override;
        void setText(std::u16string_view text) override;

    private:
        FieldEdit &m_edit;
    };

    Adapter m_field { *this };
};

// A hidden label whose caption is one of a group's flags.
class FlagLabel : public QLabel, public calc::FlagLabel
{
    Q_OBJECT

public:
    explicit FlagLabel(QWidget *parent = nullptr);

    [[nodiscard]] std::u16string caption() const override;
    void setCaption(std::u16string_view caption) override;
};

} // namespace qt
