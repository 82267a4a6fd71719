// SPDX-License-Identifier: MIT
// Build step: decodes a picture file into the form that the program embeds, so that start-up
// neither loads an image plugin nor decodes anything: a binary PPM, which baked::load reads back
// and every image tool opens.
//
//   bake_image INPUT OUTPUT

#include <QImage>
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
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PPM")) {
        std::fprintf(stderr, "bake_image: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
