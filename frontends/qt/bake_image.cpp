// Build step: decodes a picture file into the raw form that the program embeds, so that start-up
// neither loads an image plugin nor decodes anything. Output: "R317", width and height as
// little-endian 32-bit numbers, then the rows of 32-bit 0xffRRGGBB pixels.
//
//   bake_image INPUT OUTPUT

#include "frontends/qt/baked_image.h"

#include <QFile>
#include <QImage>
#include <QtEndian>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake_image INPUT OUTPUT\n");
        return 2;
    }
    const QImage image =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "bake_image: cannot read %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "bake_image: cannot write %s\n", argv[2]);
        return 1;
    }
    QByteArray data(baked::kMagic, 4);
    for (const quint32 n : { quint32(image.width()), quint32(image.height()) }) {
        const quint32 le = qToLittleEndian(n);
        data.append(reinterpret_cast<const char *>(&le), 4);
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 le = qToLittleEndian(line[x]);
            data.append(reinterpret_cast<const char *>(&le), 4);
        }
    }
    return out.write(data) == data.size() && out.flush() ? 0 : 1;
}
