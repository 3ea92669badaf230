#pragma once

#include <QColor>

// How well text stands out from what it is written on, as the web's accessibility guidelines
// measure it.
namespace Contrast {

// The lighter colour's relative luminance over the darker's, each plus 0.05: 1 for a colour on
// itself, 21 for black on white. Text wants at least 4.5.
qreal ratio(const QColor &first, const QColor &second);

// A grey for a line that is not an entry: as far from the ink (black, or white on dark paper)
// toward the paper as still reads at 4.5:1 against it.
QColor quietInk(const QColor &paper);

} // namespace Contrast
