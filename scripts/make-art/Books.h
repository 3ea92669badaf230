#pragma once

#include <QImage>

// Open books, 980 × 635: the contents page on the left, the entry page on the right. The pages
// stay plain where the lists and the text sit, and the paper reaches the top edge where the
// writer and the reader take the page colour for their controls. scale 2 draws the same book for a
// screen of twice the density.
namespace Books {

inline constexpr QSize size { 980, 635 };

QImage dolphin(int scale); // the built-in page: warm paper with a leaping dolphin in a corner
QImage ricePaper(int scale); // white paper with ink mountains washed along the foot of the pages
QImage paleGreen(int scale); // pale green paper with cloud corners

} // namespace Books
