// SPDX-License-Identifier: MIT
// The Qt window's own parts through its real widgets on the offscreen platform: how its fields and
// flags are set up, key events that only Qt's keyboard handling makes, and what a keystroke
// repaints. What a user sees the window do is the behaviour table's (contract_test.cpp).

#include "frontends/qt/application.h"
#include "frontends/qt/fields.h"
#include "frontends/qt/frm317.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <limits>

using namespace Qt::StringLiterals;

class WindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<qt::Frm317> m_window;
    QLineEdit *field(const QString &name) { return m_window->findChild<QLineEdit *>(name); }
    QString text(const QString &name) { return field(name)->text(); }
    // Types into a field the way a user does: a real key event per character.
    void type(const QString &name, const QString &keys)
    {
        for (QChar c : keys)
            QTest::keyClick(field(name), c.toLatin1());
    }
    void expectFlagsAtRest()
    {
        for (const char *flag : { "bolR", "bolV", "bolRc", "bolIc" })
            QCOMPARE(m_window->findChild<QLabel *>(QLatin1StringView(flag))->text(), u"0"_s);
    }

private slots:
    void initTestCase() { qt::setUpApplication(); }
    void init()
    {
        m_window = std::make_unique<qt::Frm317>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void fieldsAndFlagsAreSetUp()
    {
        const auto fields = m_window->findChildren<qt::FieldEdit *>();
        QCOMPARE(fields.size(), 13);
        for (const qt::FieldEdit *f : fields) {
            const bool result = f->objectName() == u"txtPV"_s || f->objectName() == u"txtPvC"_s;
            QCOMPARE(f->isReadOnly(), result);
            QCOMPARE(f->focusPolicy(), Qt::StrongFocus);
            QCOMPARE(f->maxLength(), std::numeric_limits<int>::max());
            // Input methods are off, so composed characters arrive as key presses.
            QCOMPARE(
                static_cast<const QWidget *>(f)->inputMethodQuery(Qt::ImEnabled).toBool(), false);
        }
        const auto flags = m_window->findChildren<qt::FlagLabel *>();
        QCOMPARE(flags.size(), 4);
        for (const qt::FlagLabel *flag : flags) {
            QCOMPARE(flag->text(), u"0"_s);
            QVERIFY(!flag->isVisible());
        }
        QCOMPARE(m_window->findChildren<QPushButton *>().size(), 2);
    }

    void keyEventsOfQtMeetTheFilter_data()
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

        // A Super (Meta) combination types its letter's text.
        QTest::newRow("Super+letter dropped")
            << u"txtVin"_s << u"1"_s << typed(u"a"_s, Qt::MetaModifier) << u"1"_s;
        // The keypad's decimal key of a layout that gives it a comma.
        QTest::newRow("keypad decimal key of a comma layout")
            << u"txtVin"_s << u"1"_s << keys({ { Qt::Key_Comma, Qt::KeypadModifier } }) << u"1,"_s;
        QTest::newRow("second keypad decimal key of a comma layout dropped")
            << u"txtVin"_s << u"1,"_s << keys({ { Qt::Key_Comma, Qt::KeypadModifier } }) << u"1,"_s;
    }
    void keyEventsOfQtMeetTheFilter()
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
        // An input method or a key of a layout may give one key press a text of several
        // characters: none of them can be a digit, a comma or backspace alone.
        QTest::newRow("two digits") << u"12"_s;
        QTest::newRow("digit and comma") << u"1,"_s;
    }
    void unusualKeyTextsAreDropped()
    {
        QFETCH(QString, keyText);
        QTest::sendKeyEvent(
            QTest::Click, field(u"txtVin"_s), Qt::Key_unknown, keyText, Qt::NoModifier);
        QCOMPARE(text(u"txtVin"_s), QString());
    }

    void aKeystrokeRepaintsOnlyTheChangedFields()
    {
        type(u"txtVin"_s, u"10"_s);
        type(u"txtILmax"_s, u"2"_s);
        type(u"txtR2"_s, u"48"_s);
        // The names of the widgets painted.
        struct Painted : QObject
        {
            QSet<QString> names;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    names << watched->objectName();
                return false;
            }
        } painted;
        QCoreApplication::processEvents();
        m_window->installEventFilter(&painted);
        for (QWidget *child : m_window->findChildren<QWidget *>())
            child->installEventFilter(&painted);

        type(u"txtR2"_s, u"0"_s); // changes R2, Vout and PV; every other text stays
        QCoreApplication::processEvents();
        // Those fields alone: neither the window's background beneath them nor the "=" labels
        // that reach under their edges.
        const QSet<QString> changedFields { u"txtR2"_s, u"txtVout"_s, u"txtPV"_s };
        QVERIFY2(painted.names == changedFields,
            qPrintable(u"painted: %1"_s.arg(
                QStringList(painted.names.begin(), painted.names.end()).join(u' '))));
    }

    // The parts that keystrokes repaint add up to the window that a repaint of all of it draws:
    // nothing that is left unpainted keeps stale pixels.
    void repaintsLeaveTheWholeWindowsPixels()
    {
        type(u"txtVin"_s, u"12"_s);
        type(u"txtR2"_s, u"480"_s);
        type(u"txtVrefC"_s, u"3"_s);
        // The focus on a button, whose look does not blink as a caret does.
        m_window->findChild<QPushButton *>(u"btC"_s)->setFocus();
        QCoreApplication::processEvents();
        QWindow *handle = m_window->windowHandle();
        const QImage shown = handle->screen()->grabWindow(handle->winId()).toImage();
        const QImage whole = m_window->grab().toImage();
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
            whole.convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
