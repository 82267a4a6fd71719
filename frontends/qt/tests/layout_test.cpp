// SPDX-License-Identifier: MIT
// The window's appearance by its controls' names, on the offscreen platform: the rules that catch
// real faults in the layout (counts, sizes, rows, overlaps, fonts, tooltips), a few places taken
// straight from the drawing, and the frame. What a user sees the window do (the focus order, the
// keys) is the behaviour table's (contract_test.cpp).

#include "frontends/qt/application.h"
#include "frontends/qt/frm317.h"
#include "layout/layout.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString qstr(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Turns a place in the table's twips into pixels, each number by itself: a width of 735 and a
// height of 315 give 49 x 21, at 15 twips to the pixel.
QRect pixels(int x, int y, int width, int height)
{
    return { layout::px(x), layout::px(y), layout::px(width), layout::px(height) };
}

// A label that shows text returns a null pixmap.
bool isPicture(const QLabel *label) { return !label->pixmap().isNull(); }

// The mean of the red, green and blue differences of two images of the same size, 0 to 255.
double meanDifference(const QImage &a, const QImage &b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            total += std::abs(qRed(lineA[x]) - qRed(lineB[x]))
                + std::abs(qGreen(lineA[x]) - qGreen(lineB[x]))
                + std::abs(qBlue(lineA[x]) - qBlue(lineB[x]));
    }
    return total / 3 / (double(a.width()) * a.height());
}

} // namespace

class LayoutTest : public QObject
{
    Q_OBJECT

private:
    // Made by init and destroyed by cleanup around each test, so no test sees what another typed,
    // resized or focused.
    std::unique_ptr<Frm317> m_window;

    // A control of the wrong type counts as missing. Either way the run ends here, so the tests
    // use the pointer without a check.
    template <typename T = QWidget> T *get(std::string_view name)
    {
        T *widget = m_window->findChild<T *>(qstr(name));
        if (!widget)
            qFatal("no control %s", qPrintable(qstr(name)));
        return widget;
    }

private slots:
    void initTestCase() { setUpApplication(); }
    void init()
    {
        m_window = std::make_unique<Frm317>();
        m_window->show();
        // Exposed is enough for geometry and painting. A test that depends on keyboard focus has
        // to activate the window as well.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void countsPerKind()
    {
        // The kinds add up: 13 fields, 2 buttons and 62 labels make 77. Only direct children
        // count, so that helper widgets inside a control would not change the number.
        const auto children = m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(children.size(), 77);
        QCOMPARE(m_window->findChildren<QLineEdit *>().size(), 13);
        QCOMPARE(m_window->findChildren<QPushButton *>().size(), 2);
        const auto labels = m_window->findChildren<QLabel *>();
        QCOMPARE(std::count_if(labels.begin(), labels.end(), isPicture), 2);
        // The 62 are Label1 to Label56, the two pictures and the four hidden flags, which are
        // QLabels too.
        QCOMPARE(labels.size(), 62);
        for (int i = 1; i <= 56; ++i)
            QVERIFY2(m_window->findChild<QLabel *>(u"Label%1"_s.arg(i)),
                qPrintable(u"Label%1"_s.arg(i)));
        QVERIFY(isPicture(get<QLabel>("Image1")));
        QVERIFY(isPicture(get<QLabel>("Image2")));
    }

    // Every widget stands where the table puts it, inside the client area; labels lie beneath
    // the fields (the "=" reaches under a field's left edge).
    void controlsStandWhereTheTableSays()
    {
        const QRect client(
            0, 0, layout::px(layout::kClientWidth), layout::px(layout::kClientHeight));
        // Compared first, because the containment check below relies on the client area having
        // this size.
        QCOMPARE(m_window->size(), client.size());
        for (const layout::Control &c : layout::kControls) {
            const QWidget *widget = get(c.name);
            QCOMPARE(widget->geometry(), pixels(c.x, c.y, c.width, c.height));
            QVERIFY2(client.contains(widget->geometry()), qPrintable(qstr(c.name)));
        }
        for (const layout::Row &row : layout::kRows) {
            QWidget *field = get(row.fieldName);
            // childAt gives the topmost visible child at a point. The probe is on the field's left
            // edge, 5 pixels down, where the "=" label reaches under it; a label stacked above the
            // field would be found instead.
            QCOMPARE(m_window->childAt(field->geometry().topLeft() + QPoint(0, 5)), field);
        }
    }

    // These numbers are written out and not read from the layout table, so a wrong entry in the
    // table shows up here although the test above would agree with it. The clear button at 6060,
    // 3780 twips, for example, must stand at pixel 404, 252.
    void placesFromTheDrawing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("heading left") << u"Label2"_s << QRect(660, 60, 2235, 255);
        QTest::newRow("picture right") << u"Image2"_s << QRect(4140, 360, 2280, 1710);
        QTest::newRow("formula left") << u"Label3"_s << QRect(60, 2100, 3375, 255);
        QTest::newRow("Vref field") << u"txtVrefC"_s << QRect(4380, 2460, 735, 315);
        QTest::newRow("Lmax subscript") << u"Label42"_s << QRect(1860, 2580, 375, 255);
        QTest::newRow("microampere unit") << u"Label19"_s << QRect(1440, 2460, 315, 255);
        QTest::newRow("clear right") << u"btCC"_s << QRect(6060, 3780, 735, 315);
        QTest::newRow("flag") << u"bolIc"_s << QRect(5760, 3780, 255, 255);
    }
    void placesFromTheDrawing()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        const QWidget *w = m_window->findChild<QWidget *>(name);
        // A missing name fails just this data row, where get() would end the run.
        QVERIFY(w);
        QCOMPARE(w->geometry(), pixels(twips.x(), twips.y(), twips.width(), twips.height()));
    }

    // Captions, fonts and alignment as the table gives them. Where an Arial-metric face is
    // installed (the setup installs one) the bold texts use it at the table's size; elsewhere a
    // caption may be set smaller so that it fits its box (captionsFitTheirBoxes).
    void fontsCaptionsAndAlignment()
    {
        // Decides how strict the size check at the end of the loop is: exact with one of these two
        // faces, an upper limit without them.
        const QStringList families = QFontDatabase::families();
        const bool arialMetric =
            families.contains(u"Arial"_s) || families.contains(u"Liberation Sans"_s);
        for (const layout::Control &c : layout::kControls) {
            const QString name = qstr(c.name);
            QWidget *w = get(c.name);
            // The cast is null for fields and buttons, which go straight on to the font checks.
            // Flags are included: they have a caption in the table but must be hidden.
            if (auto *label = qobject_cast<QLabel *>(w); label && c.kind != layout::Kind::Picture) {
                QCOMPARE(label->text(), qstr(c.text));
                QCOMPARE(
                    bool(label->alignment() & Qt::AlignHCenter), c.align == layout::Align::Centre);
                QVERIFY(!label->autoFillBackground()); // transparent over the orange
                QCOMPARE(label->isVisible(), c.kind != layout::Kind::FlagLabel);
            }
            // QFont holds what was asked for, QFontInfo the face the system found for it. Weight,
            // slant and family are therefore checked on the info, the point size on the font.
            const QFontInfo info(w->font());
            QVERIFY(!w->font().underline() && !w->font().strikeOut() && !info.italic());
            if (c.font == layout::Font::Default) {
                QCOMPARE(w->font(), m_window->font()); // the window's own font, regular
                QVERIFY2(!info.bold(), qPrintable(name));
                QVERIFY(info.pointSizeF() < layout::kBoldPoints);
                // In the face the bold captions resolve to, whatever else is installed: a
                // desktop's general font may resolve to a monospaced face.
                QCOMPARE(info.family(), QFontInfo(get("Label17")->font()).family());
                // A monospaced face would be wider than the captions' boxes were drawn for.
                QVERIFY2(!info.fixedPitch(), qPrintable(name + u": "_s + info.family()));
                continue;
            }
            QVERIFY2(info.bold(), qPrintable(name));
            // Set where the test runs with a font configuration of its own.
            if (const QString expected = qEnvironmentVariable("EXPECTED_BOLD_FAMILY");
                !expected.isEmpty())
                QCOMPARE(info.family(), expected);
            // Default has been dealt with above, so whatever is not Bold here is held to the
            // formula size.
            const qreal points =
                c.font == layout::Font::Bold ? layout::kBoldPoints : layout::kFormulaPoints;
            if (arialMetric) {
                QVERIFY2(info.family() == u"Arial"_s || info.family() == u"Liberation Sans"_s,
                    qPrintable(name + u": "_s + info.family()));
                QCOMPARE(w->font().pointSizeF(), points);
            } else {
                // Captions may shrink to fit but must not grow beyond the table's size.
                QVERIFY2(w->font().pointSizeF() <= points, qPrintable(name));
            }
        }
    }

    // No caption is cut off, whatever face the system resolved for Arial.
    void captionsFitTheirBoxes()
    {
        for (const layout::Control &c : layout::kControls) {
            // Pictures have no caption and the flags are hidden, so only plain labels are
            // measured.
            if (c.kind != layout::Kind::Label)
                continue;
            const QLabel *label = get<QLabel>(c.name);
            const QFontMetricsF metrics(label->font());
            // The advance is fractional and the width whole: 40.4 in a box of 40 fails, 40.0
            // passes.
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(),
                qPrintable(qstr(c.name) + u" \""_s + label->text() + u"\" in "_s
                    + QFontInfo(label->font()).family()));
            // The height covers ascent and descent, so letters such as g and p are not cut off
            // below either.
            QVERIFY2(metrics.height() <= label->height(), qPrintable(qstr(c.name)));
        }
    }

    // Every control shows the table's tooltip, or none where the table gives none (the table's
    // own test pins the texts).
    void tooltips()
    {
        for (const layout::Control &c : layout::kControls)
            QCOMPARE(get(c.name)->toolTip(), qstr(c.tooltip));
    }

    void picturesButtonsAndWindow()
    {
        for (const char *name : { "Image1", "Image2" }) {
            const QLabel *picture = get<QLabel>(name);
            // The size in logical pixels holds at any scale factor; the plain pixmap size would be
            // 304 x 228 at a factor of 2.
            QCOMPARE(picture->pixmap().deviceIndependentSize(), QSizeF(152, 114));
            QCOMPARE(picture->size(), QSize(152, 114));
            // With scaled contents the label would stretch any pixmap to its own size, and the
            // drawing would no longer appear pixel for pixel.
            QVERIFY(!picture->hasScaledContents());
            // A frame would take its width out of the 152 x 114 that the picture fills exactly.
            QCOMPARE(picture->frameShape(), QFrame::NoFrame);
        }
        for (const char *name : { "btC", "btCC" }) {
            const QPushButton *button = get<QPushButton>(name);
            QCOMPARE(button->text(), u"C"_s);
            QCOMPARE(button->palette().color(QPalette::Button), QColor(255, 128, 128));
        }
        QCOMPARE(m_window->windowTitle(), u"Berechnungen zum Einsatz der Serie 317-ICs"_s);
        QCOMPARE(m_window->palette().color(QPalette::Window), QColor(255, 192, 128));
        QVERIFY(m_window->autoFillBackground());
        // value(0) gives an invalid size for a missing icon, so the comparison fails instead of
        // reading past the end. The 1x drawing is expected first, also on dense screens.
        QCOMPARE(m_window->windowIcon().availableSizes().value(0), QSize(70, 72));

        const Qt::WindowFlags flags = m_window->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        for (Qt::WindowType hint : { Qt::WindowTitleHint, Qt::WindowSystemMenuHint,
                 Qt::WindowMinimizeButtonHint, Qt::WindowCloseButtonHint })
            QVERIFY(flags.testFlag(hint));
        // Taking away the button does not stop a window from being maximised by other means. The
        // window must return to its normal state by itself, which may take some events, so the
        // check is repeated until it holds or times out.
        m_window->showMaximized();
        QTRY_VERIFY(!m_window->isMaximized());
        // Leaving the maximised state must not hide the window.
        QVERIFY(m_window->isVisible());
    }

    // Run at QT_SCALE_FACTOR 1 to 3: the window scales evenly, and the pictures and the icon come
    // from the images drawn for dense screens, not from smaller ones blown up. At 1, 2 and 3 a
    // picture is its drawing for that density, pixel for pixel; between, it is about as close to
    // the vector drawing rasterised at its size as the drawing of the next density up, brought
    // down, is, and closer than the drawing of the density below, blown up. Measured at 1.25 to
    // 2.5, in the mean of 255: 1.50 to 1.75 for the constant-voltage picture and 1.04 to 1.20 for
    // the other; the smaller drawing blown up differs by 2.30 to 5.81 and 1.55 to 3.71.
    void scalesEvenly()
    {
        const qreal dpr = qApp->devicePixelRatio();
        QCOMPARE(m_window->devicePixelRatio(), dpr);
        const QImage shot = m_window->grab().toImage();
        QCOMPARE(shot.size(), (QSizeF(473, 277) * dpr).toSize());
        struct Picture
        {
            const char *name, *file;
            double largestMean;
        };
        for (const auto &[name, file, largestMean] :
            { Picture { "Image1", "constant_voltage", 2.0 },
                Picture { "Image2", "constant_current", 1.35 } }) {
            const QLabel *label = get<QLabel>(name);
            const QPixmap pixmap = label->pixmap();
            QCOMPARE(pixmap.devicePixelRatio(), dpr);
            QCOMPARE(pixmap.size(), (QSizeF(152, 114) * dpr).toSize());
            // Where the scale leaves a fraction of a device pixel, the pixmap takes the nearest.
            const QSizeF logical = pixmap.deviceIndependentSize();
            QVERIFY(qAbs(logical.width() - 152) * dpr < 1);
            QVERIFY(qAbs(logical.height() - 114) * dpr < 1);
            const QRect at((QPointF(label->pos()) * dpr).toPoint(), pixmap.size());
            const QImage shown = shot.copy(at).convertToFormat(QImage::Format_RGB32);
            const QString stem =
                u"%1/%2"_s.arg(QLatin1StringView(LAYOUT_IMAGES_DIR), QLatin1StringView(file));
            if (dpr == 1.0 || dpr == 2.0 || dpr == 3.0) {
                // Shown pixel for pixel from the drawing made for this density.
                const QString suffix = dpr == 1.0 ? QString() : u"@%1x"_s.arg(int(dpr));
                const QImage drawn(stem + suffix + u".jpg"_s);
                QVERIFY(!drawn.isNull());
                QCOMPARE(shown, drawn.convertToFormat(QImage::Format_RGB32));
            } else {
                QSvgRenderer vector(stem + u".svg"_s);
                QVERIFY(vector.isValid());
                QImage drawn(shown.size(), QImage::Format_RGB32);
                drawn.fill(Qt::white);
                QPainter painter(&drawn);
                vector.render(&painter);
                painter.end();
                const double difference = meanDifference(shown, drawn);
                // The drawing of the density below, blown up to the same size: what a blurred
                // picture would be.
                const int below = int(dpr);
                const QImage smaller(
                    stem + (below == 1 ? QString() : u"@%1x"_s.arg(below)) + u".jpg"_s);
                QVERIFY(!smaller.isNull());
                const double blownUp = meanDifference(
                    smaller.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32),
                    drawn);
                qInfo("%s at %.2f: a mean of %.2f from the vector drawing, %.2f for the %dx "
                      "drawing blown up",
                    name, dpr, difference, blownUp, below);
                QVERIFY2(difference <= largestMean && difference < blownUp,
                    qPrintable(u"%1 differs from the vector drawing by %2 in the mean, the %3x "
                               u"drawing blown up by %4"_s.arg(QLatin1StringView(name))
                                   .arg(difference)
                                   .arg(below)
                                   .arg(blownUp)));
            }
        }
        const QList<QSize> iconSizes = m_window->windowIcon().availableSizes();
        QVERIFY(iconSizes.contains(QSize(70, 72)));
        QCOMPARE(iconSizes.contains(QSize(140, 144)), dpr > 1.0);
    }

    void resizingMovesNothing()
    {
        // Keyed by object name, so the comparison relies on the direct children having different
        // names.
        QHash<QString, QRect> before;
        for (const QWidget *w : m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            before.insert(w->objectName(), w->geometry());
        // One size above and one below the normal 473 x 277. The small one also shows that no
        // minimum size holds the window open.
        for (const QSize size : { QSize(900, 700), QSize(120, 80) }) {
            m_window->resize(size);
            QCoreApplication::processEvents();
            QCOMPARE(m_window->size(), size);
            for (const QWidget *w : m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                QCOMPARE(w->geometry(), before.value(w->objectName()));
        }
    }

    void accessibleNames()
    {
        // The table's names; the hidden flags, which no client reaches, carry their own.
        for (const layout::Control &c : layout::kControls)
            QCOMPARE(get(c.name)->accessibleName(),
                qstr(c.kind == layout::Kind::FlagLabel ? c.name : c.accessibleName));
        QCOMPARE(get("txtR1C")->accessibleName(), u"Konstanter Strom: Widerstand R1 in Ohm"_s);

        // The hidden flags are no part of what assistive technology sees.
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.get());
        QVERIFY(window);
        QSet<QObject *> exposed;
        for (int i = 0; i < window->childCount(); ++i)
            exposed << window->child(i)->object();
        QCOMPARE(exposed.size(), 73);
        for (const char *flag : { "bolR", "bolV", "bolRc", "bolIc" })
            QVERIFY2(!exposed.contains(get(flag)), flag);
        QVERIFY(exposed.contains(get("txtPV")));
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
