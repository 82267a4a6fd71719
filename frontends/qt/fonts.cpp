// SPDX-License-Identifier: MIT
#include "frontends/qt/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QSize>
#include <QStringList>

namespace qt::fonts {

namespace {

constexpr qreal kSmallestPoints = 5;

QFont bold(qreal points)
{
    // Looked up once: the installed faces do not change while the program runs.
    static const QString family = arialFamily();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setWeight(QFont::Weight(layout::kBoldWeight));
    return font;
}

} // namespace

QFont windowFont()
{
    // Named, not the desktop's general font: where no DejaVu is installed, fontconfig resolves
    // that to a monospaced face. The Arial-metric face of the rest of the window, regular.
    static const QString family = arialFamily();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(layout::kSubscriptPoints);
    return font;
}

QString arialFamily()
{
    // Naming the installed face directly spares Qt a fontconfig substitution search per font at
    // start-up. families() lists the installed faces without resolving aliases as hasFamily()
    // does.
    QString arial = QString::fromUtf8(layout::kFace.data(), qsizetype(layout::kFace.size()));
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : { arial, QStringLiteral("Liberation Sans") })
        if (installed.contains(family))
            return family;
    return arial;
}

QFont tableFont(layout::Font font)
{
    switch (font) {
    case layout::Font::Bold:
        return bold(layout::kBoldPoints);
    case layout::Font::Formula:
        return bold(layout::kFormulaPoints);
    case layout::Font::Default:
        break;
    }
    return windowFont();
}

QFont fitted(const QFont &font, const QString &caption, const QSize &box)
{
    QFont smaller = font;
    for (;;) {
        const QFontMetricsF metrics(smaller);
        if ((metrics.horizontalAdvance(caption) <= box.width() && metrics.height() <= box.height())
            || smaller.pointSizeF() <= kSmallestPoints)
            return smaller;
        smaller.setPointSizeF(smaller.pointSizeF() - 0.25);
    }
}

} // namespace qt::fonts
