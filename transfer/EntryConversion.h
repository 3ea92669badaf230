#pragma once

#include "transfer/ImportedEntry.h"

#include <QFont>
#include <QList>
#include <QString>

class QTextDocument;

// What an entry brought in becomes in the diary: its body as the writer's document, with the
// pictures as the diary's own pictures, and its title.
namespace EntryConversion {

// The widest a brought-in picture is shown, in pixels: about the writer's writing width. The
// picture keeps its own bytes and size; only how large it is drawn is limited.
inline constexpr int widestPicture = 400;

// Fills document, which takes font as its default, with the entry's body; false when the body
// could not be read at all. A picture that is missing or is no picture is left out and told in
// problems; the rest of the entry still comes in.
bool fill(const ImportedEntry &entry, const QFont &font, QTextDocument &document,
    QList<ImportProblem> &problems);

// The entry's own title, or else the first line of its text, shortened to a contents line's
// length.
QString titleOf(const ImportedEntry &entry, const QTextDocument &document);

// The bytes of the picture in file as the diary keeps them: a PNG, JPEG or GIF as it is, any
// other picture Qt reads as PNG; empty with the reason in whyNot when there is none.
QByteArray pictureBytes(const QString &file, QString &whyNot);

} // namespace EntryConversion
