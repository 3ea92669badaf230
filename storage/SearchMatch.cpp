#include "storage/SearchMatch.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <algorithm>

namespace SearchMatch {

namespace {

unsigned char folded(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
}

bool isAsciiLetter(char c)
{
    return folded(c) >= 'a' && folded(c) <= 'z';
}

std::string_view textArgument(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return text ? std::string_view(text, size_t(sqlite3_value_bytes(value))) : std::string_view();
}

void diaryMatch(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const std::string_view word = textArgument(arguments[2]);
    const bool found
        = contains(textArgument(arguments[0]), word) || contains(textArgument(arguments[1]), word);
    sqlite3_result_int(context, found ? 1 : 0);
}

} // namespace

bool contains(std::string_view text, std::string_view word)
{
    // A word without ASCII letters, as Chinese words are, has no case to fold, and the library's
    // substring search is several times faster than comparing byte by byte: a rare word is
    // looked for in every entry.
    if (std::none_of(word.begin(), word.end(), isAsciiLetter))
        return text.find(word) != std::string_view::npos;
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return folded(a) == folded(b);
    }) != text.end();
}

bool install(sqlite3 *db)
{
    return sqlite3_create_function_v2(db, "diary_match", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
               nullptr, diaryMatch, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

} // namespace SearchMatch
