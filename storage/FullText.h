#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

struct sqlite3;

// What a full-text search matches: a word anywhere in an entry's date, weather, title or body,
// as an exact substring in any script, Latin letters regardless of case and full-width Latin
// letters and digits as their half-width forms. The index that makes it fast is made of the
// folded pairs of neighbouring characters, which finds a Chinese word in the middle of a sentence
// where a split into words would not.
namespace FullText {

char32_t fold(char32_t character);
// The text with every character folded; each keeps its length, so positions stay the same.
QString folded(QStringView text);

// The text of a stored body as the reader shows it, pictures as U+FFFC, paragraphs ending in
// line breaks.
QString bodyText(const QByteArray &rtf);
// A column as the index reads it: a body in RTF as its text, anything else as it stands.
bool isRtf(QByteArrayView column);
QString columnText(const QByteArray &column);

// The positions of the word in the text, and its length there.
QList<qsizetype> occurrences(QStringView text, QStringView word);
bool contains(QStringView text, QStringView word);

// The index query that finds entries holding the word, which must not be empty.
QByteArray matchExpression(QStringView word);
// A single Latin letter or digit, which nearly every entry of a diary written in Latin letters
// holds: the index has thousands of tokens beginning with it, whose merge took 4.4 s on the
// benchmark diary, where reading the nearest entries fills a contents page in milliseconds.
bool readsFasterThanIndexed(QStringView word);

// Makes the index's tokenizer known to the connection; every connection that touches the index
// needs it.
bool install(sqlite3 *db);

inline constexpr const char *tokenizerName = "vellumine";

} // namespace FullText
