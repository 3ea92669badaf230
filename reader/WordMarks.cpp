#include "reader/WordMarks.h"

#include "storage/FullText.h"

#include <QTextEdit>

namespace WordMarks {

namespace {

// A highlighter's yellow, which any skin's page and text colours stay readable on.
const QColor markerColour(255, 230, 90);

} // namespace

void mark(QTextEdit &body, const QString &word)
{
    QList<QTextEdit::ExtraSelection> marks;
    if (!word.isEmpty()) {
        QTextDocument &document = *body.document();
        // The document's plain text has one character for every position in it, and folding
        // keeps the word's length.
        const QString text = document.toPlainText();
        const qsizetype length = word.size();
        for (const qsizetype at : FullText::occurrences(text, word)) {
            QTextEdit::ExtraSelection selection;
            selection.cursor = QTextCursor(&document);
            selection.cursor.setPosition(int(at));
            selection.cursor.setPosition(int(at + length), QTextCursor::KeepAnchor);
            selection.format.setBackground(markerColour);
            marks.append(selection);
        }
    }
    body.setExtraSelections(marks);
    // In an entry longer than the page the first place would otherwise be out of sight. The
    // caret of a read-only page is not drawn, so moving it there shows nothing but the page.
    if (!marks.isEmpty()) {
        QTextCursor first = marks.constFirst().cursor;
        first.clearSelection();
        body.setTextCursor(first);
        body.ensureCursorVisible();
    }
}

} // namespace WordMarks
