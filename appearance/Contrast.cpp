/*
 * Computes relative luminance from sRGB channels, compares two colours as a ratio of luminances,
 * and searches for the palest grey that still reaches the readable ratio against a paper colour.
 */
#include "appearance/Contrast.h"

#include <cmath>

namespace Contrast {

namespace {

constexpr qreal readable = 4.5;

qreal luminance(const QColor &colour)
{
    const auto linear = [](qreal channel) {
        // Small channel values are linear; the rest follow the 2.4 power curve.
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
        + 0.0722 * linear(rgb.blueF());
}

QColor mixed(const QColor &from, const QColor &to, qreal share)
{
    const auto mix = [share](int a, int b) { return qRound(a + (b - a) * share); };
    // Alpha is dropped; a share of 0 gives from, 1 gives to.
    return QColor(
        mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

} // namespace

qreal ratio(const QColor &first, const QColor &second)
{
    const qreal a = luminance(first);
    const qreal b = luminance(second);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

QColor quietInk(const QColor &paper)
{
    const QColor paperRgb = paper.toRgb();
    // On a tie black is chosen.
    const QColor ink = ratio(Qt::black, paperRgb) >= ratio(Qt::white, paperRgb) ? QColor(Qt::black)
                                                                                : QColor(Qt::white);
    // Steps of a twentieth from halfway to the paper back to the ink itself, which reads best.
    for (int step = 10; step > 0; --step) {
        // Step 10 is halfway to the paper, step 1 a twentieth; the first that passes is the palest
        // readable one.
        const QColor quiet = mixed(ink, paperRgb, step / 20.0);
        if (ratio(quiet, paperRgb) >= readable)
            return quiet;
    }
    return ink;
}

} // namespace Contrast
