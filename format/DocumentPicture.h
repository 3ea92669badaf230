#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;
class QTextFormat;

// Pictures inside a QTextDocument: each image keeps the encoded bytes it came from so that the
// RTF writer can store them unchanged and the editor can animate GIF emoticons with QMovie.
namespace DocumentPicture {

enum class Kind { Png, Jpeg, Gif };

struct Picture
{
    Kind kind;
    QByteArray bytes;
};

// The kind of an encoded picture, read from its signature; nothing for any other bytes.
std::optional<Kind> kindOf(const QByteArray &bytes);

// What a file of the kind ends in: "png", "jpg" or "gif".
QString fileExtension(Kind kind);

// The picture's own size in pixels, read from its header only; empty when it cannot be read.
QSize naturalSize(const QByteArray &bytes);

// The picture's pixels, scaled down smoothly to fit within atMost when it has more; a null image
// when the bytes cannot be read.
QImage pixels(const QByteArray &bytes, QSize atMost);

// Inserts the picture at the cursor, shown at displaySize pixels (its own size when empty);
// returns false and inserts nothing when the bytes are not a PNG, JPEG or GIF picture.
bool insert(QTextCursor &cursor, const QByteArray &bytes, QSizeF displaySize = {});

// The kind and original bytes of an image format inserted by insert(); nothing for other formats.
std::optional<Picture> picture(const QTextFormat &format);

// The position of every picture's character in the document, in order, whatever its format.
QList<int> positions(const QTextDocument &document);

// The character format with nothing of a picture left in it: what text takes where it would
// otherwise inherit a picture's format.
QTextCharFormat withoutPicture(QTextCharFormat format);

} // namespace DocumentPicture
