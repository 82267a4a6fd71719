#include "frontends/qt/frm317.h"

#include "calc/groups.h"
#include "frontends/qt/accessibility.h"
#include "frontends/qt/controls.h"
#include "frontends/qt/fonts.h"
#include "frontends/qt/pictures.h"
#include "frontends/qt/widgets.h"
#include "layout/layout.h"

#include <QPushButton>
#include <string_view>

namespace {

template <typename T> T &child(const QWidget &window, std::string_view name)
{
    T *widget = window.findChild<T *>(
        QLatin1StringView(name.data(), qsizetype(name.size())), Qt::FindDirectChildrenOnly);
    Q_ASSERT(widget);
    return *widget;
}

} // namespace

Frm317::Frm317(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm317"));
    setWindowTitle(QString::fromUtf8(layout::kCaption.data(), qsizetype(layout::kCaption.size())));
    setWindowIcon(pictures::programIcon());
    resize(layout::px(layout::kClientWidth), layout::px(layout::kClientHeight));
    installEventFilter(new NoMaximise(this));

    QPalette palette = this->palette();
    const layout::Rgb back = layout::kBackColour;
    palette.setColor(QPalette::Window, QColor(back.r, back.g, back.b));
    // The labels stand on the orange, so their text keeps the dark standard colour under any
    // desktop theme.
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(fonts::windowFont());

    buildControls(*this);
    installWindowAccessibility();

    QWidget *previous = nullptr;
    for (std::string_view name : layout::kFocusOrder) {
        auto &widget = child<QWidget>(*this, name);
        if (previous)
            setTabOrder(previous, &widget);
        previous = &widget;
    }
    child<QWidget>(*this, layout::kFocusOrder.front()).setFocus();

    auto field = [this](std::string_view name) -> calc::TextField & {
        return child<FieldEdit>(*this, name).field();
    };
    auto flag = [this](std::string_view name) -> calc::CaptionLabel & {
        return child<FlagLabel>(*this, name).caption();
    };
    m_current = std::make_unique<calc::CurrentGroup>(
        calc::CurrentForm { field("txtVrefC"), field("txtR1C"), field("txtILC"), field("txtVinC"),
            field("txtVoutC"), field("txtPvC"), flag("bolRc"), flag("bolIc") });
    m_voltage = std::make_unique<calc::VoltageGroup>(
        calc::VoltageForm { field("txtIadj"), field("txtR1"), field("txtR2"), field("txtVout"),
            field("txtILmax"), field("txtVin"), field("txtPV"), flag("bolR"), flag("bolV") });
    m_current->bind();
    m_voltage->bind();
    connect(&child<QPushButton>(*this, "btC"), &QPushButton::clicked, this,
        [this] { m_voltage->btC_Click(); });
    connect(&child<QPushButton>(*this, "btCC"), &QPushButton::clicked, this,
        [this] { m_current->btCC_Click(); });
}

Frm317::~Frm317() = default;
