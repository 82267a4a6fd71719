// The window's appearance by its controls' names, on the offscreen platform: the rules that catch
// real faults in the layout (counts, sizes, rows, overlaps, fonts, tooltips), a few places taken
// straight from the drawing, the focus order and the frame.

#include "frm317.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A twip is 1/1440 inch, so at 96 dpi one pixel is 15 twips. The division truncates, and the
// measures used here are multiples of 15: 735 gives 49, 7095 gives 473.
constexpr int px(int twips) { return twips / 15; }

// The quantity rows by name: symbol, subscript, "=", field, unit.
struct RowNames
{
    // These are object names, not captions; get() resolves them at run time. The table below fills
    // them by position, so the order of the members matters.
    const char *symbol, *subscript, *equals, *field, *unit;
};
// The thirteen rows use up Label5 to Label56, four labels each. Within a row the unit's number
// comes before that of the "=": Label17, Label18, then Label20 for "=" and Label19 for the unit.
constexpr RowNames kRows[] = {
    { "Label17", "Label18", "Label20", "txtIadj", "Label19" },
    { "Label21", "Label22", "Label24", "txtR1", "Label23" },
    { "Label25", "Label26", "Label28", "txtR2", "Label27" },
    { "Label33", "Label34", "Label36", "txtVout", "Label35" },
    { "Label41", "Label42", "Label44", "txtILmax", "Label43" },
    { "Label29", "Label30", "Label32", "txtVin", "Label31" },
    { "Label37", "Label38", "Label40", "txtPV", "Label39" },
    { "Label5", "Label6", "Label8", "txtVrefC", "Label7" },
    { "Label9", "Label10", "Label12", "txtR1C", "Label11" },
    { "Label13", "Label14", "Label16", "txtILC", "Label15" },
    { "Label45", "Label46", "Label48", "txtVinC", "Label47" },
    { "Label53", "Label54", "Label56", "txtVoutC", "Label55" },
    { "Label49", "Label50", "Label52", "txtPvC", "Label51" },
};

// A label that shows text has a null pixmap, which is what tells the two kinds apart.
bool isPicture(const QLabel *label) { return !label->pixmap().isNull(); }

} // namespace

// Qt Test calls the private slots by itself and wraps init() and cleanup() around each test and
// each data row. Every test thus starts with a fresh window, and the tests may resize it or move
// the focus without affecting one another.
class LayoutTest : public QObject
{
    Q_OBJECT

private:
    // Null outside the span from init() to cleanup(), so get() works only inside a test.
    std::unique_ptr<Frm317> m_window;

    // The type argument is part of the search: a control with the right name but another class
    // counts as not found.
    template <typename T = QWidget> T *get(const char *name)
    {
        // qFatal() ends the whole run, not just one test. The QVERIFY macros are no option here,
        // because they leave with a bare return and this function must return a pointer.
        T *widget = m_window->findChild<T *>(QLatin1StringView(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

private slots:
    void init()
    {
        // main() of the program does not run in the test, so the style it sets has to be set here
        // too, before the window is built.
        QApplication::setStyle(u"Fusion"_s);
        m_window = std::make_unique<Frm317>();
        m_window->show();
        // Waiting for exposure makes the later checks of visibility, focus and grabbed pixels
        // meaningful. If it fails, the test itself is skipped.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    // The totals fit together: 62 labels, 13 fields and 2 buttons make 77 direct children. The
    // labels are Label1 to Label56, two pictures and four hidden flags.
    void countsPerKind()
    {
        const auto children = m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(children.size(), 77);
        QCOMPARE(m_window->findChildren<QLineEdit *>().size(), 13);
        QCOMPARE(m_window->findChildren<QPushButton *>().size(), 2);
        const auto labels = m_window->findChildren<QLabel *>();
        QCOMPARE(std::count_if(labels.begin(), labels.end(), isPicture), 2);
        QCOMPARE(labels.size(), 62);
        // Looks up each number singly, so a gap or a duplicate that leaves the total unchanged
        // still shows.
        for (int i = 1; i <= 56; ++i)
            QVERIFY2(m_window->findChild<QLabel *>(u"Label%1"_s.arg(i)),
                qPrintable(u"Label%1"_s.arg(i)));
        QVERIFY(isPicture(get<QLabel>("Image1")));
        QVERIFY(isPicture(get<QLabel>("Image2")));
    }

    void placesFollowTheRules()
    {
        // 473 by 277 pixels; scalesEvenly() uses the same size.
        const QRect client(0, 0, px(7095), px(4155));
        QCOMPARE(m_window->size(), client.size());
        for (const QWidget *w : m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(client.contains(w->geometry()), qPrintable(w->objectName()));

        // Collects only fields and buttons for the overlap check. Labels stay out because the "="
        // overlaps its field on purpose.
        QList<QWidget *> boxes;
        for (QLineEdit *field : m_window->findChildren<QLineEdit *>()) {
            QCOMPARE(field->size(), QSize(px(735), px(315)));
            boxes << field;
        }
        for (QPushButton *button : m_window->findChildren<QPushButton *>()) {
            QCOMPARE(button->size(), QSize(px(735), px(315)));
            boxes << button;
        }
        // Starting j at i + 1 compares each pair once and no box with itself: 15 boxes give 105
        // pairs.
        for (qsizetype i = 0; i < boxes.size(); ++i)
            for (qsizetype j = i + 1; j < boxes.size(); ++j)
                QVERIFY2(!boxes[i]->geometry().intersects(boxes[j]->geometry()),
                    qPrintable(boxes[i]->objectName() + u" overlaps "_s + boxes[j]->objectName()));

        // Each row is measured from the top left corner of its symbol, found by going 40 pixels
        // left from the field. For txtVrefC at (292, 164) the origin is (252, 164).
        for (const RowNames &row : kRows) {
            const QPoint origin = get(row.field)->pos() - QPoint(px(600), 0);
            QCOMPARE(get(row.symbol)->geometry(), QRect(origin, QSize(px(195), px(255))));
            // Counted from the origin, the "=" covers columns 28 to 40 and the field starts at
            // column 40, so they share one column. The childAt() check below samples a point in
            // it, which the label would win if it were stacked above the field.
            QCOMPARE(get(row.equals)->geometry(),
                QRect(origin + QPoint(px(420), px(60)), QSize(px(195), px(255))));
            // Only the position is compared for units and subscripts, not their size.
            QCOMPARE(get(row.unit)->pos(), origin + QPoint(px(1380), 0));
            const QString subscript = get<QLabel>(row.subscript)->text();
            // The horizontal offset depends on the subscript's text: 4 pixels for "Lmax", 12 for a
            // digit, 8 for the others. Label42 checks out by hand: origin 1800 plus 60 twips is
            // the 1860 listed in placesFromTheDrawing_data().
            const int dx = subscript == u"Lmax"_s            ? 60
                : subscript == u"1"_s || subscript == u"2"_s ? 180
                                                             : 120;
            QCOMPARE(get(row.subscript)->pos(), origin + QPoint(px(dx), px(120)));
            QCOMPARE(get<QLabel>(row.equals)->text(), u"="_s);
            // Labels lie beneath their field: the "=" reaches under its left edge.
            QVERIFY(m_window->childAt(get(row.field)->geometry().topLeft() + QPoint(0, 5))
                == get(row.field));
        }
    }

    // Qt Test pairs this with placesFromTheDrawing() through the _data suffix. It runs before
    // init(), when there is no window yet, so it may hold only names and numbers.
    void placesFromTheDrawing_data()
    {
        // Column names and types must match the QFETCH lines of the test exactly, or the fetch
        // aborts.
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
        // Searches without get(), so an absent control fails this one row and the other rows still
        // run.
        QVERIFY(w);
        // For Image2 the expected rectangle comes to (276, 24) with size 152 by 114.
        QCOMPARE(w->geometry(),
            QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
    }

    void fontsCaptionsAndAlignment()
    {
        const QString formula1 = u"Vout = 1,25 * (1+ R2/R1) + Iadj * R2  (in V)"_s;
        const QString formula2 = u"IL = Vref / R1   (in A)"_s;
        QCOMPARE(get<QLabel>("Label3")->text(), formula1);
        QCOMPARE(get<QLabel>("Label4")->text(), formula2);
        QCOMPARE(get<QLabel>("Label2")->text(), u"Konstante Spannung"_s);
        QCOMPARE(get<QLabel>("Label1")->text(), u"Konstanter Strom"_s);
        for (const char *ohm : { "Label11", "Label23", "Label27" })
            QCOMPARE(get<QLabel>(ohm)->text(), u"\u03a9"_s);
        for (const char *watt : { "Label39", "Label51" })
            QCOMPARE(get<QLabel>(watt)->text(), u"W"_s);
        QCOMPARE(get<QLabel>("Label19")->text(), u"\u00b5A"_s);

        // A failing check returns from the lambda only. The test is marked as failed, but the loop
        // below goes on to the next control.
        auto expectBold = [](const QWidget *w, qreal points) {
            // QFontInfo describes the font that was actually matched, while w->font() holds what
            // was requested. The family check therefore depends on the fonts installed where the
            // test runs.
            const QFontInfo info(w->font());
            QVERIFY2(info.bold() && !info.italic(), qPrintable(w->objectName()));
            QCOMPARE(w->font().pointSizeF(), points);
            QCOMPARE(info.family(), u"Liberation Sans"_s); // what "Arial" resolves to
            QVERIFY(!w->font().underline() && !w->font().strikeOut());
        };
        QSet<QString> subscripts;
        for (const RowNames &row : kRows)
            subscripts << QLatin1StringView(row.subscript);
        for (QWidget *w : m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QString name = w->objectName();
            auto *label = qobject_cast<QLabel *>(w);
            // Pictures show no text, so the font and alignment rules do not apply to them.
            if (label && isPicture(label))
                continue;
            if (name == u"Label3"_s || name == u"Label4"_s) {
                expectBold(w, 8.25);
            } else if (subscripts.contains(name) || name.startsWith(u"bol"_s)) {
                QCOMPARE(w->font(), m_window->font()); // the window's own font, regular
                QVERIFY(!QFontInfo(w->font()).bold());
                QVERIFY(QFontInfo(w->font()).pointSizeF() < 9.75);
            } else {
                // What is left here: headings, symbols, "=" signs, units, fields and buttons.
                expectBold(w, 9.75);
            }
            if (label) {
                const bool centred = name == u"Label1"_s || name == u"Label2"_s
                    || name == u"Label3"_s || name == u"Label4"_s;
                QCOMPARE(bool(label->alignment() & Qt::AlignHCenter), centred);
                QVERIFY(!label->autoFillBackground()); // transparent over the orange
                // isVisible() is true only because init() has shown the window; the flags must
                // stay hidden even then.
                QCOMPARE(label->isVisible(), !name.startsWith(u"bol"_s));
            }
        }
        // Every subscript fits its box in the window's font.
        for (const RowNames &row : kRows) {
            const QLabel *sub = get<QLabel>(row.subscript);
            QVERIFY2(
                sub->fontMetrics().horizontalAdvance(sub->text()) <= sub->width(), row.subscript);
        }
    }

    // The symbol's tooltip is the reference for its row; the subscript, "=" and unit must repeat
    // it.
    void tooltips()
    {
        for (const RowNames &row : kRows) {
            const QString shared = get(row.symbol)->toolTip();
            for (const char *member : { row.subscript, row.equals, row.unit })
                QCOMPARE(get(member)->toolTip(), shared);
            const QString field = get(row.field)->toolTip();
            QVERIFY2(!field.isEmpty(), row.field);
            // These three fields carry a text of their own. The comparison below works both ways:
            // theirs must differ from the row's, every other field's must equal it.
            const bool ownFieldTip = QByteArrayView(row.field) == "txtIadj"
                || QByteArrayView(row.field) == "txtR1" || QByteArrayView(row.field) == "txtVrefC";
            QCOMPARE(field == shared, !ownFieldTip);
        }
        // The labels of the Iadj row have no tooltip at all; only its field does.
        QCOMPARE(get("Label17")->toolTip(), QString());
        QCOMPARE(get("txtIadj")->toolTip(),
            u"Dieser Wert liegt lt. Datenblatt typisch bei 50 \u00b5A (max bei 100 \u00b5A)"_s);
        QCOMPARE(get("txtVrefC")->toolTip(), u"interne Referenzspannung (1,20 V ... 1,30 V)"_s);
        // Label23 is the unit of the R1 row, so through the loop above this text also holds for
        // that row's other labels.
        QCOMPARE(get("Label23")->toolTip(), u"dieser Widerstand sollte konstant bleiben"_s);
        for (const char *none :
            { "Label1", "Label2", "Label3", "Label4", "Image1", "Image2", "btC", "btCC" })
            QCOMPARE(get(none)->toolTip(), QString());
    }

    void picturesButtonsAndWindow()
    {
        for (const char *name : { "Image1", "Image2" }) {
            const QLabel *picture = get<QLabel>(name);
            QCOMPARE(picture->pixmap().deviceIndependentSize(), QSizeF(152, 114));
            QCOMPARE(picture->size(), QSize(152, 114));
            QVERIFY(!picture->hasScaledContents());
            QCOMPARE(picture->frameShape(), QFrame::NoFrame);
        }
        for (const char *name : { "btC", "btCC" }) {
            const QPushButton *button = get<QPushButton>(name);
            QCOMPARE(button->text(), u"C"_s);
            QCOMPARE(button->palette().color(QPalette::Button), QColor(255, 128, 128));
            // In a dialog, Enter in a field clicks a default or auto-default button.
            // enterAndEscapePressNoButton() tests the resulting behaviour.
            QVERIFY(!button->isDefault() && !button->autoDefault());
        }
        QCOMPARE(m_window->windowTitle(), u"Berechnungen zum Einsatz der Serie 317-ICs"_s);
        QCOMPARE(m_window->palette().color(QPalette::Window), QColor(255, 192, 128));
        QVERIFY(m_window->autoFillBackground());
        // value(0) yields an invalid size for an empty list, so an icon that did not load fails
        // the comparison instead of crashing.
        QCOMPARE(m_window->windowIcon().availableSizes().value(0), QSize(70, 72));

        const Qt::WindowFlags flags = m_window->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        for (Qt::WindowType hint : { Qt::WindowTitleHint, Qt::WindowSystemMenuHint,
                 Qt::WindowMinimizeButtonHint, Qt::WindowCloseButtonHint })
            QVERIFY(flags.testFlag(hint));
        // A request to maximize must be undone by the window. The state changes through the event
        // loop, hence the polling check, and the window must not vanish in the process.
        m_window->showMaximized();
        QTRY_VERIFY(!m_window->isMaximized());
        QVERIFY(m_window->isVisible());
    }

    // Run at QT_SCALE_FACTOR 1, 1.5 and 2: the window scales evenly, and the pictures and the
    // icon come from the images drawn for dense screens, not from the 1x files blown up.
    void scalesEvenly()
    {
        const qreal dpr = qApp->devicePixelRatio();
        QCOMPARE(m_window->devicePixelRatio(), dpr);
        const QImage shot = m_window->grab().toImage();
        // toSize() rounds to nearest: at 1.5 the window's 709.5 by 415.5 become 710 by 416.
        QCOMPARE(shot.size(), (QSizeF(473, 277) * dpr).toSize());
        for (const auto &[name, file] : { std::pair { "Image1", "constant_voltage" },
                 std::pair { "Image2", "constant_current" } }) {
            const QLabel *label = get<QLabel>(name);
            const QPixmap pixmap = label->pixmap();
            QCOMPARE(pixmap.devicePixelRatio(), dpr);
            QCOMPARE(pixmap.size(), (QSizeF(152, 114) * dpr).toSize());
            QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(152, 114));
            // At 1.5 the picture is 228 by 171 pixels and matches neither file pixel for pixel, so
            // only its size is checked there.
            if (dpr == 1.0 || dpr == 2.0) {
                // Shown pixel for pixel from the drawing made for this density.
                const QString suffix = dpr == 2.0 ? u"@2x"_s : QString();
                const QImage drawn(
                    QFINDTESTDATA(u"../images/%1%2.jpg"_s.arg(QLatin1StringView(file), suffix)));
                QVERIFY(!drawn.isNull());
                // The grab is in device pixels, so the label's position has to be scaled first:
                // (276, 24) becomes (552, 48) at factor 2.
                const QRect at((QPointF(label->pos()) * dpr).toPoint(), drawn.size());
                // QImage's comparison takes the format into account; converting both sides leaves
                // only the pixels to differ.
                QCOMPARE(shot.copy(at).convertToFormat(QImage::Format_RGB32),
                    drawn.convertToFormat(QImage::Format_RGB32));
            }
        }
        const QList<QSize> iconSizes = m_window->windowIcon().availableSizes();
        QVERIFY(iconSizes.contains(QSize(70, 72)));
        // The double-size icon is expected at 1.5 as well, not just at 2.
        QCOMPARE(iconSizes.contains(QSize(140, 144)), dpr > 1.0);
    }

    void resizingMovesNothing()
    {
        // Keyed by object name, so the names of the children must be unique; an unknown name would
        // yield a null rectangle.
        QHash<QString, QRect> before;
        for (const QWidget *w : m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            before.insert(w->objectName(), w->geometry());
        // One size above and one below the 473 by 277 of the window. The size check after the
        // resize also shows that no minimum or maximum size holds the window back.
        for (const QSize size : { QSize(900, 700), QSize(120, 80) }) {
            m_window->resize(size);
            QCoreApplication::processEvents();
            QCOMPARE(m_window->size(), size);
            for (const QWidget *w : m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                QCOMPARE(w->geometry(), before.value(w->objectName()));
        }
    }

    void focusOrderWrapsBothWays()
    {
        // Focus exists only in an active window, so activation has to succeed before any key is
        // sent.
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        const QStringList order { u"txtVrefC"_s, u"txtR1C"_s, u"txtILC"_s, u"txtIadj"_s, u"txtR1"_s,
            u"txtR2"_s, u"txtVin"_s, u"txtVout"_s, u"txtPV"_s, u"txtILmax"_s, u"txtVinC"_s,
            u"txtPvC"_s, u"txtVoutC"_s, u"btC"_s, u"btCC"_s };
        QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
        QStringList forward;
        // Records the control first and presses Tab afterwards. The fifteenth Tab leaves btCC,
        // which must bring the focus back to the first field.
        for (int i = 0; i < order.size(); ++i) {
            forward << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(forward, order);
        QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
        QStringList backward;
        // Here the key comes first: the first press wraps from txtVrefC to btCC. Prepending turns
        // the reversed walk round, so it compares with the same list.
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward.prepend(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(backward, order);
    }

    void accessibleNames()
    {
        QSet<QString> names;
        QList<QWidget *> named;
        for (QWidget *w : m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->focusPolicy() != Qt::NoFocus || w->objectName().startsWith(u"Image"_s))
                named << w;
        // 13 fields, 2 buttons and 2 pictures.
        QCOMPARE(named.size(), 17);
        for (const QWidget *w : named) {
            const QString name = w->accessibleName();
            QVERIFY2(!name.isEmpty(), qPrintable(w->objectName()));
            // Names must be unique because captions do not suffice: both buttons read "C".
            QVERIFY2(!names.contains(name), qPrintable(name));
            names << name;
            // Units are spelled out, never left to a screen reader as symbols.
            QVERIFY2(!name.contains(u'\u03a9') && !name.contains(u'\u00b5'), qPrintable(name));
        }
        QCOMPARE(get("txtR1C")->accessibleName(), u"Konstanter Strom: Widerstand R1 in Ohm"_s);

        // The hidden flags are no part of what assistive technology sees.
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.get());
        QVERIFY(window);
        QSet<QObject *> exposed;
        for (int i = 0; i < window->childCount(); ++i)
            exposed << window->child(i)->object();
        // The 77 direct children less the four flags. Collecting into a set means that an object
        // listed twice counts once.
        QCOMPARE(exposed.size(), 73);
        for (const char *flag : { "bolR", "bolV", "bolRc", "bolIc" })
            QVERIFY2(!exposed.contains(get(flag)), flag);
        QVERIFY(exposed.contains(get("txtPV")));
    }

    void enterAndEscapePressNoButton()
    {
        // The spies must be connected before the keys are sent, as they record only later clicks.
        QSignalSpy c(get<QPushButton>("btC"), &QPushButton::clicked);
        QSignalSpy cc(get<QPushButton>("btCC"), &QPushButton::clicked);
        for (const char *name : { "txtR1", "txtPV", "txtVrefC" })
            for (Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape })
                QTest::keyClick(get(name), key);
        QCOMPARE(c.count() + cc.count(), 0);
        // The field's content must also survive the keys, which the click counts alone would not
        // show.
        QCOMPARE(get<QLineEdit>("txtR1")->text(), u"240"_s);
    }
};

// Supplies main() with a QApplication and runs the slots. Neither platform nor scale factor is set
// in this code; both come from the environment.
QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
