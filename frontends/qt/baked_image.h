// SPDX-License-Identifier: MIT
#pragma once

// Pictures decoded at build time (see bake_image.cpp) and read back from the resources.

#include <QImage>
#include <QString>

namespace qt::baked {

// The image in the resource at path, a binary PPM of 8-bit samples stored uncompressed, or a null
// image when it is missing or malformed.
QImage load(const QString &path);

} // namespace qt::baked
