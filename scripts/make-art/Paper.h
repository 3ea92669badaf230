#pragma once

#include <QColor>
#include <QImage>

// Paper-like surfaces: a base colour with soft mottling, grain and a few fibres.
namespace Paper {

// size is in pixels of the 1× picture; a picture for a denser screen has scale times as many
// pixels each way, the same mottling and fibres, and grain as fine as its pixels.
QImage sheet(const QSize &size, const QColor &base, quint32 seed, int grain = 3, int scale = 1);

// Darkens towards the edges of the area, as light falls off on an old page.
void vignette(QImage &image, const QRect &area, qreal strength);

} // namespace Paper
