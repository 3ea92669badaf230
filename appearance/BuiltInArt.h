#pragma once

#include <QCursor>
#include <QImage>

// The pictures the program carries inside itself, shown whenever no skin file can be used; on
// dense screens those drawn for twice the density.
namespace BuiltInArt {

// 509 × 623: the cover, for the screens the program shows on, or for the given density (a
// printed page takes the densest there is).
QImage coverPicture();
QImage coverPictureFor(qreal devicePixelRatio);
// 980 × 635: an open book, the contents page on the left and the entry page on the right.
QImage bookPicture();
// The pointing hand shown over the cover's commands.
QCursor handPointer();

} // namespace BuiltInArt
