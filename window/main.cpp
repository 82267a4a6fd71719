#include "frm317.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr const char *kNoDisplay =
    "regler317: Keine grafische Anzeige gefunden. Das Programm braucht einen Bildschirm "
    "(X11: Variable DISPLAY).\n";

bool displayExpected()
{
    // An explicitly chosen platform (offscreen, wayland, ...) is the caller's business; the
    // default, xcb, needs an X display.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Turns Qt's abort for a display it cannot open into the same plain message and exit code.
void startupMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::fprintf(stderr, "(%s)\n", qPrintable(message));
        _exit(EXIT_FAILURE);
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int, char **argv)
{
    if (!displayExpected()) {
        std::fputs(kNoDisplay, stderr);
        return EXIT_FAILURE;
    }
    // The program takes no command line: Qt sees only the program name.
    int qtArgc = 1;
    char *qtArgv[] = { argv[0], nullptr };
    const QtMessageHandler previous = qInstallMessageHandler(startupMessages);
    QApplication app(qtArgc, qtArgv);
    qInstallMessageHandler(previous);
    QApplication::setApplicationName(QStringLiteral("regler317"));
    QApplication::setApplicationVersion(QStringLiteral(PROGRAM_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("regler317"));
    QApplication::setStyle(QStringLiteral("Fusion")); // draws the buttons' back colour
    // The window's font is the application's too, so that no widget lays out its first text in a
    // font that the window never shows (one font engine less at start-up); tooltips keep the
    // standard size.
    QApplication::setFont(QApplication::font(), "QTipLabel");
    QApplication::setFont(Frm317::windowFont());

    Frm317 window;
    window.show();
    return QApplication::exec();
}
