#pragma once

#include <QString>

class QTextDocument;

// A diary body as Markdown that any Markdown reader shows as the diary did and that reads back to
// the same text: bold, italic and struck-through text as Markdown writes them, pictures by the
// names their formats carry, every character Markdown would take for markup escaped, and an
// empty paragraph as a paragraph of one no-break space, which Markdown would otherwise drop.
// What Markdown has no way to say (fonts, sizes, colours, underlining, alignment) is left out.
namespace MarkdownText {

QString of(const QTextDocument &document);

// What an empty paragraph is written as.
inline constexpr QChar emptyParagraph = QChar::Nbsp;

} // namespace MarkdownText
