/*
 * Paints a 32 × 32 pointing-hand cursor: rounded rectangles for the finger, palm, folded fingers,
 * a rotated thumb and a cuff are merged into one outline, filled off-white with a black edge, and
 * thin lines add finger creases and the cuff seam.
 */
#include "Pointer.h"

#include <QPainter>
#include <QPainterPath>

QImage handPointer()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath hand;
    hand.addRoundedRect(QRectF(6.5, 1, 6, 17), 3, 3); // the pointing finger
    hand.addRoundedRect(QRectF(6.5, 13, 18, 15), 4, 4); // the palm
    hand.addRoundedRect(QRectF(12.5, 11, 4.5, 8), 2.2, 2.2); // three folded fingers
    hand.addRoundedRect(QRectF(16.5, 12, 4.5, 8), 2.2, 2.2);
    hand.addRoundedRect(QRectF(20.5, 13.5, 4.2, 8), 2.1, 2.1);
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-3, -2.5, 9, 5), 2.5, 2.5);
    // The thumb is built around the origin so the 50° turn spins it in place before it moves to
    // (5, 19).
    hand += QTransform().translate(5, 19).rotate(50).map(thumb);
    hand.addRect(QRectF(9, 27, 13, 4)); // the cuff
    // Merging the overlapping parts lets the pen trace only the outer edge, not each part's border
    // inside the hand.
    hand = hand.simplified();

    painter.setPen(QPen(Qt::black, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(255, 252, 244));
    painter.drawPath(hand);
    painter.setPen(QPen(Qt::black, 0.9, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16.8, 13.5), QPointF(16.8, 18));
    painter.drawLine(QPointF(20.7, 14.5), QPointF(20.7, 19));
    painter.drawLine(QPointF(9, 27), QPointF(22, 27));
    return image;
}
