// SPDX-License-Identifier: MIT
#include "frontends/qt/controls.h"

#include "frontends/qt/fields.h"
#include "frontends/qt/fonts.h"
#include "frontends/qt/pictures.h"
#include "layout/layout.h"

#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <limits>
#include <qdrawutil.h>

namespace qt {

namespace {

// Draws push buttons as flat panels of their palette's button colour with a classic raised
// bevel, so that the colour shows exactly; other styles tint it with a gradient. Everything else
// is Fusion's, whatever the desktop's style is.
class ColouredButtonStyle : public QProxyStyle
{
public:
    // The proxy takes ownership of the Fusion style it is given.
    ColouredButtonStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    { }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        if (element == PE_PanelButtonCommand) {
            // A checked button is drawn pressed in, like one that is held down.
            const bool sunken = option->state & (State_Sunken | State_On);
            const QBrush fill = option->palette.brush(QPalette::Button);
            qDrawWinButton(painter, option->rect, option->palette, sunken, &fill);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

QString qstr(std::string_view text)
{
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect placeOf(const layout::Control &control)
{
    return { layout::px(control.x), layout::px(control.y), layout::px(control.width),
        layout::px(control.height) };
}

// The kinds that buildControls creates in its first pass, so that they end up at the bottom of the
// stack.
bool liesBeneath(layout::Kind kind)
{
    return kind == layout::Kind::Label || kind == layout::Kind::FlagLabel
        || kind == layout::Kind::Picture;
}

QWidget *create(const layout::Control &control, QWidget &window, QStyle &buttonStyle)
{
    const QString text = qstr(control.text);
    switch (control.kind) {
    case layout::Kind::InputField:
    case layout::Kind::ResultField: {
        auto *edit = new FieldEdit(&window);
        edit->setMaxLength(std::numeric_limits<int>::max()); // no length limit
        edit->setText(text);
        edit->setReadOnly(control.kind == layout::Kind::ResultField);
        // The field fills its whole box with the window's colour before Fusion draws on it, so the
        // corners outside its rounded frame show the colour they would show of the window. Being
        // opaque, a changed field is then repainted alone, not the window and every control
        // beneath and beside it too.
        edit->setBackgroundRole(QPalette::Window);
        edit->setAutoFillBackground(true);
        return edit;
    }
    case layout::Kind::Button: {
        auto *button = new QPushButton(text, &window);
        QPalette palette = button->palette();
        const layout::Rgb rgb = layout::kButtonColour;
        palette.setColor(QPalette::Button, QColor(rgb.r, rgb.g, rgb.b));
        palette.setColor(QPalette::ButtonText, Qt::black);
        button->setPalette(palette);
        button->setStyle(&buttonStyle);
        return button;
    }
    case layout::Kind::Label: {
        auto *label = new QLabel(text, &window);
        label->setAlignment(
            (control.align == layout::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft)
            | Qt::AlignTop);
        return label;
    }
    case layout::Kind::FlagLabel: {
        auto *flag = new FlagLabel(&window);
        flag->setText(text);
        flag->setFrameShape(QFrame::Box);
        flag->setVisible(false);
        // The flags are no part of the window's accessibility tree. With a name of their own,
        // which no client ever reaches, QLabel does not announce each new caption as a change of
        // name: four of them come with every keystroke, and each costs more than the caption.
        flag->setAccessibleName(qstr(control.name));
        // Nor does it need the window's safe area, which QLabel would otherwise work out for
        // every new caption to find what of it to repaint.
        flag->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
        return flag;
    }
    case layout::Kind::Picture: {
        auto *picture = new QLabel(&window);
        picture->setPixmap(pictures::picture(control.picture, placeOf(control).size()));
        return picture;
    }
    }
    return nullptr;
}

} // namespace

void buildControls(QWidget &window)
{
    // One style serves all the buttons. As none of them owns it, the window becomes its parent and
    // deletes it.
    auto *buttonStyle = new ColouredButtonStyle();
    buttonStyle->setParent(&window);
    const QFont bold = fonts::tableFont(layout::Font::Bold);
    const QFont formula = fonts::tableFont(layout::Font::Formula);

    // Labels and pictures first: later widgets stack above earlier ones, and the "=" labels
    // reach just under their fields.
    for (const bool beneath : { true, false }) {
        // Each pass keeps the table's order, so among controls of the same pass a later entry lies
        // on top.
        for (const layout::Control &control : layout::kControls) {
            if (liesBeneath(control.kind) != beneath)
                continue;
            QWidget *widget = create(control, window, *buttonStyle);
            // Frm317 finds its fields, flags and buttons by this object name.
            widget->setObjectName(qstr(control.name));
            // Must come before the font is chosen, since fitted measures the caption against the
            // widget's size.
            widget->setGeometry(placeOf(control));
            if (control.font != layout::Font::Default) {
                // Only labels are shrunk to fit; fields and buttons keep the table's size.
                // Controls with the default font are skipped and inherit the window's.
                const QFont &font = control.font == layout::Font::Bold ? bold : formula;
                widget->setFont(control.kind == layout::Kind::Label
                        ? fonts::fitted(font, qstr(control.text), widget->size())
                        : font);
            }
            if (!control.tooltip.empty())
                widget->setToolTip(qstr(control.tooltip));
            if (!control.accessibleName.empty())
                widget->setAccessibleName(qstr(control.accessibleName));
        }
    }
}

} // namespace qt
