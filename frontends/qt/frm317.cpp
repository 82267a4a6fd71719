// SPDX-License-Identifier: MIT
#include "frontends/qt/frm317.h"

#include "calc/groups.h"
#include "frontends/qt/accessibility.h"
#include "frontends/qt/controls.h"
#include "frontends/qt/fields.h"
#include "frontends/qt/fonts.h"
#include "frontends/qt/pictures.h"
#include "layout/layout.h"

#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <string_view>

namespace qt {

namespace {

// Undoes a maximise that a window manager applies although the window offers none (some ignore
// the missing maximise button).
class NoMaximise : public QObject
{
public:
    explicit NoMaximise(QWidget *window)
        : QObject(window)
    {
        // A timer of no time: the window is restored once the state change that is being
        // delivered has finished.
        m_restore.setSingleShot(true);
        m_restore.setInterval(0);
        connect(&m_restore, &QTimer::timeout, window, &QWidget::showNormal);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto *window = qobject_cast<QWidget *>(watched);
            if (window && window->windowState().testFlag(Qt::WindowMaximized))
                m_restore.start();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTimer m_restore;
};

// The control of that table name; a name the table lacks is a fault of the program, which stops
// it at once.
template <typename T> T &child(const QWidget &window, std::string_view name)
{
    T *widget = window.findChild<T *>(
        QLatin1StringView(name.data(), qsizetype(name.size())), Qt::FindDirectChildrenOnly);
    if (!widget)
        qFatal("frm317 has no control %.*s", int(name.size()), name.data());
    return *widget;
}

// A sizable frame with a title, the system menu, minimise and close, and no maximise.
constexpr Qt::WindowFlags kFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

} // namespace

Frm317::Frm317(QWidget *parent)
    : QWidget(parent, kFrame)
{
    // Before the first change that a screen reader is told of (the title, with Qt 6.8): the
    // window's accessible interface is made then, and kept.
    installWindowAccessibility();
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

    QWidget *previous = nullptr;
    for (std::string_view name : layout::kFocusOrder) {
        auto &widget = child<QWidget>(*this, name);
        if (previous)
            setTabOrder(previous, &widget);
        previous = &widget;
    }
    child<QWidget>(*this, layout::kFocusOrder.front()).setFocus();

    m_groups = std::make_unique<calc::Groups>(
        [this](std::string_view name) -> calc::TextField & {
            return child<FieldEdit>(*this, name).field();
        },
        [this](
            std::string_view name) -> calc::FlagLabel & { return child<FlagLabel>(*this, name); });
    connect(&child<QPushButton>(*this, "btC"), &QPushButton::clicked, this,
        [this] { m_groups->voltage.btC_Click(); });
    connect(&child<QPushButton>(*this, "btCC"), &QPushButton::clicked, this,
        [this] { m_groups->current.btCC_Click(); });
}

Frm317::~Frm317() = default;

} // namespace qt
