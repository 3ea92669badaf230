#pragma once

class QIODevice;

// Qt's PDF writer tells readers which character each glyph stands for by taking, for every glyph,
// the lowest code point the font maps to it. The Chinese faces map the Kangxi radicals to the
// same glyphs as the ideographs they look like, so 一, 二, 日, 月, 十 … were copied, searched and
// extracted as radicals (⼀ U+2F00 …). This puts the ideographs back into the file's character
// maps, in place and byte for byte as long, so nothing else in the file moves.
namespace PdfTextMap {

// The whole of a PDF open for reading and writing; false when it cannot be read or written.
bool repair(QIODevice &pdf);

// The ideograph the Chinese faces draw a radical's glyph for; the code point itself for any
// other.
char32_t ideographOf(char32_t codePoint);

} // namespace PdfTextMap
