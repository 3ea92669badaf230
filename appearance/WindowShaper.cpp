#include "appearance/WindowShaper.h"

#include <QWidget>

namespace {

// Corners given as left, top, right, bottom with right and bottom excluded.
QRect cut(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

namespace WindowShaper {

QList<QRect> coverCuts()
{
    QList<QRect> cuts { cut(493, 0, 509, 5) };
    for (int y = 5; y <= 16; ++y)
        cuts += cut(488 + y, y, 509, y + 1);
    for (int a = 0; a <= 13; ++a)
        cuts += cut(0, 609 + a, a + 1, 610 + a);
    return cuts;
}

QList<QRect> bookCuts()
{
    QList<QRect> cuts { cut(967, 0, 978, 3), cut(978, 0, 980, 12) };
    for (int y = 3; y <= 14; ++y)
        cuts += cut(964 + y, y, 978, y + 1);
    for (int a = 0; a <= 10; ++a)
        cuts += cut(0, 624 + a, 488 + a, 625 + a);
    return cuts;
}

QRegion region(const QSize &windowSize, const QList<QRect> &cuts)
{
    QRegion visible(QRect(QPoint(0, 0), windowSize));
    for (const QRect &piece : cuts)
        visible = visible.xored(piece);
    return visible;
}

void shape(QWidget &window, const QList<QRect> &cuts)
{
    window.setMask(region(window.size(), cuts));
}

} // namespace WindowShaper

void removeTitleBar(QWidget &window)
{
    const QRect geometry = window.geometry();
    const bool wasVisible = window.isVisible();
    window.setWindowFlag(Qt::FramelessWindowHint, true);
    // A shown window is hidden by the change of its flags and may come back elsewhere; one not
    // yet shown keeps its place and is left for the window system to put.
    if (wasVisible) {
        window.setGeometry(geometry);
        window.show();
    }
}
