#pragma once

#include <QByteArray>

namespace BenchPicture {

// A photograph-like picture of random pixels, which PNG cannot shrink: a square of the given
// side makes a file of about three bytes a pixel, four when translucent, with an alpha channel
// of random values.
QByteArray picture(int side, quint32 seed, bool translucent = false);

// A picture whose PNG file is about 2 MB: the largest picture an entry is expected to carry.
QByteArray twoMegabytePicture();

} // namespace BenchPicture
