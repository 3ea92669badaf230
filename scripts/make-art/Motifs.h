#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

class QPainter;

// Traditional ornaments shared by the covers and the pages.
namespace Motifs {

// Rows of overlapping scallops, each a set of concentric rings, filling the area.
void waves(
    QPainter &painter, const QRectF &area, qreal radius, const QColor &deep, const QColor &light);

// An auspicious cloud: a cluster of lobes with a curl in each.
void cloud(
    QPainter &painter, const QPointF &centre, qreal scale, const QColor &fill, const QColor &line);

// A square spiral ("fret") tucked into a corner; dx and dy (±1) point into the frame.
void fretCorner(
    QPainter &painter, const QPointF &corner, int dx, int dy, qreal unit, const QColor &colour);

// A double-ruled frame with frets in the corners that are free of text.
void frame(QPainter &painter, const QRectF &outer, qreal gap, const QColor &colour,
    const QList<Qt::Corner> &ornamented);

// A square seal of red paste with a geometric cut.
void seal(QPainter &painter, const QRectF &area, const QColor &paste);

// A tall blossoming branch: a crooked stem with side shoots and five-petal flowers.
void plumBranch(QPainter &painter, const QPointF &root, qreal angle, quint32 seed,
    const QColor &bark, const QColor &petal);

} // namespace Motifs
