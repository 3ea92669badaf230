#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

class QDate;

namespace LunarCalendar {

// A day of the lunar calendar.
struct Day
{
    int year;
    int month; // 1..12; a leap month carries the number of the month it follows
    bool leap;
    int day; // 1..30
    int monthLength; // 29 or 30
};

// The lunar day of a Gregorian date the year table covers.
std::optional<Day> lunarDay(const QDate &date);
// Every day the year table covers, in order, with its lunar day.
void forEachDay(const std::function<void(const QDate &, const Day &)> &visit);

// The Chinese lunar date of a Gregorian date as the date line shows it, for example
// "  农历丙戌年(狗) 十一月十八"; the empty text for a date the year table does not cover
// (before 8 February 1921 or after 8 February 2100) or one that does not exist.
QString lunarText(int year, int month, int day);

} // namespace LunarCalendar

// The weekday suffixes of the date line, indexed from Sunday (0) to Saturday (6).
inline constexpr std::array<QStringView, 7> weekdayNames
    = { u"  星期日", u"  星期一", u"  星期二", u"  星期三", u"  星期四", u"  星期五", u"  星期六" };

// The date line of an entry page: the stored date and time text ("2007年03月05日 09:05:03"),
// its weekday and its lunar date; for a date or time that does not exist, the text and a warning.
QString entryDateLine(const QString &dateTimeText);
