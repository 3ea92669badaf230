/*
 * Scans a band two pixels wide around each cut-away rectangle and compares each pixel with the
 * desktop colour, reporting the first mismatch as text.
 */
#include "support/CutCorners.h"

using namespace Qt::Literals::StringLiterals;

QString wrongCutPixel(
    const QImage &screen, const QRect &window, const QRegion &outline, const QColor &desktop)
{
    const QRect inWindow(QPoint(0, 0), window.size());
    for (const QRect &cut : QRegion(inWindow).subtracted(outline)) {
        // Clipping keeps reads inside the window: a cut at (0,0) of size 3×3 is scanned from (0,0)
        // to (4,4).
        const QRect around = cut.adjusted(-2, -2, 2, 2) & inWindow;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                const bool throughCut = !outline.contains(QPoint(x, y));
                const QColor shown = screen.pixelColor(window.topLeft() + QPoint(x, y));
                // A pixel passes only when it shows the desktop exactly when it lies outside the
                // outline.
                if ((shown == desktop) != throughCut)
                    return u"(%1, %2) of the window shows %3 %4 the cut"_s.arg(x).arg(y).arg(
                        shown.name(), throughCut ? u"in"_s : u"outside"_s);
            }
        }
    }
    return {};
}
