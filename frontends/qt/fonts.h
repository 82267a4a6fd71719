// SPDX-License-Identifier: MIT
#pragma once

// The window's fonts, from the faces and sizes the layout table names.

#include "layout/layout.h"

#include <QFont>

namespace qt::fonts {

// The window's own font, which only the subscripts and the hidden flags use: the face of the bold
// captions (Arial or its metric twin), regular, at the table's subscript size.
QFont windowFont();

// Arial where it is installed, otherwise Liberation Sans, which has Arial's metrics and is what
// fontconfig substitutes for it.
QString arialFamily();

// The font of a control of the table; Default gives windowFont().
QFont tableFont(layout::Font font);

// font itself where caption fits a box of that size in it, as it does in Arial and in faces of
// Arial's metrics. Where a wider face stands in for Arial, the font made smaller in quarter points
// until the caption fits, so that nothing is cut off.
QFont fitted(const QFont &font, const QString &caption, const QSize &box);

} // namespace qt::fonts
