#pragma once

#include <QByteArray>
#include <QSizeF>

class QMimeData;
class QTextCursor;
class QTextDocument;

// What enters and leaves the editor beyond Qt's own clipboard handling, which drops pictures:
// a copied selection also travels as RTF with its pictures' own bytes, and a picture on the
// clipboard is pasted as one.
namespace EditorTransfer {

// The data of a copy, which it takes over, also offering the selection as RTF with its pictures'
// own bytes.
QMimeData *withRtf(QMimeData *data, const QTextCursor &selection);

bool canInsert(const QMimeData &data);

// Inserts the RTF or the picture the data holds in place of the cursor's selection; false,
// changing nothing, when it holds neither, so that the editor's own paste takes over.
bool insert(QTextCursor &cursor, const QMimeData &data);

// Inserts the whole source document at the cursor, pictures included.
void insertDocument(QTextCursor &cursor, const QTextDocument &source);

// Inserts an encoded PNG, JPEG or GIF picture in place of the cursor's selection, shown at
// displaySize (its own size when empty); false, changing nothing, for any other bytes.
bool insertPicture(QTextCursor &cursor, const QByteArray &bytes, QSizeF displaySize = {});

} // namespace EditorTransfer
