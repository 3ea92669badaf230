#include "platform/ParagraphPieces.h"

#include "format/RtfWriter.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

namespace ParagraphPieces {

namespace {

// A keystroke in a block of this length costs a few milliseconds; a pasted megabyte becomes pieces
// of half of it, which typing may grow back to it before the block is cut again.
constexpr int cutAbove = 4096;
constexpr int pieceLength = cutAbove / 2;
// How far from the wanted length a cut looks for a break opportunity, both ways.
constexpr int reach = 256;

int mark(const QTextBlock &block)
{
    return block.blockFormat().intProperty(RtfWriter::continuedParagraphProperty);
}

// Starts the edits of a tidy the first time one is needed, as part of the edit that called for
// it: the user's undo and redo take both as one step, and never see a piece cut or joined.
class Edit
{
public:
    explicit Edit(QTextDocument &document)
        : m_cursor(&document)
    { }
    ~Edit()
    {
        if (m_started)
            m_cursor.endEditBlock();
    }
    Edit(const Edit &) = delete;
    Edit &operator=(const Edit &) = delete;

    QTextCursor &at(int position)
    {
        if (!m_started)
            m_cursor.joinPreviousEditBlock();
        m_started = true;
        m_cursor.setPosition(position);
        return m_cursor;
    }

private:
    QTextCursor m_cursor;
    bool m_started = false;
};

// Where to cut near the wanted position: after a space or a punctuation mark where there is one, so
// that a word looked for rarely spans a cut (Chinese may break between any two characters), else
// at any break opportunity, else where at least no character is split (a run that wraps anywhere).
int cutNear(const QString &text, int wanted)
{
    const int from = wanted - reach;
    const auto nearest = [&](QTextBoundaryFinder::BoundaryType type, bool afterWordEnd) {
        QTextBoundaryFinder finder(type, text.constData() + from, 2 * reach);
        int best = -1;
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < 2 * reach;
             at = finder.toNextBoundary()) {
            const QChar before = text[from + at - 1];
            if ((!afterWordEnd || before.isSpace() || before.isPunct())
                && (best < 0 || std::abs(at - reach) < std::abs(best - reach)))
                best = int(at);
        }
        return best;
    };
    int cut = nearest(QTextBoundaryFinder::Line, true);
    if (cut < 0)
        cut = nearest(QTextBoundaryFinder::Line, false);
    if (cut < 0)
        cut = nearest(QTextBoundaryFinder::Grapheme, false);
    return cut < 0 ? wanted : from + cut;
}

// Cuts a block too long into pieces, the last cut first so that the positions of the others hold;
// returns how many pieces it added.
int cut(Edit &edit, const QTextBlock &block)
{
    const QString text = block.text();
    QList<int> cuts;
    for (int start = 0; text.size() - start > cutAbove;)
        cuts.append(start = cutNear(text, start + pieceLength));
    if (cuts.isEmpty())
        return 0;

    const QTextBlockFormat whole = block.blockFormat();
    const int firstMark = std::max(mark(block), mark(block.next())) + 1;
    const int position = block.position();
    const QTextCharFormat charFormat = block.charFormat();
    for (qsizetype i = cuts.size() - 1; i >= 0; --i) {
        QTextBlockFormat piece = whole;
        piece.setProperty(RtfWriter::continuedParagraphProperty, firstMark + int(i));
        piece.setTopMargin(0);
        piece.setTextIndent(0);
        if (i + 1 < cuts.size())
            piece.setBottomMargin(0);
        edit.at(position + cuts[i]).insertBlock(piece, charFormat);
    }
    if (whole.bottomMargin() != 0) {
        QTextBlockFormat first = whole;
        first.setBottomMargin(0);
        edit.at(position).setBlockFormat(first);
    }
    return int(cuts.size());
}

} // namespace

void tidy(QTextDocument &document, int from, int to, bool cutLong)
{
    Edit edit(document);
    QTextBlock block = document.findBlock(from);
    if (block.previous().isValid())
        block = block.previous();
    int last = document.findBlock(to).blockNumber() + 1;
    // The mark the block before had before the tidy: a paragraph break typed inside a piece gives
    // the block after it the piece's mark as well.
    int previousMark = mark(block.previous());
    while (block.isValid() && block.blockNumber() <= last) {
        const int own = mark(block);
        const QTextBlock previous = block.previous();
        if (own != 0 && (!previous.isValid() || own == previousMark)) {
            QTextBlockFormat paragraph = block.blockFormat();
            paragraph.clearProperty(RtfWriter::continuedParagraphProperty);
            edit.at(block.position()).setBlockFormat(paragraph);
        } else if (own != 0 && (block.length() == 1 || previous.length() == 1)) {
            // What is left keeps the format of the block before, a piece's or a paragraph's: an
            // empty paragraph before a piece is a paragraph break typed at the cut.
            const int number = previous.blockNumber();
            const QTextBlockFormat kept = previous.blockFormat();
            QTextCursor &merged = edit.at(block.position() - 1);
            merged.deleteChar();
            merged.setBlockFormat(kept);
            previousMark = own;
            --last;
            block = document.findBlockByNumber(number + 1);
            continue;
        }
        previousMark = own;
        if (cutLong && block.length() - 1 > cutAbove) {
            const int added = cut(edit, block);
            last += added;
            block = document.findBlockByNumber(block.blockNumber() + added);
            previousMark = mark(block);
        }
        block = block.next();
    }
}

bool crossesCut(const QTextCursor &selection)
{
    const QTextDocument &document = *selection.document();
    for (QTextBlock block = document.findBlock(selection.selectionStart()).next();
         block.isValid() && block.position() <= selection.selectionEnd(); block = block.next()) {
        if (RtfWriter::continuesParagraph(block))
            return true;
    }
    return false;
}

void join(QTextDocument &document)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (int number = document.blockCount() - 1; number > 0; --number) {
        const QTextBlock block = document.findBlockByNumber(number);
        if (RtfWriter::continuesParagraph(block)) {
            cursor.setPosition(block.position() - 1);
            cursor.deleteChar();
        }
    }
    cursor.endEditBlock();
}

QString plainText(const QTextCursor &selection)
{
    const QString raw = selection.selectedText();
    const int start = selection.selectionStart();
    QString text;
    text.reserve(raw.size());
    qsizetype copied = 0;
    for (QTextBlock block = selection.document()->findBlock(start).next();
         block.isValid() && block.position() <= selection.selectionEnd(); block = block.next()) {
        if (RtfWriter::continuesParagraph(block)) {
            const qsizetype cut = block.position() - 1 - start;
            text += QStringView(raw).sliced(copied, cut - copied);
            copied = cut + 1;
        }
    }
    text += QStringView(raw).sliced(copied);
    // As QTextDocument::toPlainText gives the text.
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar(0xfdd0)
            || c == QChar(0xfdd1))
            c = u'\n';
        else if (c == QChar::Nbsp)
            c = u' ';
    }
    return text;
}

QTextCursor wholeParagraphs(QTextCursor cursor)
{
    const QTextDocument &document = *cursor.document();
    QTextBlock first = document.findBlock(cursor.selectionStart());
    while (RtfWriter::continuesParagraph(first))
        first = first.previous();
    QTextBlock last = document.findBlock(cursor.selectionEnd());
    while (last.next().isValid() && RtfWriter::continuesParagraph(last.next()))
        last = last.next();
    cursor.setPosition(first.position());
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    return cursor;
}

QTextCursor overCut(QTextCursor caret, bool forward)
{
    if (caret.hasSelection())
        return caret;
    const QTextBlock block = caret.block();
    if (!forward && caret.atBlockStart() && RtfWriter::continuesParagraph(block))
        caret.movePosition(QTextCursor::PreviousCharacter);
    else if (forward && caret.atBlockEnd() && RtfWriter::continuesParagraph(block.next()))
        caret.movePosition(QTextCursor::NextCharacter);
    return caret;
}

} // namespace ParagraphPieces
