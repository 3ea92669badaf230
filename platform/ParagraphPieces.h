#pragma once

#include <QString>

class QTextCursor;
class QTextDocument;

// Qt lays a paragraph out again, whole, whenever anything in it changes: a keystroke in a paragraph
// of a megabyte costs a quarter of a second. The editor therefore holds a paragraph much longer
// than a page as several blocks, pieces, each laid out on its own. Every piece after the first
// carries RtfWriter::continuedParagraphProperty, numbered unlike its neighbours, and everything
// that takes text out of the editor (the RTF, the plain text, a copy) joins the pieces again.
//
// What it costs to see: every piece begins a line, so once in every few thousand characters a
// line may end short of the margin. Pieces have no space between them and no first-line indent
// of their own, and keep the paragraph's alignment, so nothing else shows.
namespace ParagraphPieces {

// Mends the pieces of the paragraphs from one position to another after an edit: a paragraph
// break typed inside a piece makes the rest a paragraph of its own, an empty piece or a piece
// behind an empty paragraph is joined to the block before it, and with cut, a paragraph too long
// to lay out quickly is cut into pieces at break opportunities.
void tidy(QTextDocument &document, int from, int to, bool cut);

// Whether a cut between pieces lies inside the selection.
bool crossesCut(const QTextCursor &selection);

// Removes every cut, so that each paragraph is one block again.
void join(QTextDocument &document);

// The plain text of the selection, a paragraph break where the text has one and none at a cut.
QString plainText(const QTextCursor &selection);

// The cursor's selection widened to the whole of every paragraph it touches, all its pieces.
QTextCursor wholeParagraphs(QTextCursor cursor);

// The caret moved over a cut in that direction, so that a deletion there takes a character rather
// than the cut.
QTextCursor overCut(QTextCursor caret, bool forward);

} // namespace ParagraphPieces
