#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;

// The search over an entry's date text and title. A SQL function rather than LIKE: the search
// reads every entry's line when a word is rare, and one call per entry with a plain substring
// test costs a fraction of two LIKE pattern matches.
namespace SearchMatch {

// A search word in UTF-8, looked at once however many texts it is looked for in. A text holds it
// where its bytes are there, ASCII letters compared regardless of case as LIKE does.
class Word
{
public:
    explicit Word(std::string_view word);
    // The searcher points into the word it holds.
    Word(const Word &) = delete;
    Word &operator=(const Word &) = delete;

    bool isIn(std::string_view text) const;

private:
    std::string m_word;
    std::boyer_moore_horspool_searcher<std::string::const_iterator> m_searcher;
    bool m_foldsCase;
};

// The days an on-this-day list shows, as its list value: a month and day in any year, or one date,
// never in the year left out.
QString dayList(
    const QList<std::pair<int, int>> &monthDays, const QList<QDate> &dates, int leftOutYear);

// Makes diary_match(date, title, word), diary_text_match(body, date, weather, title, word) and
// diary_on_day(date, day list) available to the connection's statements.
bool install(sqlite3 *db);

} // namespace SearchMatch
