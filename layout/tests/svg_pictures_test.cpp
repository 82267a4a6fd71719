// SPDX-License-Identifier: MIT
// The vector pictures in layout/images are the drawings of the bitmaps beside them: each SVG,
// rasterised by Qt SVG at a bitmap's size, is compared with that bitmap, which tools/draw_images
// painted with the same code. The JPEGs carry their compression's noise and the text is glyphs
// there and outlines in the SVGs, so the comparison allows small differences spread thin, but not
// a part of the drawing missing, moved or in another colour.

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Case
{
    const char *svg, *bitmap;
    // Where the SVG's picture lies in the bitmap: the bitmap's height over the drawing's, and
    // centred across (the square icons have transparent margins left and right).
    int drawingHeight;
    // The largest differences allowed, in channel values of 0 to 255: the mean of every channel
    // of every pixel, and that mean over any square of 3 x 3 pixels at 1x.
    double mean, local;
};

// The bitmaps' text is hinted to their pixel grid, the SVGs' is not, and the JPEGs add their
// noise. Measured in 3 x 3 squares (Qt 6.4 and 6.8 alike): 49.2 and 43.2 at 1x, 14.6 and 14.4 at
// 2x, 18.9 at 3x; the icons, lossless and without text but the outlined digits, 0.6 at most. A
// dot, a letter or a plate left out or moved by a pixel, or the lines drawn 1.5 pixels wide,
// differ by 30 to 130 at 2x and 3x; at 1x the hinted letters hide the smallest of these.
constexpr Case kCases[] = {
    { "constant_voltage.svg", "constant_voltage.jpg", 114, 3.5, 60 },
    { "constant_voltage.svg", "constant_voltage@2x.jpg", 114, 1.5, 25 },
    { "constant_voltage.svg", "constant_voltage@3x.jpg", 114, 1.5, 25 },
    { "constant_current.svg", "constant_current.jpg", 114, 3.5, 60 },
    { "constant_current.svg", "constant_current@2x.jpg", 114, 1.5, 25 },
    { "constant_current.svg", "constant_current@3x.jpg", 114, 1.5, 25 },
    { "icon.svg", "icon.png", 72, 0.1, 5 },
    { "icon.svg", "icon@2x.png", 72, 0.1, 5 },
    // The square icons of 72 pixels and more are drawn unhinted, as the SVG is.
    { "icon.svg", "icon_128.png", 72, 0.1, 5 },
    { "icon.svg", "icon_256.png", 72, 0.1, 5 },
    { "icon.svg", "icon_512.png", 72, 0.1, 5 },
};

QString imagePath(const char *name)
{
    return QStringLiteral(LAYOUT_IMAGES_DIR "/%1").arg(QLatin1StringView(name));
}

// The SVG rasterised over the bitmap's whole size, on transparency.
QImage rasterise(QSvgRenderer &renderer, QSize size, int drawingHeight)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QSizeF viewBox = renderer.viewBoxF().size();
    const qreal scale = qreal(size.height()) / drawingHeight;
    const QSizeF drawn = viewBox * scale;
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF((size.width() - drawn.width()) / 2, 0), drawn));
    painter.end();
    return image;
}

struct Difference
{
    double mean = 0; // of all channels, 0 to 255
    int largest = 0; // of any channel of any pixel
    double local = 0; // the largest mean over a square of 3 x 3 pixels at 1x
};

// Channel by channel, alpha included, of two images of the same size in premultiplied ARGB.
Difference compare(const QImage &a, const QImage &b, int square)
{
    const int width = a.width(), height = a.height();
    // Each pixel's mean channel difference, summed over the rectangle above and left of it.
    std::vector<double> sums(std::size_t(width + 1) * std::size_t(height + 1), 0);
    const auto at = [&](int x, int y) -> double & {
        return sums[std::size_t(y) * std::size_t(width + 1) + std::size_t(x)];
    };
    Difference d;
    double total = 0;
    for (int y = 0; y < height; ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            int pixel = 0;
            for (const int shift : { 0, 8, 16, 24 }) {
                const int channel =
                    std::abs(int((lineA[x] >> shift) & 0xff) - int((lineB[x] >> shift) & 0xff));
                pixel += channel;
                d.largest = std::max(d.largest, channel);
            }
            total += pixel;
            at(x + 1, y + 1) = pixel / 4.0 + at(x, y + 1) + at(x + 1, y) - at(x, y);
        }
    }
    d.mean = total / 4 / (double(width) * height);
    for (int y = square; y <= height; ++y)
        for (int x = square; x <= width; ++x) {
            const double sum =
                at(x, y) - at(x - square, y) - at(x, y - square) + at(x - square, y - square);
            d.local = std::max(d.local, sum / (square * square));
        }
    return d;
}

TEST(SvgPictures, rasteriseToTheirBitmaps)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(std::string(c.svg) + " against " + c.bitmap);
        QSvgRenderer renderer(imagePath(c.svg));
        ASSERT_TRUE(renderer.isValid());
        const QImage bitmap =
            QImage(imagePath(c.bitmap)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(bitmap.isNull());
        const QImage drawn = rasterise(renderer, bitmap.size(), c.drawingHeight);
        const Difference d =
            compare(drawn, bitmap, qRound(3.0 * bitmap.height() / c.drawingHeight));
        std::printf("%-22s %-26s mean %.2f  largest %3d  in 3 x 3 %.1f\n", c.svg, c.bitmap, d.mean,
            d.largest, d.local);
        EXPECT_LE(d.mean, c.mean);
        EXPECT_LE(d.local, c.local);
    }
}

} // namespace
