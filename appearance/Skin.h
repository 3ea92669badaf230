#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

// Skin files are ordinary pictures under the program's own extensions (".Askin" covers,
// ".Bskin" page backgrounds), so they are recognised by their content, never by their name.
namespace Skin {

inline const QString coverExtension = QStringLiteral(".Askin");
inline const QString backgroundExtension = QStringLiteral(".Bskin");

// Where the writer and the reader take the colour their controls blend into the page with.
inline constexpr QPoint writerColourPoint { 50, 2 };
inline constexpr QPoint readerColourPoint { 20, 2 };

// The picture in the file, or a null image when it is missing or no picture.
QImage read(const QString &path);

// Where the copy of a picture drawn for screens of twice the density lies: beside it, with "@2x"
// before the extension, as Qt names such pictures.
QString denserPath(const QString &path);

// The sharpest picture for screens of the given density: the denser copy where there is one and
// the screens are dense enough, else the file itself (as a user's own skin always is).
QImage readSharpest(const QString &path, qreal devicePixelRatio);

// The picture drawn unscaled from the top-left corner of a window of the given size, in the
// picture's own density; what the picture does not cover takes the fill colour.
QImage compose(const QImage &picture, const QSize &windowSize, const QColor &fill);

} // namespace Skin
