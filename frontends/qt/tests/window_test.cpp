// The window through its real widgets on the offscreen platform: typed keys meet the filter,
// edits recalculate, the clear buttons restore their groups, and the usual editing shortcuts
// keep working.

#include "calc/tests/oracle.h"
#include "frontends/qt/application.h"
#include "frontends/qt/frm317.h"
#include "frontends/qt/widgets.h"
#include "layout/layout.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

class WindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Frm317> m_window;
    const QStringList voltage { u"txtIadj"_s, u"txtR1"_s, u"txtR2"_s, u"txtVout"_s, u"txtILmax"_s,
        u"txtVin"_s, u"txtPV"_s };
    const QStringList current { u"txtVrefC"_s, u"txtR1C"_s, u"txtILC"_s, u"txtVinC"_s,
        u"txtVoutC"_s, u"txtPvC"_s };

    QLineEdit *field(const QString &name) { return m_window->findChild<QLineEdit *>(name); }
    QString text(const QString &name) { return field(name)->text(); }
    void click(const QString &name)
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>(name), Qt::LeftButton);
    }
    // Types into a field the way a user does: a real key event per character.
    void type(const QString &name, const QString &keys)
    {
        for (QChar c : keys) {
            if (c == u'\b')
                QTest::keyClick(field(name), Qt::Key_Backspace);
            else
                QTest::keyClick(field(name), c.toLatin1());
        }
    }
    // Selects everything and deletes it: a user edit that never passes the filter.
    void erase(const QString &name)
    {
        field(name)->selectAll();
        QTest::keyClick(field(name), Qt::Key_Delete);
    }
    // A dissipation field is empty or holds IL * (Vin - Vout) of the texts now in its group. It
    // may be empty although those texts read: a failed earlier step blanks it as well.
    QString expectedPower(const QString &current, const QString &vin, const QString &vout)
    {
        return QString::fromStdU16String(oracle::dissipationText(
            current.toStdU16String(), vin.toStdU16String(), vout.toStdU16String()));
    }
    static QString startText(const QString &name)
    {
        const std::string_view text = layout::startText(name.toStdString());
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    // Every field of a group holds its start text.
    void expectStartTexts(const QStringList &group)
    {
        for (const QString &name : group)
            QCOMPARE(text(name), startText(name));
    }
    void expectConsistent()
    {
        if (!text(u"txtPV"_s).isEmpty())
            QCOMPARE(text(u"txtPV"_s),
                expectedPower(text(u"txtILmax"_s), text(u"txtVin"_s), text(u"txtVout"_s)));
        if (!text(u"txtPvC"_s).isEmpty())
            QCOMPARE(text(u"txtPvC"_s),
                expectedPower(text(u"txtILC"_s), text(u"txtVinC"_s), text(u"txtVoutC"_s)));
        expectFlagsAtRest();
    }
    void paste(const QString &name, const QString &content)
    {
        QApplication::clipboard()->setText(content);
        field(name)->selectAll();
        QTest::keyClick(field(name), Qt::Key_V, Qt::ControlModifier);
    }
    void expectFlagsAtRest()
    {
        for (const char *flag : { "bolR", "bolV", "bolRc", "bolIc" })
            QCOMPARE(m_window->findChild<QLabel *>(QLatin1StringView(flag))->text(), u"0"_s);
    }

private slots:
    void initTestCase() { setUpApplication(); }
    void init()
    {
        m_window = std::make_unique<Frm317>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void startsWithTheStartTexts()
    {
        const auto fields = m_window->findChildren<FieldEdit *>();
        QCOMPARE(fields.size(), 13);
        for (const FieldEdit *f : fields) {
            QCOMPARE(f->text(), startText(f->objectName()));
            const bool result = f->objectName() == u"txtPV"_s || f->objectName() == u"txtPvC"_s;
            QCOMPARE(f->isReadOnly(), result);
            QCOMPARE(f->focusPolicy(), Qt::StrongFocus);
            QCOMPARE(f->maxLength(), std::numeric_limits<int>::max());
            // Input methods are off, so composed characters arrive as key presses.
            QCOMPARE(
                static_cast<const QWidget *>(f)->inputMethodQuery(Qt::ImEnabled).toBool(), false);
        }
        const auto flags = m_window->findChildren<FlagLabel *>();
        QCOMPARE(flags.size(), 4);
        for (const FlagLabel *flag : flags) {
            QCOMPARE(flag->text(), u"0"_s);
            QVERIFY(!flag->isVisible());
        }
        QCOMPARE(m_window->findChildren<QPushButton *>().size(), 2);
        QCOMPARE(QApplication::focusWidget(), field(u"txtVrefC"_s));
    }

    void keysMeetTheFilter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("after");

        auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list) {
            QTestEventList events;
            for (const auto &[key, modifiers] : list)
                events.addKeyClick(key, modifiers);
            return events;
        };
        auto typed = [](const QString &text, Qt::KeyboardModifiers modifiers = {}) {
            QTestEventList events;
            for (QChar c : text)
                events.addKeyClick(c.toLatin1(), modifiers);
            return events;
        };
        const Qt::KeyboardModifiers none;

        QTest::newRow("comma into empty field dropped")
            << u"txtR1C"_s << u""_s << typed(u","_s) << u""_s;
        QTest::newRow("digit passes") << u"txtR1C"_s << u""_s << typed(u"7"_s) << u"7"_s;
        QTest::newRow("comma after a digit passes")
            << u"txtR1C"_s << u""_s << typed(u"7,5"_s) << u"7,5"_s;
        QTest::newRow("second comma dropped")
            << u"txtVrefC"_s << u"1,25"_s << typed(u","_s) << u"1,25"_s;
        QTest::newRow("period, minus, plus, blank dropped")
            << u"txtVin"_s << u"1"_s << typed(u".-+ "_s) << u"1"_s;
        QTest::newRow("letters dropped") << u"txtVin"_s << u"1"_s << typed(u"aZe"_s) << u"1"_s;
        QTest::newRow("Enter and Escape dropped")
            << u"txtVin"_s << u"1"_s
            << keys({ { Qt::Key_Return, none }, { Qt::Key_Enter, Qt::KeypadModifier },
                   { Qt::Key_Escape, none } })
            << u"1"_s;
        QTest::newRow("backspace passes")
            << u"txtR1"_s << u"240"_s << keys({ { Qt::Key_Backspace, none } }) << u"24"_s;
        QTest::newRow("backspace in empty field")
            << u"txtR2"_s << u""_s << keys({ { Qt::Key_Backspace, none } }) << u""_s;
        QTest::newRow("Alt+letter dropped")
            << u"txtVin"_s << u"1"_s << typed(u"a"_s, Qt::AltModifier) << u"1"_s;
        QTest::newRow("Super+letter dropped")
            << u"txtVin"_s << u"1"_s << typed(u"a"_s, Qt::MetaModifier) << u"1"_s;
        QTest::newRow("keypad digit passes")
            << u"txtVin"_s << u"1"_s << keys({ { Qt::Key_5, Qt::KeypadModifier } }) << u"15"_s;
        QTest::newRow("keypad decimal key types a comma")
            << u"txtVin"_s << u"1"_s
            << keys({ { Qt::Key_Period, Qt::KeypadModifier }, { Qt::Key_5, Qt::KeypadModifier } })
            << u"1,5"_s;
        QTest::newRow("keypad decimal key of a comma layout")
            << u"txtVin"_s << u"1"_s << keys({ { Qt::Key_Comma, Qt::KeypadModifier } }) << u"1,"_s;
        QTest::newRow("keypad decimal key into an empty field dropped")
            << u"txtVin"_s << u""_s << keys({ { Qt::Key_Period, Qt::KeypadModifier } }) << u""_s;
        QTest::newRow("second keypad decimal key dropped")
            << u"txtVrefC"_s << u"1,25"_s << keys({ { Qt::Key_Period, Qt::KeypadModifier } })
            << u"1,25"_s;
        QTest::newRow("Ctrl+keypad period dropped")
            << u"txtVin"_s << u"1"_s
            << keys({ { Qt::Key_Period, Qt::KeypadModifier | Qt::ControlModifier } }) << u"1"_s;
        QTest::newRow("comma before the first digit")
            << u"txtR1"_s << u"240"_s << keys({ { Qt::Key_Home, none }, { Qt::Key_Comma, none } })
            << u",240"_s;
        QTest::newRow("comma replaces the whole selection")
            << u"txtR1"_s << u"240"_s
            << keys({ { Qt::Key_A, Qt::ControlModifier }, { Qt::Key_Comma, none } }) << u","_s;
        QTest::newRow("arrows move the caret")
            << u"txtR1"_s << u"240"_s
            << keys({ { Qt::Key_Left, none }, { Qt::Key_Left, none }, { Qt::Key_9, none } })
            << u"2940"_s;
        QTest::newRow("Delete works")
            << u"txtR1"_s << u"240"_s << keys({ { Qt::Key_Home, none }, { Qt::Key_Delete, none } })
            << u"40"_s;
    }
    void keysMeetTheFilter()
    {
        QFETCH(QString, name);
        QFETCH(QString, before);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, after);
        field(name)->setText(before);
        keys.simulate(field(name));
        QCOMPARE(text(name), after);
        expectFlagsAtRest();
    }

    void unusualKeyTextsAreDropped_data()
    {
        QTest::addColumn<QString>("keyText");
        QTest::newRow("AltGr") << u"\u00b5"_s;
        QTest::newRow("composed letter") << u"\u00e9"_s;
        QTest::newRow("emoji, two UTF-16 units") << u"\U0001F600"_s;
        QTest::newRow("two characters") << u"12"_s;
        QTest::newRow("fullwidth digit") << u"\uff11"_s;
        QTest::newRow("control character") << u"\x01"_s;
    }
    void unusualKeyTextsAreDropped()
    {
        QFETCH(QString, keyText);
        QTest::sendKeyEvent(
            QTest::Click, field(u"txtVin"_s), Qt::Key_unknown, keyText, Qt::NoModifier);
        QCOMPARE(text(u"txtVin"_s), QString());
    }

    void typingRecalculates()
    {
        type(u"txtR2"_s, u"480"_s);
        QCOMPARE(text(u"txtVout"_s), u"3,77"_s);
        type(u"txtVin"_s, u"10"_s);
        type(u"txtILmax"_s, u"100"_s);
        QCOMPARE(text(u"txtPV"_s), u"623,0"_s);

        QStringList currents;
        for (QChar c : u"125"_s) {
            type(u"txtR1C"_s, c);
            currents << text(u"txtILC"_s);
        }
        QCOMPARE(currents, QStringList({ u"1,250"_s, u"0,104"_s, u"0,010"_s }));
        expectFlagsAtRest();
    }

    void resultFieldsRefuseTyping()
    {
        type(u"txtPV"_s, u"5"_s);
        type(u"txtPvC"_s, u"5\b"_s);
        QCOMPARE(text(u"txtPV"_s), QString());
        QCOMPARE(text(u"txtPvC"_s), QString());
        type(u"txtVinC"_s, u"15"_s);
        type(u"txtVoutC"_s, u"5"_s);
        type(u"txtILC"_s, u"1"_s);
        QCOMPARE(text(u"txtPvC"_s), u"10,0"_s); // the program still writes them
    }

    void clearsFromOddStates()
    {
        // R2 and Iadj empty, R1 240, Vout a number: the clear must not compute R2 from the old
        // Vout, which it avoids only because writing an unchanged text raises the change too.
        type(u"txtVout"_s, u"5"_s);
        erase(u"txtIadj"_s);
        erase(u"txtR2"_s);
        type(u"txtVout"_s, u"7"_s);
        QCOMPARE(text(u"txtR2"_s), QString());
        QCOMPARE(text(u"txtR1"_s), u"240"_s);
        QVERIFY(!text(u"txtVout"_s).isEmpty());
        click(u"btC"_s);
        expectStartTexts(voltage);

        type(u"txtILC"_s, u"0,5"_s);
        type(u"txtVinC"_s, u"9"_s);
        type(u"txtVoutC"_s, u"1"_s);
        erase(u"txtVrefC"_s);
        QCOMPARE(text(u"txtR1C"_s), u"2,5"_s);
        click(u"btCC"_s);
        expectStartTexts(current);
        // The voltage group is untouched by the other group's clear.
        expectStartTexts(voltage);
        expectFlagsAtRest();
    }

    void pasteBypassesTheFilter()
    {
        type(u"txtVout"_s, u"5"_s);
        type(u"txtVin"_s, u"12"_s);
        type(u"txtILmax"_s, u"2"_s);
        QCOMPARE(text(u"txtPV"_s), u"14,0"_s);

        paste(u"txtILmax"_s, u"1.5"_s);
        QCOMPARE(text(u"txtILmax"_s), u"1.5"_s); // no filter on a paste...
        QCOMPARE(text(u"txtPV"_s), QString()); // ...and an unreadable text empties PV

        paste(u"txtILmax"_s, u"-3"_s);
        QCOMPARE(text(u"txtPV"_s), u"-21,0"_s);

        QTest::keyClick(field(u"txtILmax"_s), Qt::Key_Z, Qt::ControlModifier); // undo recalculates
        QCOMPARE(text(u"txtILmax"_s), u"1.5"_s);
        QCOMPARE(text(u"txtPV"_s), QString());
        expectFlagsAtRest();
    }

    void badPastesLeaveTheWindowConsistent_data()
    {
        QTest::addColumn<QString>("content");
        const QString megabyte(1 << 20, u'7');
        QString garbage(1 << 20, Qt::Uninitialized);
        for (quint32 i = 0; i < quint32(garbage.size()); ++i)
            garbage[i] = QChar(char16_t(0x20 + (i * 7919u) % 0x3000u));
        QTest::newRow("a megabyte of digits") << megabyte;
        QTest::newRow("a megabyte of digits after a comma") << u","_s + megabyte;
        QTest::newRow("a megabyte of garbage") << garbage;
        QTest::newRow("embedded newlines") << u"12\n34\r\n5"_s;
        QTest::newRow("emoji") << u"\U0001F600 1"_s;
        QTest::newRow("right-to-left marks") << u"\u200F12,5\u200E"_s;
        QTest::newRow("lone surrogate") << QString(QChar(char16_t(0xD800))) + u"5"_s;
        QTest::newRow("1 and 400 zeros") << u"1"_s + QString(400, u'0');
        QTest::newRow("exponent") << u"1e999"_s;
        QTest::newRow("minus") << u"-"_s;
        QTest::newRow("comma") << u","_s;
        QTest::newRow("two commas") << u",,"_s;
        QTest::newRow("a negative number") << u"-2,5"_s;
    }
    void badPastesLeaveTheWindowConsistent()
    {
        QFETCH(QString, content);
        type(u"txtR2"_s, u"480"_s);
        type(u"txtVin"_s, u"10"_s);
        type(u"txtILmax"_s, u"2"_s);
        type(u"txtR1C"_s, u"5"_s);
        type(u"txtVinC"_s, u"9"_s);
        type(u"txtVoutC"_s, u"1"_s);
        expectConsistent();
        QCOMPARE(text(u"txtPV"_s), u"12,5"_s);

        // Laying out a megabyte of mixed scripts takes Qt seconds, so the huge texts go into one
        // field of each group; the short ones into every input field.
        const QStringList all { u"txtR2"_s, u"txtIadj"_s, u"txtR1"_s, u"txtVout"_s, u"txtILmax"_s,
            u"txtVin"_s, u"txtR1C"_s, u"txtILC"_s, u"txtVrefC"_s, u"txtVinC"_s, u"txtVoutC"_s };
        const QStringList some { u"txtR2"_s, u"txtVinC"_s };
        for (const QString &name : content.size() > 100000 ? some : all) {
            const QString vout = text(u"txtVout"_s);
            paste(name, content);
            QVERIFY2(!text(name).isEmpty(), qPrintable(name));
            expectConsistent();
            if (name == u"txtR2"_s && !oracle::readable(text(name).toStdU16String()))
                QCOMPARE(text(u"txtVout"_s), vout); // an unreadable R2 keeps Vout
        }
        click(u"btC"_s);
        click(u"btCC"_s);
        expectStartTexts(voltage);
        expectStartTexts(current);
        expectConsistent();
        type(u"txtR2"_s, u"960"_s); // and the program keeps working
        QCOMPARE(text(u"txtVout"_s), u"6,30"_s);
    }

    void aKeystrokeRepaintsOnlyTheChangedFields()
    {
        type(u"txtVin"_s, u"10"_s);
        type(u"txtILmax"_s, u"2"_s);
        type(u"txtR2"_s, u"48"_s);
        // Everything painted, in window coordinates.
        struct Painted : QObject
        {
            QWidget *window = nullptr;
            QSet<QString> names;
            QRegion region;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Paint) {
                    auto *widget = static_cast<QWidget *>(watched);
                    names << widget->objectName();
                    region += static_cast<QPaintEvent *>(event)->region().translated(
                        widget == window ? QPoint() : widget->pos());
                }
                return false;
            }
        } painted;
        painted.window = m_window.get();
        QCoreApplication::processEvents();
        m_window->installEventFilter(&painted);
        for (QWidget *child : m_window->findChildren<QWidget *>())
            child->installEventFilter(&painted);

        type(u"txtR2"_s, u"0"_s); // changes R2, Vout and PV; every other text stays
        QCoreApplication::processEvents();
        QRegion changed;
        for (const QString &name : { u"txtR2"_s, u"txtVout"_s, u"txtPV"_s }) {
            QVERIFY2(painted.names.contains(name), qPrintable(name));
            changed += field(name)->geometry();
        }
        // Only those fields' boxes: the labels and window background beneath them at most.
        QVERIFY2(painted.region.subtracted(changed).isEmpty(),
            qPrintable(u"painted outside the changed fields: %1"_s.arg(
                QStringList(painted.names.begin(), painted.names.end()).join(u' '))));
    }

    void copyAndSelectAllStillWork()
    {
        QApplication::clipboard()->clear();
        QTest::keyClick(field(u"txtR1"_s), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field(u"txtR1"_s), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), u"240"_s);
        QCOMPARE(text(u"txtR1"_s), u"240"_s);

        type(u"txtR2"_s, u"480"_s);
        QTest::keyClick(field(u"txtVout"_s), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field(u"txtVout"_s), Qt::Key_X, Qt::ControlModifier); // cut recalculates
        QCOMPARE(QApplication::clipboard()->text(), u"3,77"_s);
        QCOMPARE(text(u"txtR2"_s), u"480"_s);
        QCOMPARE(text(u"txtVout"_s), QString());
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
