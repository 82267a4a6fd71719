// SPDX-License-Identifier: MIT
#include "frontends/qt/pictures.h"

#include "frontends/qt/baked_image.h"

#include <QGuiApplication>

namespace qt::pictures {

namespace {

// The embedded image of a drawing in layout/images, drawn at 1x, 2x or 3x.
QImage load(std::string_view stem, int scale)
{
    QString name = QString::fromUtf8(stem.data(), qsizetype(stem.size()));
    if (scale != 1)
        name += QStringLiteral("@%1x").arg(scale);
    return baked::load(QStringLiteral(":/images/%1.ppm").arg(name));
}

} // namespace

QPixmap picture(layout::Picture picture, const QSize &logicalSize)
{
    const std::string_view stem = layout::pictureStem(picture);
    const qreal dpr = qApp->devicePixelRatio();
    if (dpr <= 1.0)
        return QPixmap::fromImage(load(stem, 1));
    // The drawing for the next density up, brought down to the screen's: scaled down, its lines
    // stay sharp, where a smaller one scaled up would blur them.
    QImage dense = load(stem, dpr <= 2.0 ? 2 : 3);
    const QSize deviceSize = (QSizeF(logicalSize) * dpr).toSize();
    if (dense.size() != deviceSize)
        dense = dense.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    dense.setDevicePixelRatio(dpr);
    return QPixmap::fromImage(std::move(dense));
}

QIcon programIcon()
{
    QIcon icon(QPixmap::fromImage(load(layout::kIconStem, 1)));
    if (qApp->devicePixelRatio() > 1.0) {
        QImage dense = load(layout::kIconStem, 2);
        dense.setDevicePixelRatio(2.0);
        icon.addPixmap(QPixmap::fromImage(std::move(dense)));
    }
    return icon;
}

} // namespace qt::pictures
