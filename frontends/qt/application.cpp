// SPDX-License-Identifier: MIT
#include "frontends/qt/application.h"

#include "frontends/qt/fonts.h"
#include "program/info.h"

#include <QApplication>

namespace qt {

void setUpApplication()
{
    QApplication::setApplicationName(QString::fromUtf8(program::kName));
    QApplication::setApplicationVersion(QString::fromUtf8(program::kVersionText));
    QApplication::setDesktopFileName(QString::fromUtf8(program::kName));
    // Fusion looks the same on every desktop; the coloured buttons draw on it.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The window's font is the application's too, so that no widget lays out its first text in a
    // font that the window never shows (one font engine less at start-up); tooltips keep the
    // standard size.
    QApplication::setFont(QApplication::font(), "QTipLabel");
    QApplication::setFont(fonts::windowFont());
}

} // namespace qt
