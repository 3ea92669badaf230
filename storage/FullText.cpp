#include "storage/FullText.h"

#include "format/Rtf.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QTextDocument>

#include <algorithm>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The engine's interface for tokenizers of its full-text tables, as its documentation gives it.
struct TokenizerModule;
struct Tokenizer
{
    const TokenizerModule *module;
};
struct TokenizerCursor
{
    Tokenizer *tokenizer;
};
struct TokenizerModule
{
    int version;
    int (*create)(int argc, const char *const *argv, Tokenizer **tokenizer);
    int (*destroy)(Tokenizer *tokenizer);
    int (*open)(Tokenizer *tokenizer, const char *input, int bytes, TokenizerCursor **cursor);
    int (*close)(TokenizerCursor *cursor);
    int (*next)(TokenizerCursor *cursor, const char **token, int *bytes, int *start, int *end,
        int *position);
};

// A noncharacter, never in what people write: at the start of a query it tells the tokenizer
// that the text is a query, and after the last character of a stretch of text it makes the
// token that lets a one-character query find that character there too.
constexpr char32_t queryMark = 0xFDD0;
constexpr char queryMarkUtf8[] = "\xEF\xB7\x90";
constexpr char32_t stretchEnd = 0xFDD0;
// A query's own quotation marks and asterisks, which the query syntax would take for its own.
constexpr char32_t quotedQuote = 0xFDD1;
constexpr char32_t quotedAsterisk = 0xFDD2;

bool separates(char32_t character, bool query)
{
    return character == u'\n' || character == 0x2028 || character == 0x2029
        || character == queryMark || (query && character == u'*');
}

int utf8Length(char32_t character)
{
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

void appendUtf8(std::string &bytes, char32_t character)
{
    const int length = utf8Length(character);
    if (length == 1) {
        bytes += char(character);
        return;
    }
    static constexpr unsigned char leads[] = { 0, 0, 0xC0, 0xE0, 0xF0 };
    bytes += char(leads[length] | (character >> (6 * (length - 1))));
    for (int shift = 6 * (length - 2); shift >= 0; shift -= 6)
        bytes += char(0x80 | ((character >> shift) & 0x3F));
}

struct Character
{
    char32_t folded;
    bool separator;
    int start; // byte offsets in the tokenizer's input
    int end;
};

struct Token
{
    std::string bytes;
    int start;
    int end;
};

// The characters of a query or of a plain column, with their places in the input's bytes.
std::vector<Character> plainCharacters(const char *input, int bytes, bool query)
{
    std::vector<Character> characters;
    int offset = 0;
    // Bytes that are not UTF-8 read as U+FFFD, whose length is not theirs: the offsets are kept
    // within the input all the same.
    for (const char32_t character : QString::fromUtf8(input, bytes).toUcs4()) {
        const int end = std::min(offset + utf8Length(character), bytes);
        characters.push_back(
            { FullText::fold(character), separates(character, query), offset, end });
        offset = end;
    }
    return characters;
}

// A body's characters; the offsets in its RTF mean nothing to anyone, so all are the whole.
std::vector<Character> bodyCharacters(const char *input, int bytes)
{
    std::vector<Character> characters;
    const QString text = FullText::columnText(QByteArray(input, bytes));
    for (const char32_t character : text.toUcs4())
        characters.push_back({ FullText::fold(character), separates(character, false), 0, bytes });
    return characters;
}

// Latin letters and digits, once folded: an alphabet so small that nearly every entry holds
// each pair of them, so a pair alone would make the index read most of itself for a Latin word.
bool narrow(char32_t folded)
{
    return (folded >= U'a' && folded <= U'z') || (folded >= U'0' && folded <= U'9');
}

// The token at a place in a stretch: the character and its neighbour, and the one after that as
// well where all three are Latin letters or digits. Which it is depends on the text after the
// place only within the token, so a query's tokens in a row are the query itself.
template <typename Folded> std::size_t tokenLength(Folded &&folded, std::size_t at, std::size_t end)
{
    return at + 2 < end && narrow(folded(at)) && narrow(folded(at + 1)) && narrow(folded(at + 2))
        ? 3
        : 2;
}

// A query whose last two characters are Latin letters or digits not covered by a token of three
// ends in a pair that the text may follow with a third: it is looked for as the beginning of a
// token.
template <typename Folded> bool endsInOpenPair(Folded &&folded, std::size_t length)
{
    return length >= 2 && narrow(folded(length - 2)) && narrow(folded(length - 1))
        && (length == 2 || !narrow(folded(length - 3)));
}

// A stored stretch gives a token at every place but its last, where it ends in its last
// character with the end mark, so a one-character query, which looks for tokens beginning with
// its character, finds it there too. A query gives the tokens that cover it and no more.
std::vector<Token> tokens(const std::vector<Character> &characters, bool query)
{
    const auto folded = [&characters](std::size_t at) { return characters[at].folded; };
    std::vector<Token> found;
    const auto add = [&](std::size_t at, std::size_t length, bool endMark) {
        Token token { {}, characters[at].start, characters[at + length - 1].end };
        for (std::size_t i = at; i < at + length; ++i)
            appendUtf8(token.bytes, characters[i].folded);
        if (endMark)
            appendUtf8(token.bytes, stretchEnd);
        found.push_back(std::move(token));
    };
    std::size_t start = 0;
    while (start < characters.size()) {
        if (characters[start].separator) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < characters.size() && !characters[end].separator)
            ++end;
        std::size_t covered = start;
        for (std::size_t at = start; at + 1 < end && (!query || covered < end); ++at) {
            const std::size_t length = tokenLength(folded, at, end);
            add(at, length, false);
            covered = at + length;
        }
        if (!query)
            add(end - 1, 1, true);
        else if (end - start == 1)
            add(start, 1, false);
        start = end;
    }
    return found;
}

struct Cursor : TokenizerCursor
{
    std::vector<Token> tokens;
    std::size_t next = 0;
};

Tokenizer sharedTokenizer { nullptr };

int createTokenizer(int, const char *const *, Tokenizer **tokenizer)
{
    *tokenizer = &sharedTokenizer;
    return SQLITE_OK;
}

int destroyTokenizer(Tokenizer *)
{
    return SQLITE_OK;
}

int openCursor(Tokenizer *, const char *input, int bytes, TokenizerCursor **cursor)
{
    if (bytes < 0)
        bytes = int(std::char_traits<char>::length(input));
    const QByteArrayView view(input, bytes);
    auto *opened = new Cursor {};
    if (FullText::isRtf(view)) {
        opened->tokens = tokens(bodyCharacters(input, bytes), false);
    } else {
        const bool query = view.startsWith(queryMarkUtf8);
        opened->tokens = tokens(plainCharacters(input, bytes, query), query);
    }
    *cursor = opened;
    return SQLITE_OK;
}

int closeCursor(TokenizerCursor *cursor)
{
    delete static_cast<Cursor *>(cursor);
    return SQLITE_OK;
}

int nextToken(
    TokenizerCursor *base, const char **token, int *bytes, int *start, int *end, int *position)
{
    auto *cursor = static_cast<Cursor *>(base);
    if (cursor->next >= cursor->tokens.size())
        return SQLITE_DONE;
    const Token &current = cursor->tokens[cursor->next];
    *token = current.bytes.data();
    *bytes = int(current.bytes.size());
    *start = current.start;
    *end = current.end;
    *position = int(cursor->next);
    ++cursor->next;
    return SQLITE_OK;
}

constexpr TokenizerModule tokenizerModule { 0, createTokenizer, destroyTokenizer, openCursor,
    closeCursor, nextToken };

} // namespace

namespace FullText {

char32_t fold(char32_t character)
{
    if (character >= U'０' && character <= U'９')
        return U'0' + (character - U'０');
    if (character >= U'Ａ' && character <= U'Ｚ')
        return U'a' + (character - U'Ａ');
    if (character >= U'ａ' && character <= U'ｚ')
        return U'a' + (character - U'ａ');
    if (character == quotedQuote)
        return U'"';
    if (character == quotedAsterisk)
        return U'*';
    return QChar::toCaseFolded(character);
}

QString folded(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const char32_t character : text.toUcs4()) {
        const char32_t folded = fold(character);
        if (QChar::requiresSurrogates(folded)) {
            result += QChar(QChar::highSurrogate(folded));
            result += QChar(QChar::lowSurrogate(folded));
        } else {
            result += QChar(char16_t(folded));
        }
    }
    return result;
}

QString bodyText(const QByteArray &rtf)
{
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    // A damaged body still gives the text read before the damage, as the reader shows it.
    Rtf::read(rtf, document);
    return document.toPlainText();
}

bool isRtf(QByteArrayView column)
{
    return column.startsWith("{\\rtf");
}

QString columnText(const QByteArray &column)
{
    return isRtf(column) ? bodyText(column) : QString::fromUtf8(column);
}

QList<qsizetype> occurrences(QStringView text, QStringView word)
{
    QList<qsizetype> found;
    if (word.isEmpty())
        return found;
    const QString foldedText = folded(text);
    const QString foldedWord = folded(word);
    for (qsizetype at = foldedText.indexOf(foldedWord); at >= 0;
         at = foldedText.indexOf(foldedWord, at + 1))
        found.append(at);
    return found;
}

bool contains(QStringView text, QStringView word)
{
    return !word.isEmpty() && folded(text).contains(folded(word));
}

QByteArray matchExpression(QStringView word)
{
    QString query = QString::fromUcs4(&queryMark, 1);
    for (const char32_t character : word.toUcs4()) {
        const char32_t quoted = character == U'"' ? quotedQuote
            : character == U'*'                   ? quotedAsterisk
                                                  : character;
        query += QString::fromUcs4(&quoted, 1);
    }
    // One character is found as the beginning of any token, as is a pair that may go on.
    const QList<uint> folded = FullText::folded(word).toUcs4();
    const auto at = [&folded](std::size_t index) { return char32_t(folded[qsizetype(index)]); };
    if (folded.size() == 1 || endsInOpenPair(at, std::size_t(folded.size())))
        query += u'*';
    return '"' + query.toUtf8() + '"';
}

bool readsFasterThanIndexed(QStringView word)
{
    const QList<uint> characters = word.toUcs4();
    return characters.size() == 1 && narrow(fold(characters.first()));
}

bool install(sqlite3 *db)
{
    // The engine lets a tokenizer be registered only while this is switched on; it is switched
    // off again at once, so that no statement can register one later.
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 1, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt *statement = nullptr;
    bool registered = false;
    if (sqlite3_prepare_v2(db, "SELECT fts3_tokenizer(?1, ?2)", -1, &statement, nullptr)
        == SQLITE_OK) {
        const TokenizerModule *module = &tokenizerModule;
        sqlite3_bind_text(statement, 1, tokenizerName, -1, SQLITE_STATIC);
        sqlite3_bind_blob(statement, 2, &module, sizeof module, SQLITE_TRANSIENT);
        registered = sqlite3_step(statement) == SQLITE_ROW;
    }
    sqlite3_finalize(statement);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    return registered;
}

} // namespace FullText
