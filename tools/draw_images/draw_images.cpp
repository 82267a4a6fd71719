// SPDX-License-Identifier: MIT
// Draws the calculator's circuit pictures, its icon and the installer's picture into the folder
// given as the only argument: the pictures as JPEGs at 1x, 2x and 3x and, with the icon, as SVGs
// painted by the same functions. The results are committed in layout/images; rerun regenerate.sh
// after changing anything here (the suite checks that the committed files are what it draws).

#include "layout/layout.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QXmlStreamReader>
#include <array>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

namespace {

const QColor ink(56, 29, 14);
const QColor ground(254, 203, 153);
// The pictures' and the icon's sizes at 1x, and the window's colour, as the window's table has
// them.
constexpr QSize pictureSize(layout::kPictureWidth, layout::kPictureHeight);
constexpr QSize iconSize(layout::kIconWidth, layout::kIconHeight);
// The icon as square pictures: the sizes of the Windows .ico (16 to 96 and 256), of the icon
// theme on Linux (16 to 512) and of the web page (192 and 512).
constexpr std::array squareIconSides { 16, 20, 22, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128, 192,
    256, 512 };
// The picture on the installer's welcome and finish pages, the size the installer shows it at.
constexpr QSize wizardSize(164, 314);
const QColor windowOrange(layout::kBackColour.r, layout::kBackColour.g, layout::kBackColour.b);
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
        drawString(baseline, main, letter);
        drawString(baseline + QPointF(metrics.horizontalAdvance(letter), 3), small, subscript);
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
        drawString(corner - inkRect.topLeft(), font, text);
        p.restore();
    }

private:
    // Text as glyphs where the painter rasterises, and as outlines in an SVG, which cannot rely on
    // its viewer having the face (a page's web fonts do not reach an SVG shown as an image).
    void drawString(QPointF baseline, const QFont &font, const QString &string)
    {
        if (p.paintEngine()->type() == QPaintEngine::SVG) {
            QPainterPath path;
            path.addText(baseline, font, string);
            p.fillPath(path, ink);
        } else {
            p.setFont(font);
            p.drawText(baseline, string);
        }
    }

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

// Where the icon is drawn smaller than its 1x size, its lines are hinted as a font's are: each
// gets a whole number of device pixels, at least one, and its edges fall on pixel boundaries, so
// that it stays sharp; a line moves by less than a pixel for it. At 1x and larger the drawing is
// left exactly as it is. The painter may only scale uniformly and translate.
class IconGrid
{
public:
    explicit IconGrid(const QTransform &toDevice)
        : m_scale(toDevice.m11())
        , m_dx(toDevice.dx())
        , m_dy(toDevice.dy())
        , m_hinted(m_scale < 1)
    { }

    [[nodiscard]] qreal pixels(qreal units) const { return units * m_scale; }

    // The width of a line that is the given number of units wide in the drawing.
    [[nodiscard]] qreal line(qreal units) const
    {
        return m_hinted ? qMax(1, qRound(units * m_scale)) / m_scale : units;
    }

    // The centre of a line of the given width (from line()) near x or y.
    [[nodiscard]] qreal lineX(qreal x, qreal width) const { return centre(x, width, m_dx); }
    [[nodiscard]] qreal lineY(qreal y, qreal width) const { return centre(y, width, m_dy); }

private:
    [[nodiscard]] qreal centre(qreal at, qreal width, qreal offset) const
    {
        if (!m_hinted)
            return at;
        const qreal half = width * m_scale / 2;
        return (qRound(at * m_scale + offset - half) + half - offset) / m_scale;
    }

    qreal m_scale, m_dx, m_dy;
    bool m_hinted;
};

// The 317 regulator package on a yellow square in a blue frame, in the icon's own 70 x 72 units.
// The frame's outer edge keeps its exact place at every size, so the icon keeps its proportions;
// the lines are hinted (IconGrid). Where the legs' outlines would leave less than a pixel of
// yellow inside a leg, the legs are drawn solid.
void drawIcon(QPainter &p)
{
    const QColor frame(12, 14, 190);
    const QColor yellow(255, 255, 0);
    const QColor red(220, 25, 0);
    const IconGrid grid(p.deviceTransform());
    const qreal frameWidth = grid.line(3);
    const qreal outline = grid.line(2);

    p.fillRect(QRectF(QPointF(0, 0), iconSize), frame);
    p.fillRect(QRectF(QPointF(frameWidth, frameWidth),
                   QSizeF(iconSize) - QSizeF(2 * frameWidth, 2 * frameWidth)),
        yellow);

    p.setPen(QPen(Qt::black, outline, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(yellow);
    const qreal bodyBottom = grid.lineY(46, outline);
    p.drawRect(QRectF(QPointF(grid.lineX(14, outline), grid.lineY(6, outline)),
        QPointF(grid.lineX(53, outline), bodyBottom)));

    struct Leg
    {
        qreal left, right;
    };
    constexpr std::array<Leg, 3> legs { { { 22, 26 }, { 32, 35 }, { 41, 45 } } };
    std::array<Leg, 3> lines {};
    bool outlined = true;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        lines[i] = { grid.lineX(legs[i].left, outline), grid.lineX(legs[i].right, outline) };
        outlined &= grid.pixels(lines[i].right - lines[i].left - outline) >= 1;
    }
    const qreal legBottom = grid.lineY(65, outline);
    if (outlined) {
        // Legs hang open-topped from the body's bottom edge so the outline there is not doubled.
        for (const auto &[left, right] : lines) {
            p.fillRect(QRectF(QPointF(left, bodyBottom + 1), QPointF(right, legBottom)), yellow);
            p.drawPolyline(QPolygonF({ { left, bodyBottom }, { left, legBottom },
                { right, legBottom }, { right, bodyBottom } }));
        }
    } else {
        // Solid legs as wide as the legs themselves, each at least a pixel, around their middles:
        // at 16 pixels three legs of one pixel with a pixel between them.
        for (const auto &[left, right] : legs) {
            const qreal width = grid.line(right - left);
            const qreal middle = grid.lineX((left + right) / 2, width);
            p.fillRect(QRectF(QPointF(middle - width / 2, bodyBottom),
                           QPointF(middle + width / 2, legBottom + outline / 2)),
                Qt::black);
        }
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

// The installer's picture: the icon and the constant-voltage circuit on the window's orange.
void drawWizard(QPainter &p)
{
    p.fillRect(QRect(QPoint(0, 0), wizardSize), windowOrange);

    constexpr qreal iconHeight = 96;
    constexpr qreal iconScale = iconHeight / iconSize.height();
    p.save();
    p.translate((wizardSize.width() - iconSize.width() * iconScale) / 2, 28);
    p.scale(iconScale, iconScale);
    drawIcon(p);
    p.restore();

    const QFont font = sansFont(15, true);
    const QString title = QString::fromUtf8(PROGRAM_DISPLAY_NAME);
    const QRectF inkRect = QFontMetricsF(font).tightBoundingRect(title);
    p.setPen(ink);
    p.setFont(font);
    p.drawText(
        QPointF((wizardSize.width() - inkRect.width()) / 2 - inkRect.left(), 148 - inkRect.top()),
        title);

    // The picture as the window shows it, in a frame of ink.
    const QRectF circuit(QPointF((wizardSize.width() - pictureSize.width()) / 2, 186), pictureSize);
    p.fillRect(circuit.adjusted(-1, -1, 1, 1), ink);
    p.fillRect(circuit, ground);
    p.save();
    p.translate(circuit.topLeft());
    drawConstantVoltage(p);
    p.restore();
}

// The icon uniformly scaled to the square's height and centred across it: the margins left and
// right stay transparent, so it keeps its proportions.
QImage renderSquareIcon(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const qreal scale = qreal(side) / iconSize.height();
    painter.translate((side - iconSize.width() * scale) / 2, 0);
    painter.scale(scale, scale);
    drawIcon(painter);
    painter.end();
    image = image.convertToFormat(QImage::Format_ARGB32);
    image.setDotsPerMeterX(dotsPerMeter(96));
    image.setDotsPerMeterY(dotsPerMeter(96));
    return image;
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

// The numbers in an SVG attribute rounded to a hundredth of a pixel, without trailing zeros.
QString roundNumbers(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("-?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    QString out;
    qsizetype from = 0;
    for (auto match = number.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        out += text.mid(from, m.capturedStart() - from);
        QString rounded = QString::number(m.captured().toDouble(), 'f', 2);
        while (rounded.endsWith('0'))
            rounded.chop(1);
        if (rounded.endsWith('.'))
            rounded.chop(1);
        out += rounded == "-0" ? QStringLiteral("0") : rounded;
        from = m.capturedEnd();
    }
    out += text.mid(from);
    return out.simplified();
}

// The presentation attributes a shape can inherit, in the order they are written, each with the
// value SVG gives it by default; one that has its default is left out.
struct StyleAttribute
{
    const char *name;
    const char *initial;
};
constexpr std::array<StyleAttribute, 11> styleAttributes { {
    { "fill", "#000000" },
    { "fill-opacity", "1" },
    { "fill-rule", "nonzero" },
    { "stroke", "none" },
    { "stroke-opacity", "1" },
    { "stroke-width", "1" },
    { "stroke-linecap", "butt" },
    { "stroke-linejoin", "miter" },
    { "stroke-miterlimit", "4" },
    { "stroke-dasharray", "none" },
    { "stroke-dashoffset", "0" },
} };

// The shapes QSvgGenerator writes for what the drawings paint, with their geometry.
const std::map<QString, QStringList> &shapeGeometry()
{
    static const std::map<QString, QStringList> shapes {
        { "rect", { "x", "y", "width", "height" } },
        { "circle", { "cx", "cy", "r" } },
        { "ellipse", { "cx", "cy", "rx", "ry" } },
        { "line", { "x1", "y1", "x2", "y2" } },
        { "polyline", { "points" } },
        { "polygon", { "points" } },
        { "path", { "d" } },
    };
    return shapes;
}

using Style = std::map<QString, QString>;

// The style attributes of a shape as written: only those that change what it shows.
QString styleText(const QString &element, const Style &style)
{
    const bool filled = style.at("fill") != "none";
    const bool stroked = style.at("stroke") != "none";
    const bool hasFillRule = element == "path" || element == "polygon";
    QString text;
    for (const auto &[name, initial] : styleAttributes) {
        const QString key = QString::fromLatin1(name);
        const QString &value = style.at(key);
        if (value == QLatin1String(initial))
            continue;
        if (key.startsWith("fill-") && (!filled || (key == "fill-rule" && !hasFillRule)))
            continue;
        if (key.startsWith("stroke-") && !stroked)
            continue;
        text += QStringLiteral(" %1=\"%2\"").arg(key, value);
    }
    return text;
}

// The SVG that QSvgGenerator writes, brought to a small form that stays the same across Qt's
// versions: its shapes alone, each with the style it inherits from its groups written out (the
// shapes of one style in one group), numbers to a hundredth of a pixel, and the size in pixels
// rather than millimetres. What else the generator writes (a title, a description, each group's
// font) says nothing about the picture. Anything it does not know (a text element, a gradient, a
// transformation) makes it return an empty array rather than lose part of the picture.
QByteArray compactSvg(const QByteArray &generated, QSize size)
{
    Style initial;
    for (const auto &[name, value] : styleAttributes)
        initial[QString::fromLatin1(name)] = QString::fromLatin1(value);
    std::vector<Style> inherited { initial };
    struct Shape
    {
        QString element, geometry, style;
    };
    std::vector<Shape> shapes;
    QXmlStreamReader reader(generated);
    const auto fail = [&](const QString &why) {
        std::fprintf(stderr, "draw_images: the SVG has %s\n", qPrintable(why));
        return QByteArray();
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            inherited.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString element = reader.name().toString();
        if (element == "title" || element == "desc") {
            reader.skipCurrentElement();
            continue;
        }
        if (element == "defs") {
            if (reader.readNextStartElement())
                return fail(QStringLiteral("definitions (%1)").arg(reader.name()));
            continue;
        }
        Style style = inherited.back();
        QStringList geometry;
        const auto shape = shapeGeometry().find(element);
        for (const QXmlStreamAttribute &attribute : reader.attributes()) {
            const QString name = attribute.name().toString();
            const QString value = attribute.value().toString();
            if (element == "svg")
                continue;
            if (name == "fill" || name == "stroke")
                style[name] = value;
            else if (style.contains(name))
                style[name] = roundNumbers(value);
            else if (element == "g" && name.startsWith("font-"))
                continue;
            else if (name == "transform" && value == "matrix(1,0,0,1,0,0)")
                continue;
            else if (name == "vector-effect" && value == "none")
                continue;
            else if (shape != shapeGeometry().end() && shape->second.contains(name))
                geometry += QStringLiteral("%1=\"%2\"").arg(name, roundNumbers(value));
            else
                return fail(QStringLiteral("%1=\"%2\" on %3").arg(name, value, element));
        }
        if (shape != shapeGeometry().end())
            shapes.push_back({ element, geometry.join(' '), styleText(element, style) });
        else if (element != "svg" && element != "g")
            return fail(QStringLiteral("an element %1").arg(element));
        inherited.push_back(style);
    }
    if (reader.hasError())
        return fail(reader.errorString());

    QString out = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                                 "height=\"%2\" viewBox=\"0 0 %1 %2\">\n")
                      .arg(size.width())
                      .arg(size.height());
    for (std::size_t i = 0; i < shapes.size();) {
        std::size_t end = i + 1;
        while (end < shapes.size() && shapes[end].style == shapes[i].style)
            ++end;
        if (end - i == 1) {
            out += QStringLiteral("<%1 %2%3/>\n")
                       .arg(shapes[i].element, shapes[i].geometry, shapes[i].style);
        } else {
            out += QStringLiteral("<g%1>\n").arg(shapes[i].style);
            for (; i < end; ++i)
                out += QStringLiteral("<%1 %2/>\n").arg(shapes[i].element, shapes[i].geometry);
            out += QStringLiteral("</g>\n");
        }
        i = end;
    }
    out += QStringLiteral("</svg>\n");
    return out.toUtf8();
}

// A drawing as a vector picture, in the same units as its 1x image, on its ground where it has
// one.
QByteArray renderSvg(QSize size, const std::function<void(QPainter &)> &draw, bool onGround)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter(&generator);
    if (onGround)
        painter.fillRect(QRect(QPoint(0, 0), size), ground);
    draw(painter);
    painter.end();
    return compactSvg(buffer.data(), size);
}

bool saveSvg(const QByteArray &svg, const QString &path)
{
    QFile file(path);
    if (!svg.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size()
        && file.flush())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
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
    for (const int scale : { 1, 2, 3 }) {
        const QString suffix = scale == 1 ? QString() : QString("@%1x").arg(scale);
        ok &= save(render(pictureSize, scale, drawConstantVoltage),
            dir.filePath("constant_voltage" + suffix + ".jpg"), "JPG", jpegQuality);
        ok &= save(render(pictureSize, scale, drawConstantCurrent),
            dir.filePath("constant_current" + suffix + ".jpg"), "JPG", jpegQuality);
    }

    // The pictures and the icon as vector drawings, for screens of any density; the icon there is
    // its drawing at 1x and larger, which hints nothing.
    ok &= saveSvg(
        renderSvg(pictureSize, drawConstantVoltage, true), dir.filePath("constant_voltage.svg"));
    ok &= saveSvg(
        renderSvg(pictureSize, drawConstantCurrent, true), dir.filePath("constant_current.svg"));
    ok &= saveSvg(renderSvg(iconSize, drawIcon, false), dir.filePath("icon.svg"));

    // The window's icon at 1x and 2x; RGB888 keeps the PNG free of an alpha channel.
    for (const int scale : { 1, 2 }) {
        const QString suffix = scale == 1 ? QString() : QString("@%1x").arg(scale);
        const QImage icon =
            render(iconSize, scale, drawIcon).convertToFormat(QImage::Format_RGB888);
        ok &= save(icon, dir.filePath("icon" + suffix + ".png"), "PNG");
    }
    for (const int side : squareIconSides)
        ok &= save(renderSquareIcon(side), dir.filePath(QString("icon_%1.png").arg(side)), "PNG");

    ok &= save(render(wizardSize, 1, drawWizard).convertToFormat(QImage::Format_RGB888),
        dir.filePath("installer_wizard.png"), "PNG");
    return ok ? 0 : 1;
}
