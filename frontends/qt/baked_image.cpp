// SPDX-License-Identifier: MIT
#include "frontends/qt/baked_image.h"

#include <QResource>
#include <array>

namespace qt::baked {

namespace {

constexpr int kLargest = 4096; // pixels a side

bool isBlank(uchar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

QImage load(const QString &path)
{
    const QResource resource(path);
    // Stored uncompressed, so the bytes are the program's own read-only data.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const uchar *bytes = resource.data();
    const qint64 size = resource.size();
    // The header of a binary PPM: "P6", then the width, the height and the largest sample value,
    // each after white space, and one white-space character before the samples.
    if (size < 2 || bytes[0] != 'P' || bytes[1] != '6')
        return {};
    qint64 at = 2;
    std::array<int, 3> numbers {};
    for (int &number : numbers) {
        if (at >= size || !isBlank(bytes[at]))
            return {};
        while (at < size && isBlank(bytes[at]))
            ++at;
        const qint64 start = at;
        while (at < size && bytes[at] >= '0' && bytes[at] <= '9' && at - start < 5)
            number = number * 10 + (bytes[at++] - '0');
        if (at == start)
            return {};
    }
    if (at >= size || !isBlank(bytes[at]))
        return {};
    ++at;
    const auto [width, height, largest] = numbers;
    if (largest != 255 || width == 0 || height == 0 || width > kLargest || height > kLargest
        || size - at != qint64(width) * height * 3)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    const uchar *samples = bytes + at;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x, samples += 3)
            line[x] = qRgb(samples[0], samples[1], samples[2]);
    }
    return image;
}

} // namespace qt::baked
