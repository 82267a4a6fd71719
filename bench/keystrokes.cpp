// SPDX-License-Identifier: MIT
// Types through the real window on the offscreen platform and times each keystroke from the key
// event to the end of its repaint: the keystroke filter, the recalculation and the painting of
// what changed. The same keystrokes go into a floor in the same run, in alternating rounds
// (bench/rounds.h), and the table gives both sides' median and 99th percentile, the ratio of
// the medians and the spread of the rounds' ratios, and how many widgets and pixels each
// keystroke repainted.
//
// The floor is a second window of bare line edits and push buttons of the same kind, at the same
// places, with the same fonts, start texts, read-only state and length limit as the window's
// fields and clear buttons. A keystroke gets the same key events in the same field, focused in
// the active window as in the program, and between press and release makes the same writes into
// the same fields with the same texts as the program made for it (bench/recorder.h found them
// beforehand). It has no keystroke filter, no calculation and no flags: a key that the program's
// filter dropped it is told to drop, without looking at the key. It has no labels, pictures,
// tooltips, accessible names, colours or button style of its own; what the program's window
// repaints of those counts as the program's.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/keystrokes [keystrokes per group]

#include "bench/recorder.h"
#include "bench/rounds.h"
#include "bench/typing_scripts.h"
#include "frontends/qt/application.h"
#include "frontends/qt/frm317.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Counts the widgets and the area painted between two resets.
class PaintCounter : public QObject
{
public:
    int widgets = 0;
    qint64 pixels = 0;
    bool wholeWindow = false;
    QWidget *window = nullptr;

    explicit PaintCounter(QWidget &watched)
        : window(&watched)
    {
        watched.installEventFilter(this);
        for (QWidget *child : watched.findChildren<QWidget *>())
            child->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRegion region = static_cast<QPaintEvent *>(event)->region();
            ++widgets;
            for (const QRect &r : region)
                pixels += qint64(r.width()) * r.height();
            // QRegion::contains(QRect) only tests for overlap, so test for coverage.
            if (watched == window && QRegion(window->rect()).subtracted(region).isEmpty())
                wholeWindow = true;
        }
        return false;
    }
    void reset()
    {
        widgets = 0;
        pixels = 0;
    }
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

// The floor: the program window's fields and clear buttons, bare, in a window of its size. A
// click on a button makes the writes that were put in pending.
class Floor : public QWidget
{
public:
    std::vector<Write> pending;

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
            m_fields.emplace(source->objectName(), field);
        }
        for (const QPushButton *source :
            program.findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly)) {
            auto *button = new QPushButton(source->text(), this);
            button->setObjectName(source->objectName());
            button->setGeometry(source->geometry());
            button->setFont(source->font());
            connect(button, &QPushButton::clicked, this, [this] { replay(pending); });
        }
    }

    [[nodiscard]] FloorField *field(std::string_view name) const
    {
        return m_fields.at(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }

    // The step's writes on the floor's fields, made before the clock starts.
    [[nodiscard]] std::vector<Write> writes(const bench::Step &step) const
    {
        std::vector<Write> all;
        all.reserve(step.writes.size());
        for (const bench::FieldWrite &write : step.writes)
            all.push_back({ field(write.field),
                QStringView(write.text.data(), qsizetype(write.text.size())).toString() });
        return all;
    }

    static void replay(const std::vector<Write> &writes)
    {
        for (const Write &write : writes)
            write.field->setText(write.text);
    }

private:
    std::map<QString, FloorField *> m_fields;
};

// One window under test with its paint counter.
struct Subject
{
    QWidget &window;
    PaintCounter counter;

    explicit Subject(QWidget &watched)
        : window(watched)
        , counter(watched)
    { }

    [[nodiscard]] QLineEdit *field(std::string_view name) const
    {
        return window.findChild<QLineEdit *>(
            QLatin1StringView(name.data(), qsizetype(name.size())), Qt::FindDirectChildrenOnly);
    }
    // The field gets the focus in the active window, where the user's typing would find it.
    void focus(QLineEdit *field) const
    {
        if (!window.isActiveWindow())
            window.activateWindow();
        field->setFocus();
    }
};

// Shows the window and waits until its first frame, which belongs to the start, has been painted.
void showAndSettle(Subject &side)
{
    side.window.show();
    while (!side.counter.wholeWindow)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    do {
        side.counter.reset();
        QApplication::processEvents();
    } while (side.counter.widgets > 0);
    side.counter.wholeWindow = false;
}

void keyEvents(QLineEdit *field, char16_t c, const std::vector<Write> &between = {})
{
    const bool backspace = c == u'\b';
    QKeyEvent press(QEvent::KeyPress, backspace ? Qt::Key_Backspace : Qt::Key_unknown,
        Qt::NoModifier, backspace ? QString() : QString(QChar(c)));
    QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, press.text());
    QApplication::sendEvent(field, &press);
    Floor::replay(between);
    QApplication::sendEvent(field, &release);
}

// Whether the window's, the floor's and the recorder's fields hold the same texts.
bool sameTexts(const Subject &program, const Floor &floor, const bench::Recorder &recorder)
{
    for (std::string_view name : bench::Recorder::fieldNames()) {
        const QString expected = QString::fromStdU16String(recorder.text(name));
        if (program.field(name)->text() != expected || floor.field(name)->text() != expected) {
            std::fprintf(stderr,
                "%.*s: the window has \"%s\", the floor \"%s\", the recorder \"%s\"\n",
                int(name.size()), name.data(), qPrintable(program.field(name)->text()),
                qPrintable(floor.field(name)->text()), qPrintable(expected));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qt::setUpApplication();
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;

    qt::Frm317 window;
    Floor floorWindow(window);
    Subject program(window);
    Subject floor(floorWindow);
    showAndSettle(program);
    showAndSettle(floor);
    bench::Recorder recorder;

    QElapsedTimer timer;
    auto measure = [&](Subject &side, bench::Side &figures, auto &&action) {
        // Nothing pending in either window before the clock starts: a change of focus may paint
        // in a second pass.
        do {
            program.counter.reset();
            floor.counter.reset();
            QApplication::processEvents();
        } while (program.counter.widgets > 0 || floor.counter.widgets > 0);
        timer.start();
        action();
        QApplication::processEvents(); // the repaint that the keystroke asked for
        figures.add(
            double(timer.nsecsElapsed()) / 1000.0, side.counter.widgets, side.counter.pixels);
    };

    struct Key
    {
        QLineEdit *programField;
        FloorField *floorField;
        char16_t key;
        bool dropped;
        std::vector<Write> writes;
    };
    auto typeProgram = [&](bench::Side &figures, const std::vector<Key> &keys) {
        for (const Key &k : keys) {
            if (!k.programField->hasFocus())
                program.focus(k.programField);
            measure(program, figures, [&] { keyEvents(k.programField, k.key); });
        }
    };
    auto typeFloor = [&](bench::Side &figures, const std::vector<Key> &keys) {
        for (const Key &k : keys) {
            if (!k.floorField->hasFocus())
                floor.focus(k.floorField);
            k.floorField->dropKeys = k.dropped;
            measure(floor, figures, [&] { keyEvents(k.floorField, k.key, k.writes); });
            k.floorField->dropKeys = false;
        }
    };
    auto key = [&](std::string_view field, char16_t c) {
        bench::Step step = recorder.type(field, c);
        return Key { program.field(field), floorWindow.field(field), c, step.dropped,
            floorWindow.writes(step) };
    };

    // A round types each script once.
    auto typing = [&](const char *name, const auto &scripts) {
        bench::Case figures(name);
        return figures.run(
            count, [&] { return bench::scriptKeys(scripts, key); },
            [&](const std::vector<Key> &keys) { typeProgram(figures.program, keys); },
            [&](const std::vector<Key> &keys) { typeFloor(figures.floor, keys); },
            [&] { return sameTexts(program, floorWindow, recorder); });
    };

    // A round clicks the button after a key into the field, bench::kClicksPerRound times.
    auto clearing = [&](const char *name, const char *button, const char *field) {
        bench::Case figures(name);
        auto *programButton =
            window.findChild<QPushButton *>(QLatin1StringView(button), Qt::FindDirectChildrenOnly);
        auto *floorButton = floorWindow.findChild<QPushButton *>(
            QLatin1StringView(button), Qt::FindDirectChildrenOnly);
        using Steps = std::vector<std::pair<Key, std::vector<Write>>>;
        return figures.run(
            std::max(1, count / 10),
            [&] {
                return bench::clearingSteps(field, button, key,
                    [&](std::string_view b) { return floorWindow.writes(recorder.click(b)); });
            },
            [&](const Steps &steps) {
                for (const auto &[typed, writes] : steps) {
                    program.focus(typed.programField);
                    keyEvents(typed.programField, typed.key);
                    measure(program, figures.program, [&] { programButton->click(); });
                }
            },
            [&](const Steps &steps) {
                for (const auto &[typed, writes] : steps) {
                    floor.focus(typed.floorField);
                    typed.floorField->dropKeys = typed.dropped;
                    keyEvents(typed.floorField, typed.key, typed.writes);
                    typed.floorField->dropKeys = false;
                    floorWindow.pending = writes;
                    measure(floor, figures.floor, [&] { floorButton->click(); });
                }
            },
            [&] { return sameTexts(program, floorWindow, recorder); });
    };

    if (!bench::runCases(typing, clearing))
        return 1;
    std::printf("\nwhole window repainted by a keystroke: %s; floor: %s\n",
        program.counter.wholeWindow ? "yes" : "no", floor.counter.wholeWindow ? "yes" : "no");
    return 0;
}
