#pragma once

// The Qt side of the calculators' form: a line edit and a label that implement calc::TextField and
// calc::FlagLabel.

#include "calc/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>

class QKeyEvent;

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
class FlagLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FlagLabel(QWidget *parent = nullptr);

    [[nodiscard]] calc::FlagLabel &caption() { return m_caption; }

private:
    class Adapter final : public calc::FlagLabel
    {
    public:
        explicit Adapter(QLabel &label)
            : m_label(label)
        { }
        [[nodiscard]] std::u16string caption() const override;
        void setCaption(std::u16string_view caption) override;

    private:
        QLabel &m_label;
    };

    Adapter m_caption { *this };
};

// Undoes a maximise that a window manager applies although the window offers none (some ignore
// the missing maximise button).
class NoMaximise : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Draws push buttons as flat panels of their palette's button colour with a classic raised
// bevel, so that the colour shows exactly; other styles tint it with a gradient. Everything else
// is Fusion's, whatever the desktop's style is.
class ColouredButtonStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ColouredButtonStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override;
};
