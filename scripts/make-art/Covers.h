#pragma once

#include <QImage>

// The book covers, 509 × 623. Each leaves the places of the cover's texts free: the author line
// at the top right, the title on the left a third of the way down, and the publisher line and
// the "打开"/"退出" commands near the bottom. scale 2 draws the same cover for a screen of twice
// the density.
namespace Covers {

inline constexpr QSize size { 509, 623 };

QImage sea(int scale); // the built-in cover: sun, cliffs and waves
QImage celadon(int scale); // a celadon cover with a title slip and a plum branch
QImage bamboo(int scale); // rice paper with ink bamboo

} // namespace Covers
