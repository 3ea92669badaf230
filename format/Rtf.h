#pragma once

#include <QByteArray>

class QTextDocument;

// Entry bodies are stored and exported as RTF; these convert between it and the editor's document.
namespace Rtf {

QByteArray write(const QTextDocument &document);

// Replaces the document's content; false when the bytes are not RTF or end before the RTF does.
bool read(const QByteArray &rtf, QTextDocument &document);

} // namespace Rtf
