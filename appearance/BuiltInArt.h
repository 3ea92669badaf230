#pragma once

#include <QCursor>
#include <QImage>

// The pictures the program carries inside itself, shown whenever no skin file can be used; on
// dense screens those drawn for twice the density.
namespace BuiltInArt {

// 509 × 623: the cover.
QImage coverPicture();
// 980 × 635: an open book, the contents page on the left and the entry page on the right.
QImage bookPicture();
// The pointing hand shown over the cover's commands.
QCursor handPointer();

} // namespace BuiltInArt
