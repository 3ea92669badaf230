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

// The picture drawn unscaled from the top-left corner of a window of the given size; what the
// picture does not cover takes the fill colour.
QImage compose(const QImage &picture, const QSize &windowSize, const QColor &fill);

} // namespace Skin
