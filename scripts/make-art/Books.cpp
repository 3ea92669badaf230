/*
 * Paints the open-book page backgrounds. book() lays down a paper sheet and draws the spread over
 * it. Each Books function then opens its own painter on the result and adds page frames and a
 * corner picture. spread() ends its painter before it returns, and it must, because a QImage takes
 * only one active QPainter at a time; no Books function may open its painter earlier. The drawing
 * coordinates are the same constants for every scale, laid out in the 980 × 635 space of
 * Books::size.
 */
#include "Books.h"

#include "Motifs.h"
#include "Paper.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace {

// The x of the fold between the two pages. The fold shading spans 46 px either side of it, from
// 444 to 536.
constexpr qreal gutter = 490;
// The left page ends here, 11 px above the image's 635 px bottom. The strip below it shows the
// stacked page edges.
constexpr qreal leftPageBottom = 624;

// The spread: shading into the fold, the edges of the pages stacked under the right page and
// along its outer edge, and the shorter left page.
void spread(QImage &image, const QColor &paper)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient is transparent at both ends and darkest at 0.5, which is the gutter itself, so
    // the shade deepens into the fold. It covers only the left page's height.
    QLinearGradient fold(gutter - 46, 0, gutter + 46, 0);
    fold.setColorAt(0, QColor(80, 55, 20, 0));
    fold.setColorAt(0.42, QColor(80, 55, 20, 38));
    fold.setColorAt(0.5, QColor(60, 40, 15, 95));
    fold.setColorAt(0.58, QColor(80, 55, 20, 38));
    fold.setColorAt(1, QColor(80, 55, 20, 0));
    painter.fillRect(QRectF(gutter - 46, 0, 92, leftPageBottom), fold);

    const QColor edge = paper.darker(118);
    // Below the left page the stacked edges of the right half of the book show.
    for (int row = 0; row < 11; ++row) {
        painter.setPen(QPen(row % 2 ? paper : edge, 1));
        const qreal y = leftPageBottom + row + 0.5;
        painter.drawLine(QPointF(gutter - 2 + row, y), QPointF(Books::size.width(), y));
    }
    // The outer edge of the right page: six alternating one-pixel columns, x 974.5 to 979.5,
    // running from y 14 down.
    for (int column = 0; column < 6; ++column) {
        painter.setPen(QPen(column % 2 ? paper : edge, 1));
        const qreal x = Books::size.width() - 6 + column + 0.5;
        painter.drawLine(QPointF(x, 14), QPointF(x, Books::size.height()));
    }
    // A faint rule under the left page separates it from the stacked edges.
    painter.setPen(QPen(QColor(70, 50, 25, 90), 1.2));
    painter.drawLine(QPointF(0, leftPageBottom - 0.5), QPointF(gutter, leftPageBottom - 0.5));
}

// Both pages get a full frame with frets in every corner. The left frame spans x 16 to 468 and the
// right 512 to 958, leaving the gutter at 490 clear.
void pageFrames(QPainter &painter, const QColor &colour)
{
    const QList<Qt::Corner> all { Qt::TopLeftCorner, Qt::TopRightCorner, Qt::BottomLeftCorner,
        Qt::BottomRightCorner };
    Motifs::frame(painter, QRectF(16, 18, 452, 590), 5, colour, all);
    Motifs::frame(painter, QRectF(512, 18, 446, 590), 5, colour, all);
}

// A dolphin in mid-leap: its body follows an arc, thick behind the head and thin at the beak and
// the tail, with a fin on its back, a flipper below and the flukes at the end.
void leapingDolphin(QPainter &painter, const QPointF &centre, qreal radius, const QColor &ink)
{
    // The body runs over the top of a circle round centre. With Qt's downward y, angles between π
    // and 2π lie above the centre, so 1.05π is the head just left of it and 1.85π is the tail up
    // to the right. For the built-in page, centre (880, 588) with radius 58 puts the head near
    // (823, 579) and the tail near (932, 562).
    const qreal from = std::numbers::pi * 1.05, to = std::numbers::pi * 1.85;
    const auto along = [&](qreal t, qreal offset) {
        const qreal angle = from + (to - from) * t;
        return centre + QPointF(std::cos(angle), std::sin(angle)) * (radius + offset);
    };
    // The half-width of the body at t. It is 0.8 px at both ends, where the sine is zero, and
    // widest at t = 0.5^(1/0.6) ≈ 0.31. For radius 58 that widest point is about 10 px, which puts
    // the bulk just behind the head.
    const auto thickness = [&](qreal t) {
        return radius * 0.16 * std::sin(std::numbers::pi * std::pow(t, 0.6)) + 0.8;
    };
    // The outline walks the outer edge from head to tail and comes back along the inner edge,
    // which sits 0.8 times as far from the arc. The result is one closed polygon of 82 points.
    QPolygonF outline;
    for (int step = 0; step <= 40; ++step)
        outline << along(step / 40.0, thickness(step / 40.0));
    for (int step = 40; step >= 0; --step)
        outline << along(step / 40.0, -thickness(step / 40.0) * 0.8);
    QPainterPath body;
    body.addPolygon(outline);
    QPainterPath fin;
    // The fin rises from just inside the outer edge to a peak 0.2 radius beyond it, at the middle
    // of the body.
    fin.addPolygon(QPolygonF { along(0.42, thickness(0.42) - 1),
        along(0.5, thickness(0.5) + radius * 0.2), along(0.58, thickness(0.58) - 1) });
    QPainterPath flipper;
    flipper.addPolygon(QPolygonF { along(0.28, -thickness(0.28) * 0.6),
        along(0.34, -thickness(0.3) - radius * 0.16), along(0.38, -thickness(0.38) * 0.6) });
    QPainterPath flukes;
    // outward is the unit radial direction at the tail, because the tail lies exactly one radius
    // from the centre. The fluke triangle reaches 0.14 radius along it each way and 0.12 radius
    // sideways.
    const QPointF tail = along(1.0, 0);
    const QPointF outward = (tail - centre) / radius;
    const QPointF sideways(-outward.y(), outward.x());
    flukes.addPolygon(QPolygonF { tail, tail + outward * radius * 0.14 + sideways * radius * 0.12,
        tail - outward * radius * 0.14 + sideways * radius * 0.12 });
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // The parts are united into one path and filled once, so their overlaps do not come out darker
    // under the translucent ink.
    painter.drawPath(body.united(fin).united(flipper).united(flukes));
}

// A few strokes of swell under the dolphin.
void swell(QPainter &painter, const QRectF &area, const QColor &ink)
{
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Three wavy strokes, each row a third of the area's height lower and 14 px shorter at both
    // ends. For the dolphin's area that gives y values of 570, 578 and 586.
    for (int row = 0; row < 3; ++row) {
        QPainterPath line;
        const qreal y = area.top() + row * area.height() / 3;
        const qreal inset = row * 14;
        line.moveTo(area.left() + inset, y);
        for (qreal x = area.left() + inset; x <= area.right() - inset; x += 2)
            line.lineTo(x, y + std::sin((x - area.left()) / 9.0 + row) * 3);
        painter.drawPath(line);
    }
}

// Distant ink mountains washed in layers along the foot of a page.
void mountains(QPainter &painter, const QRectF &area, quint32 seed)
{
    // The generator is seeded, so the same seed gives the same ridges every time.
    QRandomGenerator random(seed);
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath ridge(QPointF(area.left(), area.bottom()));
        // Layer 0 is drawn first, faintest and highest, 0.85 of the area's height above the
        // bottom; layer 2 is lowest, at 0.35. For the left page's area (bottom 620, height 100)
        // the bases are 535, 560 and 585.
        const qreal base = area.bottom() - area.height() * (0.35 + 0.25 * (2 - layer));
        for (qreal x = area.left(); x <= area.right(); x += 6) {
            // Two sines of different period plus a random 0 to 2 px roughen the ridge. The longer
            // sine's period grows with each layer further forward.
            const qreal rise = std::sin(x / (40.0 + layer * 22) + layer) * 14
                + std::sin(x / 13.0 + layer * 2) * 3 + random.bounded(3);
            // The range sinks into the paper at both ends of the page.
            const qreal taper = std::sin(std::numbers::pi * (x - area.left()) / area.width());
            // Taking the square root of the taper lifts the ridge steeply off the bottom near each
            // end and keeps it near full height across the middle.
            ridge.lineTo(x, area.bottom() - (area.bottom() - base + rise) * std::sqrt(taper));
        }
        // x steps by 6 and may stop short of the right edge, so the path is taken to the
        // bottom-right corner before it closes.
        ridge.lineTo(area.right(), area.bottom());
        ridge.closeSubpath();
        QLinearGradient wash(0, base - 30, 0, area.bottom());
        // Nearer layers are more opaque (alpha 26, 40 and 54), and each fades to nothing at the
        // bottom.
        wash.setColorAt(0, QColor(60, 66, 70, 26 + layer * 14));
        wash.setColorAt(1, QColor(60, 66, 70, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawPath(ridge);
    }
}

// Returns the paper sheet with the spread drawn on it. The spread's painter is already gone when a
// caller opens another one on the image.
QImage book(const QColor &paper, quint32 seed, int scale)
{
    QImage image = Paper::sheet(Books::size, paper, seed, 2, scale);
    spread(image, paper);
    return image;
}

} // namespace

namespace Books {

QImage dolphin(int scale)
{
    const QColor paper(246, 238, 218);
    QImage image = book(paper, 51, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    pageFrames(painter, QColor(196, 170, 128));
    const QColor ink(96, 132, 156, 60);
    // The dolphin arcs up to y 530 over the lower right of the right page's frame. The swell strip
    // under it spans x 812 to 948 and y 570 to 594.
    leapingDolphin(painter, QPointF(880, 588), 58, ink);
    swell(painter, QRectF(812, 570, 136, 24), ink);
    return image;
}

QImage ricePaper(int scale)
{
    const QColor paper(247, 244, 236);
    QImage image = book(paper, 63, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each page gets its own range and seed, so the two pages' ridges differ.
    mountains(painter, QRectF(20, 520, 450, 100), 5);
    mountains(painter, QRectF(512, 530, 456, 94), 9);
    return image;
}

QImage paleGreen(int scale)
{
    const QColor paper(228, 239, 230);
    QImage image = book(paper, 77, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor line(104, 150, 128);
    pageFrames(painter, line);
    const QColor fill(236, 245, 238);
    // One cloud sits on each side of the gutter at 490, both at the foot of the pages.
    Motifs::cloud(painter, QPointF(400, 578), 9, fill, line);
    Motifs::cloud(painter, QPointF(570, 578), 9, fill, line);
    return image;
}

} // namespace Books
