// SPDX-License-Identifier: MIT
#include "frontends/qt/application.h"
#include "frontends/qt/frm317.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// Qt's messages while the platform starts. They are shown once it has started; when it cannot
// start, the plain message alone is, since Qt's own advice (reinstalling) does not apply.
std::vector<std::string> g_startupMessages;

void startupMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(EXIT_FAILURE);
    }
    g_startupMessages.push_back(message.toStdString());
}

// Where a Wayland desktop also offers an X display (XWayland), the window goes through X11: Qt's
// own Wayland frame always shows a maximise button and maximises on it, whatever the window's
// flags, while an X window manager builds its frame from the window's hints. A platform the user
// chose still wins, and a Wayland session without X stays on Wayland.
void preferX11UnderWayland()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")
        && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

} // namespace

int main(int, char **argv)
{
    if (!displayExpected()) {
        std::fputs(kNoDisplay, stderr);
        return EXIT_FAILURE;
    }
    preferX11UnderWayland();
    // The program takes no command line: Qt sees only the program name.
    int qtArgc = 1;
    char *qtArgv[] = { argv[0], nullptr };
    const QtMessageHandler previous = qInstallMessageHandler(startupMessages);
    QApplication app(qtArgc, qtArgv);
    qInstallMessageHandler(previous);
    for (const std::string &message : g_startupMessages)
        std::fprintf(stderr, "%s\n", message.c_str());
    qt::setUpApplication();

    qt::Frm317 window;
    window.show();
    return QApplication::exec();
}
