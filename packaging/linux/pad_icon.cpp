// Pads a picture with transparent pixels to a centred square of the given side. The icon theme
// directories (hicolor NxN) take only square icons, and the drawn icon is a little narrower than
// it is tall.
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fputs("usage: pad_icon <picture> <square picture to write> <side>\n", stderr);
        return EXIT_FAILURE;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const QString targetPath = QString::fromLocal8Bit(argv[2]);
    const int side = QString::fromLatin1(argv[3]).toInt();

    const QImage source(sourcePath);
    if (source.isNull()) {
        std::fprintf(stderr, "pad_icon: cannot read %s\n", argv[1]);
        return EXIT_FAILURE;
    }
    if (side <= 0 || source.width() > side || source.height() > side) {
        std::fprintf(stderr, "pad_icon: %dx%d does not fit into a square of %s\n", source.width(),
            source.height(), argv[3]);
        return EXIT_FAILURE;
    }

    // copy() fills whatever lies outside the source with 0, which ARGB32 shows as transparent.
    const int left = (side - source.width()) / 2;
    const int top = (side - source.height()) / 2;
    const QImage square =
        source.convertToFormat(QImage::Format_ARGB32).copy(-left, -top, side, side);
    if (!square.save(targetPath, "PNG")) {
        std::fprintf(stderr, "pad_icon: cannot write %s\n", argv[2]);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
