#pragma once

#include <QString>

class QTextEdit;

// Marks every place of a full-text search's word in the shown entry with a marker colour behind
// the text, and brings the first into view. The marks are the view's, never the entry's: nothing
// of them is saved or copied.
namespace WordMarks {

// An empty word takes the marks away.
void mark(QTextEdit &body, const QString &word);

} // namespace WordMarks
