// SPDX-License-Identifier: MIT
#pragma once

// The drawn pictures and the icon, decoded at build time and embedded (see bake_image.cpp).

#include "layout/layout.h"

#include <QIcon>
#include <QPixmap>

namespace qt::pictures {

// A picture at the screen's density: the 1x drawing on ordinary screens; on dense ones the
// drawing at twice the size up to a scale of 2 and at three times the size above, brought down to
// the exact device size where the scale is not 2 or 3.
QPixmap picture(layout::Picture picture, const QSize &logicalSize);

// The 70 x 72 icon, and on dense screens also its 2x drawing.
QIcon programIcon();

} // namespace qt::pictures
