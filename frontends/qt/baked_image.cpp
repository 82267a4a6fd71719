#include "frontends/qt/baked_image.h"

#include <QResource>
#include <QtEndian>
#include <cstring>

namespace baked {

QImage load(const QString &path)
{
    const QResource resource(path);
    // Stored uncompressed, so the bytes are the program's own read-only data.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const auto *bytes = resource.data();
    const qint64 size = resource.size();
    if (size < 12 || std::memcmp(bytes, kMagic, 4) != 0)
        return {};
    const quint32 width = qFromLittleEndian<quint32>(bytes + 4);
    const quint32 height = qFromLittleEndian<quint32>(bytes + 8);
    if (width == 0 || height == 0 || width > 4096 || height > 4096
        || size != 12 + qint64(width) * height * 4)
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    const uchar *pixels = bytes + 12;
    for (int y = 0; y < int(height); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < int(width); ++x, pixels += 4)
            line[x] = qFromLittleEndian<quint32>(pixels);
    }
    return image;
}

} // namespace baked
