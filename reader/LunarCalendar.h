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

// The name of a lunar year in the sixty-year cycle with its animal, "丙戌年(狗)".
QString yearName(int year);

// A lunar day as a calendar prints it under the solar date: "初二" … "三十", and on 初一 the name
// of the month that begins, "正月", "闰四月" … "腊月".
QString dayName(const Day &day);

// The festival a date is kept as, if any: the traditional ones of the lunar calendar (春节, 元宵,
// 端午, 七夕, 中秋, 重阳, 腊八, 除夕 on the last day of the lunar year), then the public 元旦,
// 劳动节 and 国庆节, then 清明 (a solar term); the empty text for none. A traditional festival
// comes first where two share a day, as 中秋 and 国庆节 did in 2020.
QString festival(const QDate &date);

// What a calendar shows under a day's number: its festival, else the solar term that falls on
// it, else its lunar day; the empty text for a date outside the year table and without either.
QString calendarNote(const QDate &date);

} // namespace LunarCalendar

// The weekday suffixes of the date line, indexed from Sunday (0) to Saturday (6).
inline constexpr std::array<QStringView, 7> weekdayNames
    = { u"  星期日", u"  星期一", u"  星期二", u"  星期三", u"  星期四", u"  星期五", u"  星期六" };

// The date line of an entry page: the stored date and time text ("2007年03月05日 09:05:03"),
// its weekday and its lunar date; for a date or time that does not exist, the text and a warning.
QString entryDateLine(const QString &dateTimeText);
