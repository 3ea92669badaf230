#include "storage/SearchMatch.h"

#include "storage/FullText.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <new>
#include <string>
#include <unordered_set>

using namespace Qt::Literals::StringLiterals;

namespace SearchMatch {

namespace {

// ASCII letters folded to lower case, every other byte as it is.
constexpr std::array<unsigned char, 256> foldTable = [] {
    std::array<unsigned char, 256> table {};
    for (int byte = 0; byte < 256; ++byte)
        table[std::size_t(byte)]
            = static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
    return table;
}();

unsigned char folded(char c)
{
    return foldTable[static_cast<unsigned char>(c)];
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

// Argument `index` made into a Prepared once per statement, the same for every row: the engine
// keeps it for as long as the statement binds the same value.
template <typename Prepared>
const Prepared *preparedArgument(sqlite3_context *context, sqlite3_value **arguments, int index)
{
    if (const auto *prepared = static_cast<const Prepared *>(sqlite3_get_auxdata(context, index)))
        return prepared;
    sqlite3_set_auxdata(context, index, new (std::nothrow) Prepared(textArgument(arguments[index])),
        [](void *prepared) { delete static_cast<Prepared *>(prepared); });
    const auto *prepared = static_cast<const Prepared *>(sqlite3_get_auxdata(context, index));
    if (!prepared)
        sqlite3_result_error_nomem(context);
    return prepared;
}

void diaryMatch(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const auto *word = preparedArgument<Word>(context, arguments, 2);
    if (!word)
        return;
    const bool found
        = word->isIn(textArgument(arguments[0])) || word->isIn(textArgument(arguments[1]));
    sqlite3_result_int(context, found ? 1 : 0);
}

void diaryTextMatch(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const auto column = [&](int index) {
        const std::string_view text = textArgument(arguments[index]);
        return FullText::columnText(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    };
    const QString word = QString::fromUtf8(textArgument(arguments[4]));
    bool found = false;
    for (int index = 0; index < 4 && !found; ++index)
        found = FullText::contains(column(index), word);
    sqlite3_result_int(context, found ? 1 : 0);
}

// A day as one number, year * 10000 + month * 100 + day, the year 0 for any year.
int dayNumber(int year, int month, int day)
{
    return year * 10000 + month * 100 + day;
}

// The numbers in a text such as "2007年03月05日" or "03-05", at most three.
QList<int> numbersIn(std::string_view text)
{
    QList<int> numbers;
    bool inNumber = false;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            inNumber = false;
            continue;
        }
        if (!inNumber) {
            if (numbers.size() == 3)
                return {};
            numbers.append(0);
            inNumber = true;
        }
        numbers.last() = std::min(numbers.last() * 10 + (c - '0'), 99999);
    }
    return numbers;
}

// The item of a day list that names the year whose days it never holds.
const QString leftOutItem = u"except"_s;

// The days of a day list: a month and day in any year, or one date, but none in the year left out.
class Days
{
public:
    explicit Days(std::string_view list)
    {
        for (const QString &item :
            QString::fromUtf8(list.data(), qsizetype(list.size())).split(u' ')) {
            const QList<int> numbers = numbersIn(item.toStdString());
            if (item.startsWith(leftOutItem) && numbers.size() == 1)
                m_leftOutYear = numbers[0];
            else if (numbers.size() == 2)
                m_days.insert(dayNumber(0, numbers[0], numbers[1]));
            else if (numbers.size() == 3)
                m_days.insert(dayNumber(numbers[0], numbers[1], numbers[2]));
        }
    }

    bool hold(std::string_view dateText) const
    {
        const QList<int> date = numbersIn(dateText);
        return date.size() == 3 && date[0] != m_leftOutYear
            && (m_days.count(dayNumber(0, date[1], date[2])) > 0
                || m_days.count(dayNumber(date[0], date[1], date[2])) > 0);
    }

private:
    std::unordered_set<int> m_days;
    int m_leftOutYear = -1;
};

void diaryOnDay(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const auto *days = preparedArgument<Days>(context, arguments, 1);
    if (!days)
        return;
    sqlite3_result_int(context, days->hold(textArgument(arguments[0])) ? 1 : 0);
}

} // namespace

QString dayList(
    const QList<std::pair<int, int>> &monthDays, const QList<QDate> &dates, int leftOutYear)
{
    QStringList items { leftOutItem + QString::number(leftOutYear) };
    for (const auto &[month, day] : monthDays)
        items.append(u"%1-%2"_s.arg(month).arg(day));
    for (const QDate &date : dates)
        items.append(date.toString(u"yyyy-M-d"_s));
    return items.join(u' ');
}

Word::Word(std::string_view word)
    : m_word(word)
    , m_searcher(m_word.begin(), m_word.end())
    , m_foldsCase(std::any_of(word.begin(), word.end(), isAsciiLetter))
{ }

bool Word::isIn(std::string_view text) const
{
    if (m_word.empty())
        return true;
    // A word without ASCII letters, as Chinese words are, has no case to fold, and a search that
    // skips ahead by the word's last byte is many times faster than comparing byte by byte: the
    // titles of every entry are searched for a rare word.
    if (!m_foldsCase)
        return std::search(text.begin(), text.end(), m_searcher) != text.end();
    return std::search(text.begin(), text.end(), m_word.begin(), m_word.end(), [](char a, char b) {
        return folded(a) == folded(b);
    }) != text.end();
}

bool install(sqlite3 *db)
{
    struct Function
    {
        const char *name;
        int arguments;
        void (*call)(sqlite3_context *, int, sqlite3_value **);
    };
    constexpr std::array<Function, 3> functions { {
        { "diary_match", 3, diaryMatch },
        { "diary_text_match", 5, diaryTextMatch },
        { "diary_on_day", 2, diaryOnDay },
    } };
    return std::all_of(functions.begin(), functions.end(), [db](const Function &function) {
        return sqlite3_create_function_v2(db, function.name, function.arguments,
                   SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, function.call, nullptr, nullptr,
                   nullptr)
            == SQLITE_OK;
    });
}

} // namespace SearchMatch
