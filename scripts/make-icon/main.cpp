/*
 * Draws the application icon as a diary in a 256-unit design space, scales it to 48, 128 and 256
 * pixels and saves each as a PNG under the hicolor folder given on the command line. Later shapes
 * cover earlier ones, so the paint order in drawBook decides what shows.
 */
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor ink(0x1d, 0x4a, 0x5a);
const QColor deepInk(0x12, 0x30, 0x3b);
const QColor vellum(0xf1, 0xe7, 0xcc);
const QColor vellumShade(0xd9, 0xcb, 0xa6);
const QColor gold(0xe2, 0xb8, 0x5c);
const QColor ribbon(0xb5, 0x32, 0x2b);

// A closed diary seen from the front: pages peeping out at the fore-edge and foot, a ribbon
// marker hanging below, and a crescent moon for the lunar dates of its pages.
void drawBook(QPainter &painter)
{
    painter.setPen(Qt::NoPen);

    // The shaded page block sits 2 units right of and below the lighter one, showing as an edge
    // behind it.
    painter.setBrush(vellumShade);
    painter.drawRoundedRect(QRectF(58, 30, 170, 206), 12, 12);
    painter.setBrush(vellum);
    painter.drawRoundedRect(QRectF(56, 28, 166, 202), 12, 12);

    QPainterPath marker;
    marker.moveTo(160, 200);
    marker.lineTo(182, 200);
    marker.lineTo(182, 250);
    marker.lineTo(171, 240);
    marker.lineTo(160, 250);
    marker.closeSubpath();
    // Drawn before the cover, the ribbon's top (y 200 to 224) is hidden and only its notched tail
    // below the cover shows.
    painter.setBrush(ribbon);
    painter.drawPath(marker);

    QLinearGradient cover(QPointF(36, 20), QPointF(212, 228));
    cover.setColorAt(0, ink.lighter(125));
    cover.setColorAt(1, ink);
    painter.setBrush(cover);
    // The cover spans x 36 to 212 and y 20 to 224, leaving the pages (out to x 222 and y 230)
    // visible at the right and bottom.
    painter.drawRoundedRect(QRectF(36, 20, 176, 204), 14, 14);
    painter.setBrush(deepInk);
    painter.drawRoundedRect(QRectF(36, 20, 30, 204), 14, 14);
    // The plain rectangle squares off the spine's inner edge, which the rounded one alone would
    // curve.
    painter.drawRect(QRectF(52, 20, 14, 204));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(gold, 4));
    painter.drawRoundedRect(QRectF(82, 40, 112, 164), 6, 6);

    QPainterPath moon;
    moon.addEllipse(QPointF(138, 108), 36, 36);
    QPainterPath bite;
    bite.addEllipse(QPointF(156, 96), 32, 32);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gold);
    // A circle of radius 36 minus one of radius 32 shifted up and right leaves a crescent.
    painter.drawPath(moon.subtracted(bite));

    painter.setPen(QPen(gold, 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(108, 170), QPointF(168, 170));
}

QImage icon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Coordinates are laid out for 256 pixels; the scale fits them to size, e.g. 0.1875 for 48.
    painter.scale(size / 256.0, size / 256.0);
    drawBook(painter);
    return image;
}

} // namespace

// Usage: vellumine-icon <hicolor folder>
int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vellumine-icon <hicolor folder>\n");
        return 2;
    }
    const QDir hicolor(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const int size : { 48, 128, 256 }) {
        const QString folder = u"%1x%1/apps"_s.arg(size);
        const QString path = hicolor.filePath(folder + u"/vellumine.png"_s);
        // The folder is made first; a failure is reported, ok turns false, and the loop still goes
        // on with the other sizes.
        const bool saved = hicolor.mkpath(folder) && icon(size).save(path, "PNG");
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
        ok = ok && saved;
    }
    return ok ? 0 : 1;
}
