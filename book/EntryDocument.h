#pragma once

#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QPaintDevice;
class QTextDocument;
class QTextImageFormat;
struct EntryRecord;

// One entry as a book shows it, built afresh for each entry and dropped after it, so that a book
// never holds more than one entry's document.
namespace EntryDocument {

// The body as the reader shows it; what cannot be read of a damaged body is left out, as there.
std::unique_ptr<QTextDocument> body(const EntryRecord &entry);

// The date line as the reader shows it: date, time, weekday and lunar date.
QString dateLine(const EntryRecord &entry);

// The date line, the weather and the title above the body, laid out for device in a column of the
// given width (device units); no picture is wider than the column or taller than maxHeight.
std::unique_ptr<QTextDocument> printed(
    const EntryRecord &entry, QPaintDevice &device, qreal width, qreal maxHeight);

// Scales down every picture larger than limit (in the editor's pixels), keeping its shape.
void fitPictures(QTextDocument &document, QSizeF limit);

// Gives every picture as many of its own pixels as a device of deviceDpi prints at the picture's
// size, and never more than it has.
void printPictures(QTextDocument &document, qreal deviceDpi);

// Calls change on the format of every picture in the document; the formats it answers true for
// replace the pictures' own.
void changePictures(QTextDocument &document, const std::function<bool(QTextImageFormat &)> &change);

} // namespace EntryDocument
