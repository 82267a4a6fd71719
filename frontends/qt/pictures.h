// SPDX-License-Identifier: MIT
#pragma once

// The drawn pictures and the icon, decoded at build time and embedded (see bake_image.cpp).

#include "layout/layout.h"

#include <QIcon>
#include <QPixmap>

namespace qt::pictures {

// A picture at the screen's density: the 1x drawing on ordinary screens; on dense ones the
// drawing at twice the size, brought to the exact device size if the scale is not 2.
QPixmap picture(layout::Picture picture, const QSize &logicalSize);

// The 70 x 72 icon, and on dense screens also its 2x drawing.
QIcon programIcon();

} // namespace qt::pictures
