#pragma once

#include <QList>
#include <QRect>
#include <QRegion>

class QWidget;

// The fixed outlines of the book windows: the whole window less a list of cut rectangles, so
// the desktop shows through the cut corners whatever picture the window shows.
namespace WindowShaper {

// The cover: a diagonal cut at the top-right and the bottom-left corner.
QList<QRect> coverCuts();
// The writer and the reader: an open book whose left page is shorter than the right.
QList<QRect> bookCuts();

QRegion region(const QSize &windowSize, const QList<QRect> &cuts);
void shape(QWidget &window, const QList<QRect> &cuts);

} // namespace WindowShaper

// Makes a window borderless without moving or resizing it.
void removeTitleBar(QWidget &window);
