/*
 * Builds the calculator window from the control table and connects it to the two calculation
 * groups. The constructor creates a widget for each table entry and gives it its table name; tab
 * order, initial focus and the groups' inputs are then found by looking those names up. The groups
 * receive the calc-side objects that the field and flag widgets expose, and button clicks are
 * forwarded to them. Helpers supply fonts, density-aware pictures and an accessibility view
 * without the hidden flags. The order is fixed: named widgets first, then the groups, then their
 * binding.
 */
#include "frm317.h"

#include "baked_image.h"
#include "groups.h"
#include "layout.h"
#include "widgets.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <limits>
#include <string_view>

namespace {

// At 96 dpi 7 points are about 9 pixels, which leaves room in the label boxes of 255 twips, 17
// pixels.
constexpr qreal kSubscriptPoints = 7;

QColor colour(layout::Rgb rgb) { return { rgb.r, rgb.g, rgb.b }; }

// Twips to pixels by whole division, exact because the table keeps to multiples of 15. txtIadj, at
// 660, 2460 and sized 735 x 315 twips, lands at 44, 164 with 49 x 21 pixels.
QRect placeOf(const layout::Control &control)
{
    return { layout::px(control.x), layout::px(control.y), layout::px(control.width),
        layout::px(control.height) };
}

// Arial where it is installed, otherwise Liberation Sans, which has Arial's metrics and is what
// fontconfig substitutes for it. Naming the installed face directly spares Qt a fontconfig
// substitution search per font at start-up.
QString arialFamily()
{
    // families() lists the installed faces without resolving aliases as hasFamily() does.
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : { QStringLiteral("Arial"), QStringLiteral("Liberation Sans") })
        if (installed.contains(family))
            return family;
    // With neither face installed, Qt has to substitute for Arial, and the sans serif hint set in
    // boldFont() guides that choice.
    return QStringLiteral("Arial");
}

QFont boldFont(const QString &family, qreal points)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setWeight(QFont::Bold);
    return font;
}

// The window as assistive technology sees it: every control but the hidden flags, which hold
// program state and mean nothing to a user.
class WindowAccessible : public QAccessibleWidget
{
public:
    explicit WindowAccessible(QWidget *window)
        : QAccessibleWidget(window, QAccessible::Window)
    { }
    // Count, lookup by index and reverse lookup all go through the same filtered list, so their
    // numbering agrees as long as the window's children do not change in between.
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> all = children();
        return index >= 0 && index < all.size()
            ? QAccessible::queryAccessibleInterface(all.at(index))
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // An interface whose object is not a widget casts to null, which is never in the list, so
        // the answer is -1, as it is for a hidden flag.
        return child ? int(children().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

private:
    // Read afresh each time: the interface may be asked for while the window is being built.
    QList<QWidget *> children() const
    {
        QList<QWidget *> visible;
        // The window also owns plain objects, such as the event filter and the button style, hence
        // the test for widgets before the static cast.
        for (QObject *child : widget()->children())
            if (child->isWidgetType() && !qobject_cast<FlagLabel *>(child))
                visible << static_cast<QWidget *>(child);
        return visible;
    }
};

QAccessibleInterface *accessibleFactory(const QString &, QObject *object)
{
    if (auto *window = qobject_cast<Frm317 *>(object))
        return new WindowAccessible(window);
    // Null tells Qt that this factory has nothing for the object, so the standard interfaces still
    // serve the other widgets.
    return nullptr;
}

// A picture at the screen's density: the 1x image on ordinary screens; on dense ones the image
// drawn at twice the size ("name@2x.ext"), brought to the exact device size if the scale is not 2.
QPixmap picture(const QString &path, const QSize &logicalSize)
{
    const qreal dpr = qApp->devicePixelRatio();
    // logicalSize plays no part here: the 1x image is shown as loaded.
    if (dpr <= 1.0)
        return QPixmap::fromImage(baked::load(path));
    const qsizetype dot = path.lastIndexOf(u'.');
    QImage dense = baked::load(path.left(dot) + QStringLiteral("@2x") + path.mid(dot));
    // A circuit picture of 2280 x 1710 twips is 152 x 114 logical pixels; at a scale of 1.5 it
    // needs 228 x 171 device pixels.
    const QSize deviceSize = (QSizeF(logicalSize) * dpr).toSize();
    if (dense.size() != deviceSize)
        dense = dense.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Without the ratio, the label would take the device pixels for logical ones and show the
    // picture too large.
    dense.setDevicePixelRatio(dpr);
    return QPixmap::fromImage(std::move(dense));
}

// The 70 x 72 icon, and on dense screens also its 2x drawing.
QIcon programIcon()
{
    QIcon icon(QPixmap::fromImage(baked::load(QStringLiteral(":/images/icon.raw"))));
    if (qApp->devicePixelRatio() > 1.0) {
        QImage dense = baked::load(QStringLiteral(":/images/icon@2x.raw"));
        // Fixed at 2, not the screen's ratio, because the image is not rescaled here; QIcon picks
        // and fits a pixmap itself.
        dense.setDevicePixelRatio(2.0);
        icon.addPixmap(QPixmap::fromImage(std::move(dense)));
    }
    return icon;
}

// Finds a direct child by object name and type. Both must match the table entry, for the result is
// dereferenced; the assertion catches a mismatch in debug builds.
template <typename T> T &child(const QWidget &window, std::string_view name)
{
    T *widget = window.findChild<T *>(
        QLatin1StringView(name.data(), name.size()), Qt::FindDirectChildrenOnly);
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
    setWindowTitle(QString::fromUtf8(layout::kCaption));
    setWindowIcon(programIcon());
    resize(layout::px(layout::kClientWidth), layout::px(layout::kClientHeight));
    installEventFilter(new NoMaximise(this));

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour(layout::kBackColour));
    // The labels stand on the orange, so their text keeps the dark standard colour under any
    // desktop theme.
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);

    // Children inherit this font, so the loop below sets none for entries marked Font::Default.
    setFont(windowFont());

    const QString arial = arialFamily();
    const QFont bold = boldFont(arial, 9.75);
    const QFont formula = boldFont(arial, 8.25);
    auto *buttonStyle = new ColouredButtonStyle();
    // QWidget::setStyle() does not take ownership, so the window owns the one instance that both
    // buttons share.
    buttonStyle->setParent(this);
    QPalette buttonPalette = palette;
    buttonPalette.setColor(QPalette::Button, colour(layout::kButtonColour));
    buttonPalette.setColor(QPalette::ButtonText, Qt::black);

    // Labels and pictures first: later widgets stack above earlier ones, and the "=" labels
    // reach just under their fields.
    for (const bool labelsPass : { true, false }) {
        for (const layout::Control &control : layout::kControls) {
            const bool label = control.kind == layout::Kind::Label
                || control.kind == layout::Kind::Flag || control.kind == layout::Kind::Picture;
            // An "=" label spans 420 to 615 twips from its row's origin and the field starts at
            // 600. They overlap by one pixel, which the field covers because it is created in the
            // second pass.
            if (label != labelsPass)
                continue;
            const QString text = QString::fromUtf8(control.text);
            QWidget *widget = nullptr;
            // Each kind must set widget, as the code after the switch uses it unconditionally; a
            // new Kind needs its own case.
            switch (control.kind) {
            case layout::Kind::InputField:
            case layout::Kind::ResultField: {
                auto *edit = new FieldEdit(this);
                edit->setMaxLength(std::numeric_limits<int>::max()); // no length limit
                edit->setText(text);
                edit->setReadOnly(control.kind == layout::Kind::ResultField);
                widget = edit;
                break;
            }
            case layout::Kind::Button: {
                auto *button = new QPushButton(text, this);
                button->setAutoDefault(false);
                button->setPalette(buttonPalette);
                button->setStyle(buttonStyle);
                widget = button;
                break;
            }
            case layout::Kind::Label: {
                auto *labelWidget = new QLabel(text, this);
                if (control.align == layout::Align::Centre)
                    labelWidget->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                else
                    labelWidget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                widget = labelWidget;
                break;
            }
            case layout::Kind::Flag: {
                auto *flag = new FlagLabel(this);
                flag->setText(text);
                flag->setFrameShape(QFrame::Box);
                // An explicitly hidden child stays hidden when the window is shown.
                flag->setVisible(false);
                widget = flag;
                break;
            }
            case layout::Kind::Picture: {
                auto *picture = new QLabel(this);
                // The local variable hides the function of the same name, hence the "::". For
                // pictures the text is the resource path.
                picture->setPixmap(::picture(text, placeOf(control).size()));
                widget = picture;
                break;
            }
            }
            widget->setObjectName(QLatin1StringView(control.name));
            widget->setGeometry(placeOf(control));
            if (control.font == layout::Font::Bold)
                widget->setFont(bold);
            else if (control.font == layout::Font::Formula)
                widget->setFont(formula);
            if (control.tooltip)
                widget->setToolTip(QString::fromUtf8(control.tooltip));
            if (control.accessibleName)
                widget->setAccessibleName(QString::fromUtf8(control.accessibleName));
        }
    }

    // Each call links one neighbouring pair, so 15 names make 14 calls. They must run in list
    // order, since every link builds on the one before.
    QWidget *previous = nullptr;
    for (const char *name : layout::kFocusOrder) {
        auto &widget = child<QWidget>(*this, name);
        if (previous)
            setTabOrder(previous, &widget);
        previous = &widget;
    }
    // The window is not shown yet; Qt remembers the request and applies it when the window becomes
    // active.
    child<FieldEdit>(*this, "txtVrefC").setFocus();

    auto field = [this](std::string_view name) -> calc::TextField & {
        return child<FieldEdit>(*this, name).field();
    };
    auto flag = [this](std::string_view name) -> calc::CaptionLabel & {
        return child<FlagLabel>(*this, name).caption();
    };
    // Arguments are matched by position, and the six fields share one type, as do the two flags,
    // so a swapped pair would still compile.
    m_current = std::make_unique<calc::CurrentGroup>(
        calc::CurrentForm { field("txtVrefC"), field("txtR1C"), field("txtILC"), field("txtVinC"),
            field("txtVoutC"), field("txtPvC"), flag("bolRc"), flag("bolIc") });
    // Again positional, but in a different order: Vout comes before Vin here, while the current
    // form takes Vin first.
    m_voltage = std::make_unique<calc::VoltageGroup>(
        calc::VoltageForm { field("txtIadj"), field("txtR1"), field("txtR2"), field("txtVout"),
            field("txtILmax"), field("txtVin"), field("txtPV"), flag("bolR"), flag("bolV") });
    // The static initialiser runs once per process, so further windows do not install the factory
    // again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)factoryInstalled;

    // The start texts 50, 240 and 1,25 were entered before the groups existed, so filling them in
    // ran no group code.
    m_current->bind();
    m_voltage->bind();
    // The names are easily confused: btC belongs to the voltage group, btCC to the current group.
    connect(&child<QPushButton>(*this, "btC"), &QPushButton::clicked, this,
        [this] { m_voltage->btC_Click(); });
    connect(&child<QPushButton>(*this, "btCC"), &QPushButton::clicked, this,
        [this] { m_current->btCC_Click(); });
}

// Defined here because the header only forward-declares the groups, and unique_ptr needs the
// complete types to delete them. As members they go before the base class deletes the child
// widgets.
Frm317::~Frm317() = default;

QFont Frm317::windowFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(kSubscriptPoints);
    return font;
}
