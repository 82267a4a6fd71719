// The Qt window against the cases that every front end's window passes, on the offscreen
// platform: real key events into the focused widget, the application's clipboard.

#include "frontends/contract/contract.h"
#include "frontends/qt/application.h"
#include "frontends/qt/frm317.h"
#include "frontends/qt/widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <memory>

namespace {

QString qstr(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

class QtDriver final : public contract::Driver
{
public:
    explicit QtDriver(Frm317 &window)
        : m_window(window)
    { }

    calc::TextField &field(std::string_view name) override
    {
        auto *edit = m_window.findChild<FieldEdit *>(qstr(name));
        if (!edit)
            qFatal("no field %s", qPrintable(qstr(name)));
        return edit->field();
    }
    void focus(std::string_view name) override
    {
        m_window.findChild<QWidget *>(qstr(name))->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    std::string focused() override
    {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName().toStdString() : std::string();
    }
    void type(char16_t character) override
    {
        const QChar c(character);
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            QTest::keyClick(target(), c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target(), Qt::Key_unknown, QString(c), {});
    }
    void press(Key key) override
    {
        switch (key) {
        case Key::Enter:
            return QTest::keyClick(target(), Qt::Key_Return);
        case Key::Escape:
            return QTest::keyClick(target(), Qt::Key_Escape);
        case Key::Tab:
            return QTest::keyClick(target(), Qt::Key_Tab);
        case Key::ShiftTab:
            return QTest::keyClick(target(), Qt::Key_Backtab, Qt::ShiftModifier);
        case Key::Backspace:
            return QTest::keyClick(target(), Qt::Key_Backspace);
        case Key::End:
            return QTest::keyClick(target(), Qt::Key_End);
        case Key::KeypadDecimal:
            // The keypad's decimal key as a US keyboard sends it: Key_Period with the text ".".
            return QTest::sendKeyEvent(
                QTest::Click, target(), Qt::Key_Period, u"."_qs, Qt::KeypadModifier);
        case Key::SelectAll:
            return QTest::keyClick(target(), Qt::Key_A, Qt::ControlModifier);
        case Key::Copy:
            return QTest::keyClick(target(), Qt::Key_C, Qt::ControlModifier);
        case Key::Cut:
            return QTest::keyClick(target(), Qt::Key_X, Qt::ControlModifier);
        case Key::Paste:
            return QTest::keyClick(target(), Qt::Key_V, Qt::ControlModifier);
        case Key::Undo:
            return QTest::keyClick(target(), Qt::Key_Z, Qt::ControlModifier);
        }
    }
    void setClipboard(std::u16string_view text) override
    {
        QApplication::clipboard()->setText(
            QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size())));
    }
    std::u16string clipboard() override
    {
        return QApplication::clipboard()->text().toStdU16String();
    }
    std::uint32_t fieldColour(std::string_view name) override
    {
        QWidget *widget = m_window.findChild<QWidget *>(qstr(name));
        const QImage image = widget->grab().toImage();
        return image.pixel(image.width() - 4, image.height() / 2) & 0xffffff;
    }

private:
    QWidget *target()
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : &m_window;
    }

    Frm317 &m_window;
};

} // namespace

class ContractTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(); }

    void holds_data()
    {
        QTest::addColumn<int>("index");
        const auto &cases = contract::cases();
        for (int i = 0; i < int(cases.size()); ++i)
            QTest::newRow(std::string(cases[std::size_t(i)].name).c_str()) << i;
    }
    void holds()
    {
        QFETCH(int, index);
        Frm317 window;
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QtDriver driver(window);
        const QStringList failures = [&] {
            QStringList list;
            for (const std::string &failure : contract::cases()[std::size_t(index)].run(driver))
                list << QString::fromStdString(failure);
            return list;
        }();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u"; ")));
    }
};

QTEST_MAIN(ContractTest)
#include "contract_test.moc"
