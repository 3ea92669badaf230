/*
 * Draws the ornaments the books and covers share: wave rings, clouds, fret-cornered frames, a seal
 * and a plum branch. Each public function sets the pen, brush and hints it needs inside save() and
 * restore(), so the caller's painter comes back as it was. The plum branch grows by recursion
 * through limb() using one seeded generator. The same seed and arguments therefore give the same
 * branch.
 */
#include "Motifs.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace Motifs {

void waves(
    QPainter &painter, const QRectF &area, qreal radius, const QColor &deep, const QColor &light)
{
    painter.save();
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rows are half a radius apart and odd rows shift by one radius, so each row's rings sit
    // between those of the row above. Because each row is drawn later, it covers the lower parts
    // of the row above and leaves arcs showing. The loop runs to bottom + radius so the bottom
    // edge is filled; the clip trims the overhang.
    const qreal rowStep = radius / 2;
    int row = 0;
    for (qreal y = area.top(); y <= area.bottom() + radius; y += rowStep, ++row) {
        const qreal shift = (row % 2) ? radius : 0;
        for (qreal x = area.left() - radius + shift; x <= area.right() + radius; x += 2 * radius) {
            for (int ring = 0; ring < 4; ++ring) {
                // The four rings shrink by 0.22 of the radius each and alternate deep and light
                // from the outside in. Radius 20 gives rings of 20, 15.6, 11.2 and 6.8 px.
                const qreal r = radius * (1.0 - ring * 0.22);
                painter.setPen(QPen(deep.darker(115), 0.8));
                painter.setBrush(ring % 2 ? light : deep);
                painter.drawEllipse(QPointF(x, y), r, r);
            }
        }
    }
    painter.restore();
}

void cloud(
    QPainter &painter, const QPointF &centre, qreal scale, const QColor &fill, const QColor &line)
{
    struct Lobe
    {
        qreal x, y, r;
    };
    // The lobe centres and radii are in units of scale.
    const Lobe lobes[] = { { -1.6, 0.3, 0.9 }, { -0.5, -0.4, 1.15 }, { 0.8, -0.1, 1.0 },
        { 1.9, 0.4, 0.75 }, { 0.2, 0.6, 0.8 } };
    QPainterPath body;
    for (const Lobe &lobe : lobes)
        body.addEllipse(centre + QPointF(lobe.x, lobe.y) * scale, lobe.r * scale, lobe.r * scale);
    // A trailing wisp, the cloud's tail.
    QPainterPath tail(centre + QPointF(2.4, 0.7) * scale);
    tail.cubicTo(centre + QPointF(3.6, 0.9) * scale, centre + QPointF(4.2, 0.2) * scale,
        centre + QPointF(4.6, 0.6) * scale);
    // simplified() merges the intersecting lobe circles into one path before it is filled and
    // stroked.
    body = body.simplified();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    // The pen width follows the scale but never drops below 1 px; scale 9 gives 1.08 px.
    painter.setPen(QPen(line, std::max<qreal>(1.0, scale * 0.12), Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(body);
    painter.setBrush(Qt::NoBrush);
    // The tail is an open curve, so it is stroked with no brush.
    painter.drawPath(tail);
    for (const Lobe &lobe : lobes) {
        // A curl: an arc that winds inwards.
        QPainterPath curl;
        const QPointF c = centre + QPointF(lobe.x, lobe.y) * scale;
        const qreal r = lobe.r * scale * 0.55;
        for (int step = 0; step <= 40; ++step) {
            const qreal t = step / 40.0;
            // Each curl winds 1.1 turns, starting at angle 0.9π, while its radius shrinks to 0.3
            // of its start. The start is 0.55 of the lobe's radius, so at scale 9 the largest
            // lobe's curl runs from about 5.7 px down to 1.7 px.
            const qreal angle = std::numbers::pi * (0.9 + 2.2 * t);
            const QPointF point = c + QPointF(std::cos(angle), std::sin(angle)) * r * (1 - 0.7 * t);
            if (step == 0)
                curl.moveTo(point);
            else
                curl.lineTo(point);
        }
        painter.drawPath(curl);
    }
    painter.restore();
}

void fretCorner(
    QPainter &painter, const QPointF &corner, int dx, int dy, qreal unit, const QColor &colour)
{
    // The fret fits a 5 × 5 unit square. It runs up the edge into the corner, along, down, then
    // winds inwards. dx and dy of ±1 mirror it so it faces into any corner.
    const QPointF points[] = { { 0, 5 }, { 0, 0 }, { 5, 0 }, { 5, 4 }, { 1.5, 4 }, { 1.5, 1.5 },
        { 3.5, 1.5 }, { 3.5, 2.8 } };
    QPainterPath fret;
    for (const QPointF &p : points) {
        const QPointF at = corner + QPointF(p.x() * dx, p.y() * dy) * unit;
        // The first point starts the path and every later point extends it.
        if (fret.elementCount() == 0)
            fret.moveTo(at);
        else
            fret.lineTo(at);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(
        colour, std::max<qreal>(1.2, unit * 0.45), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(fret);
    painter.restore();
}

void frame(QPainter &painter, const QRectF &outer, qreal gap, const QColor &colour,
    const QList<Qt::Corner> &ornamented)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 1.6));
    painter.drawRect(outer);
    painter.setPen(QPen(colour, 0.8));
    painter.drawRect(outer.adjusted(gap, gap, -gap, -gap));
    painter.restore();
    const qreal unit = gap * 0.7;
    // Frets sit 1.8 gaps inside the outer rect, just inside the inner rule, and reach 5 units (3.5
    // gaps) inwards. With the covers' gap of 6, the unit is 4.2 and each fret is 21 px square; for
    // the cover frame's top-left corner it sits at (54.8, 28.8).
    const QRectF inner = outer.adjusted(gap * 1.8, gap * 1.8, -gap * 1.8, -gap * 1.8);
    for (const Qt::Corner corner : ornamented) {
        const bool left = corner == Qt::TopLeftCorner || corner == Qt::BottomLeftCorner;
        const bool top = corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner;
        // Only corners listed in ornamented get a fret. The left and top flags pick which corner
        // of the inner rect to use and how to mirror the fret.
        const QPointF at(left ? inner.left() : inner.right(), top ? inner.top() : inner.bottom());
        fretCorner(painter, at, left ? 1 : -1, top ? 1 : -1, unit, colour);
    }
}

void seal(QPainter &painter, const QRectF &area, const QColor &paste)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paste);
    painter.drawRoundedRect(area, 3, 3);
    // The cut: a border and a maze of strokes left white, as if carved from the stone.
    const QColor cut(250, 240, 225);
    // The pen is 6 per cent and the inset 12 per cent of the seal's size. A 34 px seal gets a 2.04
    // px pen and a border about 25.8 px square.
    painter.setPen(QPen(cut, area.width() * 0.06, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    const QRectF inner = area.adjusted(
        area.width() * 0.12, area.height() * 0.12, -area.width() * 0.12, -area.height() * 0.12);
    painter.drawRect(inner);
    const qreal w = inner.width(), h = inner.height();
    const QPointF o = inner.topLeft();
    // The strokes are placed in fractions of the inner square, so they scale with the seal.
    painter.drawPolyline(
        QList<QPointF> { o + QPointF(w * 0.2, h * 0.2), o + QPointF(w * 0.8, h * 0.2),
            o + QPointF(w * 0.8, h * 0.5), o + QPointF(w * 0.35, h * 0.5),
            o + QPointF(w * 0.35, h * 0.8), o + QPointF(w * 0.8, h * 0.8) });
    painter.drawLine(o + QPointF(w * 0.2, h * 0.35), o + QPointF(w * 0.2, h * 0.95));
    painter.drawLine(o + QPointF(w * 0.58, h * 0.5), o + QPointF(w * 0.58, h * 0.68));
    painter.restore();
}

namespace {

// Draws five round petals 72° apart, starting from turn, around a gold centre. It sets the
// painter's pen and brush and does not restore them.
void blossom(QPainter &painter, const QPointF &centre, qreal size, qreal turn, const QColor &petal)
{
    painter.setPen(QPen(petal.darker(125), 0.7));
    painter.setBrush(petal);
    for (int i = 0; i < 5; ++i) {
        const qreal angle = turn + i * 2 * std::numbers::pi / 5;
        painter.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * size * 0.62,
            size * 0.55, size * 0.55);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(214, 160, 60));
    painter.drawEllipse(centre, size * 0.28, size * 0.28);
}

void limb(QPainter &painter, const QPointF &from, qreal angle, qreal length, qreal width, int depth,
    QRandomGenerator &random, const QColor &bark, const QColor &petal)
{
    // The limb is four straight pieces of length/4, each turning up to 0.3 rad either way from the
    // last. angles[i] is the heading leaving points[i].
    const int bends = 4;
    QList<QPointF> points { from };
    QList<qreal> angles;
    for (int i = 0; i < bends; ++i) {
        angle += (random.generateDouble() - 0.5) * 0.6;
        points += points.last() + QPointF(std::cos(angle), std::sin(angle)) * (length / bends);
        angles += angle;
    }
    QPainterPath stem(from);
    for (qsizetype i = 1; i < points.size(); ++i)
        stem.lineTo(points[i]);
    painter.setPen(QPen(bark, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stem);
    // A side limb may sprout at each of the three inner bends. It is half as long, 0.6 as wide,
    // turned 0.8 rad to one side and one level shallower, and a limb at depth 0 grows none. From
    // plumBranch's depth 3, the lengths run 300, 150, 75 and 37.5 px.
    for (int i = 1; i < bends; ++i) {
        if (depth > 0 && random.bounded(2) == 0)
            limb(painter, points[i], angles[i] + (random.bounded(2) ? 0.8 : -0.8), length * 0.5,
                width * 0.6, depth - 1, random, bark, petal);
    }
    // Only limbs at depth 1 or 0 get blossoms along their bends, each with a one-in-two chance.
    // Each is jittered by −4 to 3 px and is 5 to 8 px in size.
    for (int i = 1; i <= bends; ++i) {
        if (depth <= 1 && random.bounded(2) == 0)
            blossom(painter, points[i] + QPointF(random.bounded(8) - 4, random.bounded(8) - 4),
                5 + random.generateDouble() * 3, random.generateDouble() * 6, petal);
    }
    // Every limb ends in a blossom at its tip.
    blossom(painter, points.last(), 6, random.generateDouble() * 6, petal);
}

} // namespace

void plumBranch(QPainter &painter, const QPointF &root, qreal angle, quint32 seed,
    const QColor &bark, const QColor &petal)
{
    // All of the branch's random choices come from this one generator, in drawing order.
    QRandomGenerator random(seed);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    limb(painter, root, angle, 300, 8, 3, random, bark, petal);
    painter.restore();
}

} // namespace Motifs
