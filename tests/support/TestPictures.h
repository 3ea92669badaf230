#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

// Small encoded pictures made on the spot, for tests that put pictures into documents.
namespace TestPictures {

// A picture of one colour, encoded by Qt's writer for format ("PNG", "JPEG", …).
QByteArray encoded(const char *format, QSize size = { 24, 16 }, QColor colour = Qt::darkCyan);

// A 1 × 1 GIF of the given number of frames, black and white in turn, 50 ms each, that loops for
// ever or plays once; Qt cannot write GIFs, so the bytes are laid out by hand.
QByteArray animatedGif(int frames = 2, bool loopForever = true);

} // namespace TestPictures
