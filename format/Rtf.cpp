/*
 * Joins the pieces RtfWriter produces and exposes the writer and reader as plain functions.
 */
#include "format/Rtf.h"

#include "format/RtfHex.h"
#include "format/RtfReader.h"
#include "format/RtfWriter.h"

QByteArray RtfPieces::join() const
{
    // Sizing first lets one reservation hold the result: a piece with 100 picture bytes adds 200
    // digits and 2 line breaks.
    qsizetype size = 0;
    for (const Piece &piece : m_pieces)
        size += piece.text.size() + RtfHex::appendedSize(piece.hexOf.size());
    QByteArray rtf;
    rtf.reserve(size);
    for (const Piece &piece : m_pieces) {
        rtf += piece.text;
        RtfHex::append(rtf, piece.hexOf);
    }
    return rtf;
}

namespace Rtf {

QByteArray write(const QTextDocument &document)
{
    // Joins on the calling thread; writePieces leaves the join to the caller.
    return RtfWriter(document).write().join();
}

RtfPieces writePieces(const QTextDocument &document)
{
    return RtfWriter(document).write();
}

bool read(const QByteArray &rtf, QTextDocument &document)
{
    return RtfReader(document).read(rtf);
}

} // namespace Rtf
