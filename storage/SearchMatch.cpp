#include "storage/SearchMatch.h"

#include "storage/FullText.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QStringList>

#include <algorithm>
#include <array>
#include <unordered_set>

using namespace Qt::Literals::StringLiterals;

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

using DaySet = std::unordered_set<int>;

void diaryOnDay(sqlite3_context *context, int, sqlite3_value **arguments)
{
    // The day list is the same for every row of a statement: it is read once.
    auto *days = static_cast<DaySet *>(sqlite3_get_auxdata(context, 1));
    if (!days) {
        days = new DaySet;
        for (const QString &item : QString::fromUtf8(textArgument(arguments[1])).split(u' ')) {
            const QList<int> numbers = numbersIn(item.toStdString());
            if (numbers.size() == 2)
                days->insert(dayNumber(0, numbers[0], numbers[1]));
            else if (numbers.size() == 3)
                days->insert(dayNumber(numbers[0], numbers[1], numbers[2]));
        }
        sqlite3_set_auxdata(context, 1, days, [](void *set) { delete static_cast<DaySet *>(set); });
        days = static_cast<DaySet *>(sqlite3_get_auxdata(context, 1));
        if (!days) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    const QList<int> date = numbersIn(textArgument(arguments[0]));
    const bool found = date.size() == 3
        && (days->count(dayNumber(0, date[1], date[2])) > 0
            || days->count(dayNumber(date[0], date[1], date[2])) > 0);
    sqlite3_result_int(context, found ? 1 : 0);
}

} // namespace

QString dayList(const QList<std::pair<int, int>> &monthDays, const QList<QDate> &dates)
{
    QStringList items;
    for (const auto &[month, day] : monthDays)
        items.append(u"%1-%2"_s.arg(month).arg(day));
    for (const QDate &date : dates)
        items.append(date.toString(u"yyyy-M-d"_s));
    return items.join(u' ');
}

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
