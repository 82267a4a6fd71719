// SPDX-License-Identifier: MIT
#include "frontends/qt/pictures.h"

#include "frontends/qt/baked_image.h"

#include <QGuiApplication>

namespace qt::pictures {

namespace {

// The embedded image of a drawing in layout/images.
QImage load(std::string_view stem, bool dense)
{
    const QString name = QString::fromUtf8(stem.data(), qsizetype(stem.size()));
    return baked::load(
        QStringLiteral(":/images/%1%2.ppm").arg(name, dense ? QStringLiteral("@2x") : QString()));
}

} // namespace

QPixmap picture(layout::Picture picture, const QSize &logicalSize)
{
    const std::string_view stem = layout::pictureStem(picture);
    const qreal dpr = qApp->devicePixelRatio();
    if (dpr <= 1.0)
        return QPixmap::fromImage(load(stem, false));
    QImage dense = load(stem, true);
    const QSize deviceSize = (QSizeF(logicalSize) * dpr).toSize();
    if (dense.size() != deviceSize)
        dense = dense.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    dense.setDevicePixelRatio(dpr);
    return QPixmap::fromImage(std::move(dense));
}

QIcon programIcon()
{
    QIcon icon(QPixmap::fromImage(load(layout::kIconStem, false)));
    if (qApp->devicePixelRatio() > 1.0) {
        QImage dense = load(layout::kIconStem, true);
        dense.setDevicePixelRatio(2.0);
        icon.addPixmap(QPixmap::fromImage(std::move(dense)));
    }
    return icon;
}

} // namespace qt::pictures
