/*
 * Makes paper textures. sheet fills an image pixel by pixel with a base colour shifted by two
 * layers of ValueNoise (broad mottling and finer blotches) plus per-pixel random grain, then
 * strokes faint curved fibres over it; vignette darkens the edges of an existing image. One seeded
 * QRandomGenerator feeds the noise grids, the grain at 1× and the fibres in that order, so the
 * same arguments give the same sheet.
 */
#include "Paper.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>
#include <vector>

namespace {

// Smooth random values on a coarse grid, interpolated between the grid points.
class ValueNoise
{
public:
    // Two extra grid points each way keep cx + 1 and cy + 1 in range for every pixel of the size
    // given: for width 120 and cell 60 there are 4 columns, and x = 119 reads columns 1 and 2.
    ValueNoise(const QSize &size, int cell, QRandomGenerator &random)
        : m_cell(cell)
        , m_columns(size.width() / cell + 2)
        , m_rows(size.height() / cell + 2)
        , m_values(size_t(m_columns * m_rows))
    {
        for (double &value : m_values)
            value = random.generateDouble() * 2 - 1;
    }

    double at(int x, int y) const
    {
        const double fx = double(x) / m_cell, fy = double(y) / m_cell;
        const int cx = int(fx), cy = int(fy);
        const double tx = smooth(fx - cx), ty = smooth(fy - cy);
        const double top = lerp(value(cx, cy), value(cx + 1, cy), tx);
        const double bottom = lerp(value(cx, cy + 1), value(cx + 1, cy + 1), tx);
        return lerp(top, bottom, ty);
    }

private:
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    static double lerp(double a, double b, double t) { return a + (b - a) * t; }
    double value(int cx, int cy) const { return m_values[size_t(cy * m_columns + cx)]; }

    int m_cell;
    int m_columns;
    int m_rows;
    std::vector<double> m_values;
};

int clampChannel(double value)
{
    return std::clamp(int(std::lround(value)), 0, 255);
}

void addFibres(QImage &image, const QSize &size, const QColor &base, QRandomGenerator &random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // One fibre per 2500 pixels of the 1× size: 100 for 500 × 500.
    const int count = size.width() * size.height() / 2500;
    for (int i = 0; i < count; ++i) {
        const QPointF start(random.bounded(size.width()), random.bounded(size.height()));
        const double angle = random.generateDouble() * 6.283;
        const double length = 6 + random.generateDouble() * 18;
        QPainterPath fibre(start);
        // Each fibre bends through a control point half way along, turned 0.6 rad off its
        // direction.
        fibre.quadTo(
            start + QPointF(std::cos(angle + 0.6) * length / 2, std::sin(angle + 0.6) * length / 2),
            start + QPointF(std::cos(angle) * length, std::sin(angle) * length));
        QColor colour = base.darker(112 + int(random.bounded(10)));
        colour.setAlpha(30 + int(random.bounded(30)));
        painter.setPen(QPen(colour, 0.6));
        painter.drawPath(fibre);
    }
}

} // namespace

namespace Paper {

QImage sheet(const QSize &size, const QColor &base, quint32 seed, int grain, int scale)
{
    QRandomGenerator random(seed);
    const ValueNoise mottle(size * scale, 60 * scale, random);
    const ValueNoise fine(size * scale, 7 * scale, random);
    // The denser grain draws on a sequence of its own, so that the fibres fall where they do on
    // the 1× picture.
    QRandomGenerator denseGrain(seed + 1);
    QRandomGenerator &grainRandom = scale == 1 ? random : denseGrain;
    QImage image(size * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Shade stays within ±5.5 from the noise plus ±grain; blue moves 1.2 times as far,
            // e.g. shade 5 on (240, 230, 200) gives (245, 235, 206).
            const double shade = mottle.at(x, y) * 4 + fine.at(x, y) * 1.5
                + (grainRandom.generateDouble() * 2 - 1) * grain;
            line[x] = qRgb(clampChannel(base.red() + shade), clampChannel(base.green() + shade),
                clampChannel(base.blue() + shade * 1.2));
        }
    }
    // With the ratio set before addFibres, its painter works in 1× coordinates, so fibre positions
    // and widths are the same at every scale.
    image.setDevicePixelRatio(scale);
    addFibres(image, size, base, random);
    return image;
}

void vignette(QImage &image, const QRect &area, qreal strength)
{
    QPainter painter(&image);
    const QPointF centre = QRectF(area).center();
    // The radius is 0.62 of the diagonal and the gradient stays clear out to 55 % of it: for a 100
    // × 100 area the darkening begins about 48 px from the centre.
    QRadialGradient light(centre, std::hypot(area.width(), area.height()) * 0.62);
    light.setColorAt(0.55, QColor(60, 40, 10, 0));
    light.setColorAt(1.0, QColor(60, 40, 10, int(255 * strength)));
    painter.fillRect(area, light);
}

} // namespace Paper
