/*
 * Paints the three book covers. coverBase() lays down the paper and the bound spine. Each Covers
 * function then draws a double frame, its picture and a red seal at (70, 524). The frame has frets
 * on three corners only, leaving the top-right one plain, and the pictures stay within the frame
 * or are clipped to just inside it. crackle() opens its own painter on the image, so celadon()
 * must call it before opening the painter it draws everything else with, because a QImage takes
 * only one active painter at a time.
 */
#include "Covers.h"

#include "Motifs.h"
#include "Paper.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace {

// The frame area is shared by all three covers. It starts right of the 33 px spine, and its right
// edge at 490 stays 19 px inside the 509 px cover.
const QRectF frameArea(44, 18, 446, 586);
const QList<Qt::Corner> freeCorners { Qt::TopLeftCorner, Qt::BottomLeftCorner,
    Qt::BottomRightCorner };

// The thread-bound spine of a Chinese book: a band on the left, four holes, and the thread
// running along the holes and wrapping round the spine's edge at each of them.
void spine(QPainter &painter, const QColor &cloth, const QColor &thread)
{
    // save() and restore() leave the caller's painter exactly as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The band is dark at the outer edge, lighter at 0.7 and darker again at x 32, so it looks
    // rounded. The 2 px shadow line at x 33 marks where the band meets the cover.
    QLinearGradient band(0, 0, 32, 0);
    band.setColorAt(0, cloth.darker(125));
    band.setColorAt(0.7, cloth);
    band.setColorAt(1, cloth.darker(140));
    painter.fillRect(QRectF(0, 0, 32, Covers::size.height()), band);
    painter.setPen(QPen(QColor(0, 0, 0, 60), 2));
    painter.drawLine(QPointF(33, 0), QPointF(33, Covers::size.height()));

    const qreal holeX = 18;
    const qreal holes[] = { 70, 230, 393, 553 };
    painter.setPen(QPen(thread, 2.2, Qt::SolidLine, Qt::RoundCap));
    // The thread runs down the whole height at x 18. At each hole it also runs out to the spine's
    // edge at x 0, which makes it look wrapped round.
    painter.drawLine(QPointF(holeX, 0), QPointF(holeX, Covers::size.height()));
    for (const qreal y : holes)
        painter.drawLine(QPointF(0, y), QPointF(holeX, y));
    // The holes are drawn after the thread so they sit on top of it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 15, 10));
    for (const qreal y : holes)
        painter.drawEllipse(QPointF(holeX, y), 2.4, 2.4);
    painter.restore();
}

QImage coverBase(
    const QColor &paper, quint32 seed, const QColor &cloth, const QColor &thread, int scale)
{
    QImage image = Paper::sheet(Covers::size, paper, seed, 3, scale);
    Paper::vignette(image, QRect(QPoint(0, 0), Covers::size), 0.22);
    QPainter painter(&image);
    // The spine goes on last, over the sheet and its vignette. Its painter ends when the function
    // returns.
    spine(painter, cloth, thread);
    return image;
}

void sun(QPainter &painter, const QPointF &centre, qreal radius)
{
    // A soft glow 2.2 times the radius fades to transparent. The disc's gradient centre is moved
    // 0.3 radius up and to the left, so the disc lightens toward its upper left. For the sea
    // cover's radius of 36, the glow's radius is about 79 px.
    QRadialGradient glow(centre, radius * 2.2);
    glow.setColorAt(0, QColor(235, 120, 70, 120));
    glow.setColorAt(1, QColor(235, 120, 70, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius * 2.2, radius * 2.2);
    QRadialGradient disc(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    disc.setColorAt(0, QColor(232, 92, 58));
    disc.setColorAt(1, QColor(186, 48, 36));
    painter.setBrush(disc);
    painter.drawEllipse(centre, radius, radius);
}

// Steep rocks rising out of the sea, shaded on one flank.
void cliffs(QPainter &painter, qreal baseY)
{
    struct Peak
    {
        qreal x, width, height;
    };
    // The peaks are drawn in this order, so the small one at x 150 comes last and overlaps the
    // first peak's left foot between x 165 and 175. The tallest, at x 262, rises 140 px above the
    // base.
    const Peak peaks[] = { { 200, 70, 95 }, { 262, 90, 140 }, { 318, 60, 80 }, { 150, 50, 55 } };
    for (const Peak &peak : peaks) {
        // Each rock is two cubic curves: up the left flank to the summit at peak.x, then down the
        // right flank, closed along the base.
        QPainterPath rock(QPointF(peak.x - peak.width / 2, baseY));
        rock.cubicTo(QPointF(peak.x - peak.width * 0.35, baseY - peak.height * 0.6),
            QPointF(peak.x - peak.width * 0.2, baseY - peak.height),
            QPointF(peak.x, baseY - peak.height));
        rock.cubicTo(QPointF(peak.x + peak.width * 0.15, baseY - peak.height * 0.9),
            QPointF(peak.x + peak.width * 0.4, baseY - peak.height * 0.5),
            QPointF(peak.x + peak.width / 2, baseY));
        rock.closeSubpath();
        // The shade is lightest on the left and darkest on the right across the peak's width, so
        // the right flank is the shaded one.
        QLinearGradient shade(peak.x - peak.width / 2, 0, peak.x + peak.width / 2, 0);
        shade.setColorAt(0, QColor(64, 116, 104));
        shade.setColorAt(0.55, QColor(46, 92, 84));
        shade.setColorAt(1, QColor(28, 62, 60));
        painter.setPen(QPen(QColor(24, 50, 48), 1.4));
        painter.setBrush(shade);
        painter.drawPath(rock);
        // Texture strokes down the rock face.
        painter.setPen(QPen(QColor(150, 190, 170, 150), 1.1, Qt::SolidLine, Qt::RoundCap));
        // The three strokes start at 0.65, 0.5 and 0.35 of the peak's height. Each slants 6 px to
        // the left and ends 4 px above the base.
        for (int i = 1; i <= 3; ++i) {
            const qreal x = peak.x - peak.width * 0.25 + i * peak.width * 0.12;
            painter.drawLine(
                QPointF(x, baseY - peak.height * (0.8 - i * 0.15)), QPointF(x - 6, baseY - 4));
        }
    }
}

// Bamboo: a stalk of jointed segments with drooping leaves at some of its joints.
void bambooStalk(QPainter &painter, qreal x, qreal bottom, qreal top, qreal width, int shade,
    QRandomGenerator &random)
{
    // random is shared across the caller's stalks. Drawing the stalks in a different order would
    // therefore change every stalk's segments and leaves.
    const QColor ink(shade, shade, shade + 6);
    qreal y = bottom;
    QList<QPointF> joints;
    // Segments stack from the bottom up, each 48 to 70 px long; the max cuts the last one off at
    // top. Each joint is the top of a segment.
    while (y > top) {
        const qreal length = 48 + random.generateDouble() * 22;
        const qreal segmentTop = std::max(top, y - length);
        QLinearGradient wash(x - width / 2, 0, x + width / 2, 0);
        wash.setColorAt(0, ink);
        wash.setColorAt(0.5, ink.lighter(135));
        wash.setColorAt(1, ink);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        // Each segment is inset 2 px at both ends, leaving a 4 px gap between neighbours where the
        // joint stroke is drawn.
        painter.drawRoundedRect(
            QRectF(x - width / 2, segmentTop + 2, width, y - segmentTop - 4), width / 3, width / 3);
        joints += QPointF(x, segmentTop);
        y = segmentTop;
    }
    painter.setPen(QPen(ink.darker(160), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The joint strokes go on after all the segments. They are slightly tilted and stick out 1 px
    // beyond the stalk on each side.
    for (const QPointF &joint : std::as_const(joints))
        painter.drawLine(joint + QPointF(-width / 2 - 1, 1), joint + QPointF(width / 2 + 1, -1));
    // Leaves start at the second joint, so the lowest joint never has any.
    for (qsizetype i = 1; i < joints.size(); ++i) {
        // Leaves stay clear of the commands in the lower right of the cover.
        if (joints[i].y() > 440)
            continue;
        // Each joint gets 2 to 4 leaves.
        const int leaves = 2 + int(random.bounded(3));
        for (int leaf = 0; leaf < leaves; ++leaf) {
            // Beside the title the leaves all turn away from it.
            const bool besideTitle = joints[i].y() > 170 && joints[i].y() < 290;
            // Away from the title, the side alternates with the leaf and joint indices.
            const bool right = besideTitle || (leaf + i) % 2;
            const qreal droop = 0.25 + random.generateDouble() * 0.7;
            // droop is 0.25 to 0.95 rad below the horizontal, since y runs downward. A left-hand
            // leaf mirrors that angle about the vertical.
            const qreal angle = right ? droop : std::numbers::pi - droop;
            const qreal length = 44 + random.generateDouble() * 32;
            const QPointF base = joints[i];
            const QPointF direction(std::cos(angle), std::sin(angle));
            const QPointF normal(-direction.y(), direction.x());
            const QPointF tip = base + direction * length;
            const qreal breadth = 4.5 + random.generateDouble() * 2.5;
            QPainterPath blade(base);
            // The blade bulges out on one side and by 0.6 as much on the other. Its widest points
            // fall 35 to 45 per cent of the way to the tip.
            blade.quadTo(base + direction * length * 0.35 + normal * breadth, tip);
            blade.quadTo(base + direction * length * 0.45 - normal * breadth * 0.6, base);
            // Each leaf gets a random darkness factor (110 to 149) and alpha (200 to 254), so
            // overlapping leaves differ in tone.
            QColor leafInk = ink.darker(110 + int(random.bounded(40)));
            leafInk.setAlpha(200 + int(random.bounded(55)));
            painter.setPen(Qt::NoPen);
            painter.setBrush(leafInk);
            painter.drawPath(blade);
        }
    }
}

// Scatters 260 short cracks, clipped to area. Each starts at a random point and takes four steps
// of 6 to 20 px, turning up to 0.7 rad either way at each step. They are drawn in a faint green
// with alpha 40 to 79, and the painter ends on return.
void crackle(QImage &image, const QRectF &area, quint32 seed)
{
    QRandomGenerator random(seed);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(area);
    for (int i = 0; i < 260; ++i) {
        QPointF at(area.left() + random.generateDouble() * area.width(),
            area.top() + random.generateDouble() * area.height());
        QPainterPath line(at);
        // 6.283 is about 2π, so the first heading can be any direction.
        qreal angle = random.generateDouble() * 6.283;
        for (int step = 0; step < 4; ++step) {
            angle += (random.generateDouble() - 0.5) * 1.4;
            at += QPointF(std::cos(angle), std::sin(angle)) * (6 + random.generateDouble() * 14);
            line.lineTo(at);
        }
        painter.setPen(QPen(QColor(70, 100, 80, 40 + int(random.bounded(40))), 0.7));
        painter.drawPath(line);
    }
}

} // namespace

namespace Covers {

QImage sea(int scale)
{
    QImage image
        = coverBase(QColor(240, 229, 204), 11, QColor(44, 58, 88), QColor(232, 224, 204), scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor rule(138, 60, 42);
    Motifs::frame(painter, frameArea, 6, rule, freeCorners);

    Motifs::cloud(painter, QPointF(130, 118), 13, QColor(246, 238, 220), QColor(70, 110, 140));
    Motifs::cloud(painter, QPointF(300, 140), 9, QColor(246, 238, 220), QColor(70, 110, 140));
    // Order matters here. The clouds and sun go down first, the cliffs cover part of the sun, and
    // the waves from y 400 cover the cliffs' bases at 420, so the rocks rise out of the water.
    sun(painter, QPointF(400, 318), 36);
    cliffs(painter, 420);
    Motifs::waves(
        painter, QRectF(51, 400, 433, 70), 20, QColor(46, 86, 132), QColor(168, 200, 222));
    // A line of foam where the sea meets the blank lower part of the cover.
    painter.setPen(QPen(rule, 1.2));
    // y 471 lies just under the wave area's bottom edge at 470.
    painter.drawLine(QPointF(51, 471), QPointF(484, 471));
    Motifs::seal(painter, QRectF(70, 524, 34, 34), QColor(176, 42, 34));
    return image;
}

QImage celadon(int scale)
{
    QImage image
        = coverBase(QColor(178, 204, 184), 23, QColor(72, 104, 86), QColor(236, 230, 210), scale);
    // The crackle covers everything right of the spine, x 34 to 509. It runs before this
    // function's painter is opened.
    crackle(image, QRectF(34, 0, 475, 623), 29);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor rule(52, 84, 66);
    Motifs::frame(painter, frameArea, 6, rule, freeCorners);
    // The title slip, pasted on like a paper label.
    const QRectF slip(48, 172, 292, 108);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    // A shadow offset 3 px down and to the right goes under the slip.
    painter.drawRect(slip.translated(3, 3));
    painter.setBrush(QColor(244, 238, 222));
    painter.setPen(QPen(rule, 1.2));
    painter.drawRect(slip);
    // The inner rule, 4 px inside the slip, gives it a double border.
    painter.drawRect(slip.adjusted(4, 4, -4, -4));
    // The clip is set 7 px inside the frame area, just inside the inner rule at 6, so the branch
    // stops at the frame instead of crossing it. Clipping is switched off again before the seal is
    // drawn.
    painter.setClipRect(frameArea.adjusted(7, 7, -7, -7));
    // The branch is rooted at the frame's right edge and points up and to the left (−0.72π). Seed
    // 7 fixes its shape.
    Motifs::plumBranch(painter, QPointF(484, 440), -std::numbers::pi * 0.72, 7, QColor(70, 52, 40),
        QColor(250, 244, 240));
    painter.setClipping(false);
    Motifs::seal(painter, QRectF(70, 524, 34, 34), QColor(168, 40, 36));
    return image;
}

QImage bamboo(int scale)
{
    QImage image
        = coverBase(QColor(243, 239, 228), 37, QColor(40, 40, 44), QColor(226, 222, 210), scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Motifs::frame(painter, frameArea, 6, QColor(90, 90, 96), freeCorners);
    painter.setClipRect(frameArea.adjusted(7, 7, -7, -7));
    // One generator serves all three stalks, so the order of the calls below fixes each stalk's
    // shape. Later stalks' leaves lie over earlier ones'.
    QRandomGenerator random(41);
    bambooStalk(painter, 402, 600, 300, 9, 120, random);
    bambooStalk(painter, 372, 600, 120, 12, 62, random);
    bambooStalk(painter, 340, 600, 210, 10, 88, random);
    painter.setClipping(false);
    Motifs::seal(painter, QRectF(70, 524, 34, 34), QColor(180, 44, 38));
    return image;
}

} // namespace Covers
