// Types through the real window on the offscreen platform and times each keystroke from the key
// event to the end of its repaint: the keystroke filter, the recalculation and the painting of
// what changed. Prints median, 99th percentile and maximum per group and for the clear buttons,
// and how many widgets and pixels each keystroke repainted.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/keystrokes [keystrokes per group]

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

struct Stats
{
    std::vector<double> micros;
    std::vector<int> widgets;
    std::vector<qint64> pixels;
};

void print(const char *what, Stats &s)
{
    std::sort(s.micros.begin(), s.micros.end());
    std::sort(s.widgets.begin(), s.widgets.end());
    std::sort(s.pixels.begin(), s.pixels.end());
    const auto at = [](const auto &v, double q) {
        return v[std::size_t(q * double(v.size() - 1))];
    };
    std::printf("| %-26s | %6zu | %8.1f | %8.1f | %8.1f | %4d | %4d | %7lld | %7lld |\n", what,
        s.micros.size(), at(s.micros, 0.5), at(s.micros, 0.99), s.micros.back(), at(s.widgets, 0.5),
        s.widgets.back(), static_cast<long long>(at(s.pixels, 0.5)),
        static_cast<long long>(s.pixels.back()));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpApplication();
    const int count = argc > 1 ? std::max(100, std::atoi(argv[1])) : 10000;
    Frm317 window;
    window.show();

    PaintCounter counter;
    counter.window = &window;
    window.installEventFilter(&counter);
    for (QWidget *child : window.findChildren<QWidget *>())
        child->installEventFilter(&counter);
    // The first frame belongs to the start, not to a keystroke: wait until it has been painted.
    while (!counter.wholeWindow)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    do {
        counter.reset();
        QApplication::processEvents();
    } while (counter.widgets > 0);
    counter.wholeWindow = false;

    QElapsedTimer timer;
    auto measure = [&](Stats &stats, auto &&action) {
        QApplication::processEvents(); // nothing pending before the clock starts
        counter.reset();
        timer.start();
        action();
        QApplication::processEvents(); // the repaint that the keystroke asked for
        stats.micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        stats.widgets.push_back(counter.widgets);
        stats.pixels.push_back(counter.pixels);
    };
    auto key = [&](QLineEdit *field, char16_t c) {
        const bool backspace = c == u'\b';
        QKeyEvent press(QEvent::KeyPress, backspace ? Qt::Key_Backspace : Qt::Key_unknown,
            Qt::NoModifier, backspace ? QString() : QString(QChar(c)));
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, press.text());
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    };
    auto field = [&](const char *name) {
        return window.findChild<QLineEdit *>(QLatin1StringView(name));
    };

    auto run = [&](const char *name, const auto &scripts) {
        Stats stats;
        while (int(stats.micros.size()) < count)
            for (std::size_t i = 0; i < scripts.size() && int(stats.micros.size()) < count; ++i)
                for (const char16_t *k = scripts[i].keys; *k && int(stats.micros.size()) < count;
                     ++k)
                    measure(stats, [&] { key(field(scripts[i].field), *k); });
        print(name, stats);
    };

    std::printf("| what | keystrokes | median us | p99 us | max us | widgets painted (median) | "
                "(max) | pixels painted (median) | (max) "
                "|\n|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    run("constant voltage, typing", bench::kVoltageScripts);
    run("constant current, typing", bench::kCurrentScripts);
    for (const char *button : { "btC", "btCC" }) {
        Stats stats;
        auto *b = window.findChild<QPushButton *>(QLatin1StringView(button));
        for (int i = 0; i < count / 10; ++i) {
            key(field(button[3] ? "txtR1C" : "txtR2"), u'7'); // something to clear
            measure(stats, [&] { b->click(); });
        }
        print(button[3] ? "clear btCC" : "clear btC", stats);
    }
    std::printf(
        "\nwhole window repainted by a keystroke: %s\n", counter.wholeWindow ? "yes" : "no");
    return 0;
}
