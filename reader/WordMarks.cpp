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
}

} // namespace WordMarks
