#pragma once

#include <QByteArray>

namespace BenchPicture {

// A photograph-like picture of random pixels whose PNG file is about 2 MB: the largest picture an
// entry is expected to carry.
QByteArray twoMegabytePicture();

} // namespace BenchPicture
