// Draws the calculator's circuit pictures and its icon into the folder given as the only argument.
// The results are committed; rerun regenerate.sh after changing anything here.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>

namespace {

const QColor ink(56, 29, 14);
const QColor ground(254, 203, 153);
constexpr QSize pictureSize(152, 114);
constexpr QSize iconSize(70, 72);
constexpr qreal lineWidth = 2;
constexpr qreal dotRadius = 2.5;
constexpr qreal terminalRadius = 3;

// Cap heights in pixels; the font sizes are derived from them so that the visible letters match.
constexpr qreal quantityHeight = 11;
constexpr qreal subscriptHeight = 7.5;
constexpr qreal nameHeight = 9.5;

int dotsPerMeter(int dpi) { return qRound(dpi / 0.0254); }

QFont sansFont(qreal capHeight, bool bold = false)
{
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    font.setPixelSize(100);
    const qreal capPerPixel = QFontMetricsF(font).capHeight() / 100;
    font.setPixelSize(qMax(1, qRound(capHeight / capPerPixel)));
    return font;
}

// Paints in the picture's own pixel coordinates; lines are centred on the given points.
class Circuit
{
public:
    explicit Circuit(QPainter &painter)
        : p(painter)
    {
        p.setPen(QPen(ink, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
    }

    void wire(std::initializer_list<QPointF> points) { p.drawPolyline(QPolygonF(points)); }

    void dashedWire(std::initializer_list<QPointF> points)
    {
        QPen pen = p.pen();
        pen.setDashPattern({ 2.5, 1.5 });
        p.save();
        p.setPen(pen);
        p.drawPolyline(QPolygonF(points));
        p.restore();
    }

    // The outline lies inside the given corners, so that parts drawn close together keep a gap.
    void box(const QRectF &rect)
    {
        constexpr qreal half = lineWidth / 2;
        p.drawRect(rect.adjusted(half, half, -half, -half));
    }

    void bar(const QRectF &rect) { p.fillRect(rect, ink); }

    void dot(QPointF centre)
    {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(centre, dotRadius, dotRadius);
        p.restore();
    }

    // Filled with the ground so that a wire ending at the centre stops at the rim.
    void terminal(QPointF centre)
    {
        p.save();
        p.setBrush(ground);
        p.drawEllipse(centre, terminalRadius, terminalRadius);
        p.restore();
    }

    void triangle(QPointF a, QPointF b, QPointF c)
    {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({ a, b, c }));
        p.restore();
    }

    // A line whose end carries a filled arrowhead; the line stops where the head begins.
    void arrow(QPointF tail, QPointF head)
    {
        constexpr qreal headLength = 6;
        constexpr qreal headHalfWidth = 2.5;
        const QLineF line(tail, head);
        const QPointF along = (head - tail) / line.length();
        const QPointF across(-along.y(), along.x());
        const QPointF base = head - along * headLength;
        wire({ tail, base + along * 0.5 });
        triangle(head, base + across * headHalfWidth, base - across * headHalfWidth);
    }

    // A letter with a subscript; topLeft is the top-left corner of the letter's ink.
    void quantity(QPointF topLeft, const QString &letter, const QString &subscript)
    {
        const QFont main = sansFont(quantityHeight);
        const QFont small = sansFont(subscriptHeight);
        const QFontMetricsF metrics(main);
        const QRectF inkRect = metrics.tightBoundingRect(letter);
        const QPointF baseline = topLeft - inkRect.topLeft();
        p.save();
        p.setPen(ink);
        p.setFont(main);
        p.drawText(baseline, letter);
        p.setFont(small);
        p.drawText(baseline + QPointF(metrics.horizontalAdvance(letter), 3), subscript);
        p.restore();
    }

    // A component name placed by its ink: anchor is the point of the ink box named by alignment.
    void name(const QString &text, QPointF anchor, Qt::Alignment alignment)
    {
        const QFont font = sansFont(nameHeight);
        const QRectF inkRect = QFontMetricsF(font).tightBoundingRect(text);
        QPointF corner = anchor;
        if (alignment & Qt::AlignRight)
            corner.rx() -= inkRect.width();
        else if (alignment & Qt::AlignHCenter)
            corner.rx() -= inkRect.width() / 2;
        if (alignment & Qt::AlignBottom)
            corner.ry() -= inkRect.height();
        else if (alignment & Qt::AlignVCenter)
            corner.ry() -= inkRect.height() / 2;
        p.save();
        p.setPen(ink);
        p.setFont(font);
        p.drawText(corner - inkRect.topLeft(), text);
        p.restore();
    }

private:
    QPainter &p;
};

constexpr QRectF regulator(QPointF(47, 18), QPointF(76, 38));
constexpr qreal topRail = 28;
constexpr qreal bottomRail = 94;
constexpr qreal inputX = 19;
constexpr qreal outputX = 123;
constexpr qreal inputJunctionX = 38;
constexpr qreal adjustX = 62;

// Everything both pictures share: input terminal and junction, the 317 box, C2 and the bottom rail.
void drawInputSide(Circuit &c)
{
    c.wire({ { inputX, topRail }, { regulator.left(), topRail } });
    c.box(regulator);
    c.name("317", regulator.center(), Qt::AlignCenter);

    // C2's plates interrupt its wire.
    const QRectF upperPlate(QPointF(28, 55), QPointF(48, 58));
    const QRectF lowerPlate(QPointF(28, 61), QPointF(48, 64));
    c.wire({ { inputJunctionX, topRail }, { inputJunctionX, upperPlate.top() } });
    c.bar(upperPlate);
    c.bar(lowerPlate);
    c.wire({ { inputJunctionX, lowerPlate.bottom() }, { inputJunctionX, bottomRail } });
    c.name("C2", { upperPlate.left() - 4, 59.5 }, Qt::AlignRight | Qt::AlignVCenter);

    c.wire({ { inputX, bottomRail }, { outputX, bottomRail } });
    c.dot({ inputJunctionX, topRail });
    c.dot({ inputJunctionX, bottomRail });

    c.quantity({ 22, 11 }, "I", "in");
    c.quantity({ 14, 35 }, "V", "in");
}

// Drawn last so that their ground-filled middles hide the wire ends.
void drawTerminals(Circuit &c)
{
    for (const QPointF t : { QPointF(inputX, topRail), QPointF(outputX, topRail),
             QPointF(inputX, bottomRail), QPointF(outputX, bottomRail) })
        c.terminal(t);
}

void drawConstantVoltage(QPainter &painter)
{
    Circuit c(painter);
    drawInputSide(c);

    constexpr qreal outputJunctionX = 95;
    constexpr qreal c1X = 114;
    constexpr qreal adjustY = 62;

    c.wire({ { regulator.right(), topRail }, { outputX, topRail } });

    // Protective diode from the output back to the input: bar on the left, triangle pointing left.
    constexpr qreal branchY = 10;
    constexpr qreal cathodeX = 57;
    constexpr qreal anodeX = 69;
    c.dashedWire(
        { { inputJunctionX, topRail }, { inputJunctionX, branchY }, { cathodeX, branchY } });
    c.dashedWire(
        { { anodeX, branchY }, { outputJunctionX, branchY }, { outputJunctionX, topRail } });
    c.wire({ { cathodeX, branchY - 4 }, { cathodeX, branchY + 4 } });
    c.triangle({ cathodeX, branchY }, { anodeX, branchY - 4 }, { anodeX, branchY + 4 });

    // Adjust pin, R1 up to the output and the variable R2 down to the rail.
    const QRectF r1(QPointF(90, 38), QPointF(101, 57));
    c.wire({ { adjustX, regulator.bottom() }, { adjustX, adjustY }, { outputJunctionX, adjustY },
        { outputJunctionX, r1.bottom() } });
    c.box(r1);
    c.wire({ { outputJunctionX, r1.top() }, { outputJunctionX, topRail } });
    c.name("R1", { r1.left() - 3, 47.5 }, Qt::AlignRight | Qt::AlignVCenter);

    const QRectF r2(QPointF(56, 70), QPointF(67, 89));
    constexpr QPointF wiperTail(51, 87);
    c.wire({ { adjustX, adjustY }, { adjustX, r2.top() } });
    c.box(r2);
    c.wire({ { adjustX, r2.bottom() }, { adjustX, bottomRail } });
    c.arrow(wiperTail, { 75, 70 });
    c.wire({ wiperTail, { wiperTail.x(), bottomRail } });
    c.name("R2", { r2.right() + 5, 81 }, Qt::AlignLeft | Qt::AlignVCenter);

    // C1 is polarised: the open plate is its positive side.
    const QRectF positivePlate(QPointF(103, 56), QPointF(124, 63));
    const QRectF negativePlate(
        QPointF(positivePlate.left(), 66), QPointF(positivePlate.right(), 69));
    c.wire({ { c1X, topRail }, { c1X, positivePlate.top() } });
    c.box(positivePlate);
    c.bar(negativePlate);
    c.wire({ { c1X, negativePlate.bottom() }, { c1X, bottomRail } });
    c.name("C1", { positivePlate.right() + 4, 62.5 }, Qt::AlignLeft | Qt::AlignVCenter);

    for (const qreal x : { outputJunctionX, c1X })
        c.dot({ x, topRail });
    c.dot({ adjustX, adjustY });
    for (const qreal x : { wiperTail.x(), adjustX, c1X })
        c.dot({ x, bottomRail });

    c.quantity({ 118, 9 }, "I", "L");
    c.quantity({ 121, 35 }, "V", "out");
    drawTerminals(c);
}

void drawConstantCurrent(QPainter &painter)
{
    Circuit c(painter);
    drawInputSide(c);

    constexpr qreal senseX = 112;
    constexpr qreal adjustY = 53;
    const QRectF r1(QPointF(85, 23), QPointF(104, 33));

    c.wire({ { regulator.right(), topRail }, { r1.left(), topRail } });
    c.box(r1);
    c.wire({ { r1.right(), topRail }, { outputX, topRail } });
    c.name("R1", { r1.center().x(), r1.bottom() + 5 }, Qt::AlignHCenter | Qt::AlignTop);

    // The adjust pin takes its reference from behind R1, which keeps the current constant.
    c.wire({ { adjustX, regulator.bottom() }, { adjustX, adjustY }, { senseX, adjustY },
        { senseX, topRail } });
    c.dot({ senseX, topRail });

    c.quantity({ 118, 9 }, "I", "L");
    drawTerminals(c);
}

// The 317 regulator package on a yellow square in a blue frame.
void drawIcon(QPainter &p)
{
    const QColor frame(12, 14, 190);
    const QColor yellow(255, 255, 0);
    const QColor red(220, 25, 0);

    p.fillRect(QRect(QPoint(0, 0), iconSize), frame);
    p.fillRect(QRect(QPoint(3, 3), iconSize - QSize(6, 6)), yellow);

    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(yellow);
    constexpr qreal bodyBottom = 46;
    p.drawRect(QRectF(QPointF(14, 6), QPointF(53, bodyBottom)));

    // Legs hang open-topped from the body's bottom edge so the outline there is not doubled.
    for (const auto &[left, right] : { std::pair { 22.0, 26.0 }, { 32.0, 35.0 }, { 41.0, 45.0 } }) {
        p.fillRect(QRectF(QPointF(left, bodyBottom + 1), QPointF(right, 65)), yellow);
        p.drawPolyline(QPolygonF(
            { { left, bodyBottom }, { left, 65 }, { right, 65 }, { right, bodyBottom } }));
    }

    QPainterPath digits;
    digits.addText(0, 0, sansFont(40, true), "317");
    const QRectF from = digits.boundingRect();
    const QRectF to(QPointF(19, 18), QPointF(48, 31));
    QTransform fit;
    fit.translate(to.left(), to.top());
    fit.scale(to.width() / from.width(), to.height() / from.height());
    fit.translate(-from.left(), -from.top());
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawPath(fit.map(digits));
}

QImage render(QSize size, int scale, const std::function<void(QPainter &)> &draw)
{
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    draw(painter);
    painter.end();
    image.setDevicePixelRatio(1);
    image.setDotsPerMeterX(dotsPerMeter(96 * scale));
    image.setDotsPerMeterY(dotsPerMeter(96 * scale));
    return image;
}

// A one-image 24-bit ICO. Qt's ico writer only produces 32-bit entries, so it is written by hand.
QByteArray icoFile(const QImage &image)
{
    QByteArray out;
    auto u8 = [&](int v) { out.append(char(v & 0xff)); };
    auto u16 = [&](int v) {
        u8(v);
        u8(v >> 8);
    };
    auto u32 = [&](std::uint32_t v) {
        u16(int(v & 0xffff));
        u16(int(v >> 16));
    };

    const int w = image.width();
    const int h = image.height();
    const int colourRow = (w * 3 + 3) / 4 * 4;
    const int maskRow = ((w + 7) / 8 + 3) / 4 * 4;
    const int bitmapSize = 40 + colourRow * h + maskRow * h;

    // ICONDIR
    u16(0);
    u16(1);
    u16(1);
    // ICONDIRENTRY; sizes of 256 would be stored as 0, not needed here
    u8(w);
    u8(h);
    u8(0);
    u8(0);
    u16(1);
    u16(24);
    u32(bitmapSize);
    u32(6 + 16);
    // BITMAPINFOHEADER; the height counts the colour rows and the mask rows
    u32(40);
    u32(w);
    u32(2 * h);
    u16(1);
    u16(24);
    u32(0);
    u32(colourRow * h + maskRow * h);
    u32(0);
    u32(0);
    u32(0);
    u32(0);

    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const QRgb px = image.pixel(x, y);
            u8(qBlue(px));
            u8(qGreen(px));
            u8(qRed(px));
        }
        for (int pad = w * 3; pad < colourRow; ++pad)
            u8(0);
    }
    // An all-zero mask: every pixel opaque.
    out.append(QByteArray(maskRow * h, '\0'));
    return out;
}

bool save(const QImage &image, const QString &path, const char *format, int quality = -1)
{
    if (image.save(path, format, quality))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_images OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(".")) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    constexpr int jpegQuality = 95;
    bool ok = true;
    for (const int scale : { 1, 2 }) {
        const QString suffix = scale == 1 ? QString() : QString("@%1x").arg(scale);
        ok &= save(render(pictureSize, scale, drawConstantVoltage),
            dir.filePath("constant_voltage" + suffix + ".jpg"), "JPG", jpegQuality);
        ok &= save(render(pictureSize, scale, drawConstantCurrent),
            dir.filePath("constant_current" + suffix + ".jpg"), "JPG", jpegQuality);

        // RGB888 keeps the PNG free of an alpha channel.
        const QImage icon =
            render(iconSize, scale, drawIcon).convertToFormat(QImage::Format_RGB888);
        ok &= save(icon, dir.filePath("icon" + suffix + ".png"), "PNG");
        if (scale == 1) {
            QFile ico(dir.filePath("icon.ico"));
            const QByteArray bytes = icoFile(icon);
            if (!ico.open(QIODevice::WriteOnly) || ico.write(bytes) != bytes.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(ico.fileName()));
                ok = false;
            }
        }
    }
    return ok ? 0 : 1;
}
