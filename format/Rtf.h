#pragma once

#include <QByteArray>
#include <QList>

class QTextDocument;

// The RTF of a document in pieces: the text as written, and pictures whose bytes become hex digits
// only when the pieces are joined. For a page of pictures that is nearly all the work, so a caller
// that must not wait joins them on another thread; the pieces share the pictures' bytes.
class RtfPieces
{
public:
    QByteArray join() const;

private:
    friend class RtfWriter;

    struct Piece
    {
        QByteArray text;
        QByteArray hexOf; // written as hex digits after the text
    };
    QList<Piece> m_pieces;
};

// Entry bodies are stored and exported as RTF; these convert between it and the editor's document.
namespace Rtf {

QByteArray write(const QTextDocument &document);
RtfPieces writePieces(const QTextDocument &document);

// Replaces the document's content; false when the bytes are not RTF or end before the RTF does.
bool read(const QByteArray &rtf, QTextDocument &document);

} // namespace Rtf
