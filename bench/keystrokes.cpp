// SPDX-License-Identifier: MIT
// Types through the real window on the offscreen platform and times each keystroke from the key
// event to the end of its repaint: the keystroke filter, the recalculation and the painting of
// what changed. The same keystrokes go into a floor in the same run, in alternating rounds
// (bench/keystroke_flow.h, bench/rounds.h), and the tables give both sides' median and 99th
// percentile, the ratio of the medians and the spread of the rounds' ratios, and how many
// widgets of each kind and how many pixels each keystroke repainted.
//
// The floor is a second window of bare line edits and push buttons of the same kind, at the same
// places, with the same fonts, start texts, read-only state, length limit and opaque background
// as the window's fields and clear buttons. A keystroke gets the same key events in the same field,
// focused in the active window as in the program, and between press and release makes the same
// writes into the same fields with the same texts as the program made for it (bench/recorder.h
// found them beforehand). It has no keystroke filter, no calculation and no flags: a key that the
// program's filter dropped it is told to drop, without looking at the key. It has no labels,
// pictures, tooltips, accessible names, colours or button style of its own; what the program's
// window repaints of those counts as the program's.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/keystrokes [keystrokes per group]
//
// bench/instructions.py runs it under callgrind and counts each window's instructions per
// keystroke.

#include "bench/keystroke_flow.h"
#include "frontends/qt/application.h"
#include "frontends/qt/frm317.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

using bench::Window;

QString qstr(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Counts the widgets of each kind and the area painted between two resets.
class PaintCounter : public QObject
{
public:
    bench::Painted painted;

    explicit PaintCounter(QWidget &watched)
        : m_window(&watched)
    {
        watched.installEventFilter(this);
        for (QWidget *child : watched.findChildren<QWidget *>())
            child->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRegion region = static_cast<QPaintEvent *>(event)->region();
            if (watched == m_window)
                ++painted.window;
            else if (qobject_cast<QLineEdit *>(watched))
                ++painted.fields;
            else if (qobject_cast<QPushButton *>(watched))
                ++painted.buttons;
            else
                ++painted.others;
            for (const QRect &r : region)
                painted.pixels += qint64(r.width()) * r.height();
        }
        return false;
    }
    void reset() { painted = {}; }
    // Whether as many pixels were painted as the window has: all of it, or about as much.
    [[nodiscard]] bool wholeWindow() const
    {
        return painted.pixels >= qint64(m_window->width()) * m_window->height();
    }

private:
    QWidget *m_window;
};

// A bare line edit that drops key presses while told to. It never looks at the key: the floor
// sets dropKeys for a key that the program's filter dropped.
class FloorField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    bool dropKeys = false;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (dropKeys) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

// A program write, on the floor's field.
struct Write
{
    QLineEdit *field;
    QString text;
};
using Writes = std::vector<Write>;

void replay(const Writes &writes)
{
    for (const Write &write : writes)
        write.field->setText(write.text);
}

// The floor: the program window's fields and clear buttons, bare, in a window of its size. A
// click on a button makes the writes that pending points to.
class Floor : public QWidget
{
public:
    const Writes *pending = nullptr;

    explicit Floor(const QWidget &program)
    {
        setWindowTitle(QStringLiteral("floor"));
        resize(program.size());
        for (const QLineEdit *source :
            program.findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
            auto *field = new FloorField(this);
            field->setObjectName(source->objectName());
            field->setGeometry(source->geometry());
            field->setFont(source->font());
            field->setMaxLength(source->maxLength());
            field->setReadOnly(source->isReadOnly());
            field->setText(source->text());
            // Opaque as the window's fields are (each fills its box before it draws), so that a
            // changed field is repainted alone here too, without the window beneath it.
            field->setAutoFillBackground(source->autoFillBackground());
            m_fields.emplace(source->objectName(), field);
        }
        for (const QPushButton *source :
            program.findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly)) {
            auto *button = new QPushButton(source->text(), this);
            button->setObjectName(source->objectName());
            button->setGeometry(source->geometry());
            button->setFont(source->font());
            connect(button, &QPushButton::clicked, this, [this] {
                if (pending)
                    replay(*pending);
            });
        }
    }

    [[nodiscard]] FloorField *field(std::string_view name) const { return m_fields.at(qstr(name)); }

private:
    std::map<QString, FloorField *> m_fields;
};

// One window under test with its paint counter, and its fields and buttons by their names.
struct Subject
{
    QWidget &window;
    PaintCounter counter;
    std::map<std::string_view, QLineEdit *> fields;
    std::map<std::string_view, QPushButton *> buttons;
    QLineEdit *focused = nullptr;
    bool wholeWindow = false; // repainted by a keystroke

    explicit Subject(QWidget &watched)
        : window(watched)
        , counter(watched)
    {
        for (std::string_view name : bench::Recorder::fieldNames())
            fields.emplace(
                name, window.findChild<QLineEdit *>(qstr(name), Qt::FindDirectChildrenOnly));
        for (std::string_view name : { "btC", "btCC" })
            buttons.emplace(
                name, window.findChild<QPushButton *>(qstr(name), Qt::FindDirectChildrenOnly));
    }

    // Shows the window and waits until its first frame, which belongs to the start, has been
    // painted.
    void showAndSettle()
    {
        window.show();
        while (!counter.wholeWindow())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        do {
            counter.reset();
            QApplication::processEvents();
        } while (counter.painted.controls() > 0);
    }
};

void keyEvents(QLineEdit *field, char16_t c, const Writes *between = nullptr)
{
    const bool backspace = c == u'\b';
    QKeyEvent press(QEvent::KeyPress, backspace ? Qt::Key_Backspace : Qt::Key_unknown,
        Qt::NoModifier, backspace ? QString() : QString(QChar(c)));
    QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, press.text());
    QApplication::sendEvent(field, &press);
    if (between)
        replay(*between);
    QApplication::sendEvent(field, &release);
}

// The timed part of a keystroke, the action and the repaint it asks for, in a function for each
// window that is never inlined, so that callgrind can count one window's instructions alone.
[[gnu::noinline]] void programKeystroke(const std::function<void()> &action)
{
    action();
    QApplication::processEvents();
}
[[gnu::noinline]] void floorKeystroke(const std::function<void()> &action)
{
    action();
    QApplication::processEvents();
}

// Qt's part of the benchmark's flow (bench/keystroke_flow.h).
class Toolkit
{
public:
    using Writes = ::Writes;

    Toolkit(QWidget &program, Floor &floor)
        : m_floorWindow(floor)
        , m_program(program)
        , m_floor(floor)
    {
        m_program.showAndSettle();
        m_floor.showAndSettle();
    }

    [[nodiscard]] Writes writes(const bench::Step &step) const
    {
        Writes all;
        all.reserve(step.writes.size());
        for (const bench::FieldWrite &write : step.writes)
            all.push_back({ m_floor.fields.at(write.field),
                QStringView(write.text.data(), qsizetype(write.text.size())).toString() });
        return all;
    }

    void focus(Window which, std::string_view name)
    {
        Subject &side = subject(which);
        QLineEdit *field = side.fields.at(name);
        if (!field->hasFocus()) {
            if (!side.window.isActiveWindow())
                side.window.activateWindow();
            field->setFocus();
        }
        side.focused = field;
    }

    void type(Window which, const bench::Key<Writes> &key) const
    {
        QLineEdit *field = subject(which).focused;
        if (which == Window::Program) {
            keyEvents(field, key.key);
        } else {
            auto *floorField = static_cast<FloorField *>(field);
            floorField->dropKeys = key.dropped;
            keyEvents(floorField, key.key, &key.writes);
            floorField->dropKeys = false;
        }
    }

    void click(Window which, std::string_view button, const Writes &writes)
    {
        if (which == Window::Floor)
            m_floorWindow.pending = &writes;
        subject(which).buttons.at(button)->click();
        m_floorWindow.pending = nullptr;
    }

    template <typename Action> void measure(Window which, bench::Side &figures, Action action)
    {
        // Nothing pending in either window before the clock starts: a change of focus may paint
        // in a second pass.
        do {
            m_program.counter.reset();
            m_floor.counter.reset();
            QApplication::processEvents();
        } while (
            m_program.counter.painted.controls() > 0 || m_floor.counter.painted.controls() > 0);
        const std::function<void()> keystroke = action;
        QElapsedTimer timer;
        timer.start();
        if (which == Window::Program)
            programKeystroke(keystroke);
        else
            floorKeystroke(keystroke);
        const double micros = double(timer.nsecsElapsed()) / 1000.0;
        Subject &side = subject(which);
        figures.add(micros, side.counter.painted);
        side.wholeWindow = side.wholeWindow || side.counter.wholeWindow();
    }

    static void endBlock(Window) { }

    [[nodiscard]] std::u16string text(Window which, std::string_view name) const
    {
        return subject(which).fields.at(name)->text().toStdU16String();
    }

    [[nodiscard]] bool wholeWindow(Window which) const { return subject(which).wholeWindow; }

private:
    [[nodiscard]] Subject &subject(Window which)
    {
        return which == Window::Program ? m_program : m_floor;
    }
    [[nodiscard]] const Subject &subject(Window which) const
    {
        return which == Window::Program ? m_program : m_floor;
    }

    Floor &m_floorWindow;
    Subject m_program;
    Subject m_floor;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qt::setUpApplication();
    const int count = bench::keystrokeCount(argc, argv);

    qt::Frm317 window;
    Floor floorWindow(window);
    Toolkit toolkit(window, floorWindow);
    if (!bench::runKeystrokes(toolkit, count))
        return 1;
    std::printf(
        "\nwhole window repainted by a keystroke (as many pixels as it has): %s; floor: %s\n",
        toolkit.wholeWindow(Window::Program) ? "yes" : "no",
        toolkit.wholeWindow(Window::Floor) ? "yes" : "no");
    return 0;
}
