#pragma once

#include <QColor>
#include <QImage>

// Paper-like surfaces: a base colour with soft mottling, grain and a few fibres.
namespace Paper {

QImage sheet(const QSize &size, const QColor &base, quint32 seed, int grain = 3);

// Darkens towards the edges of the area, as light falls off on an old page.
void vignette(QImage &image, const QRect &area, qreal strength);

} // namespace Paper
