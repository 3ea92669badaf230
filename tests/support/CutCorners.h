#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

// The first pixel around a window's cut corners that a picture of the screen shows wrongly: each
// pixel cut away from the outline must show the desktop, each pixel of the window next to one its
// own picture. Empty when all is right. window is where the window stands in the picture.
QString wrongCutPixel(
    const QImage &screen, const QRect &window, const QRegion &outline, const QColor &desktop);
