/*
 * Gathers the solar month-days and the Gregorian dates of the lunar days that match today. It
 * hands them, with today's year, to SearchMatch::dayList, which forms the list's value.
 */
#include "reader/OnThisDay.h"

#include "reader/LunarCalendar.h"
#include "storage/SearchMatch.h"

#include <QDate>

namespace OnThisDay {

namespace {

QList<std::pair<int, int>> solarDays(const QDate &today)
{
    QList<std::pair<int, int>> days { { today.month(), today.day() } };
    if (today.month() == 2 && today.day() == 28 && !QDate::isLeapYear(today.year()))
        days.append({ 2, 29 });
    return days;
}

QList<QDate> lunarDates(const QDate &today)
{
    const std::optional<LunarCalendar::Day> lunarToday = LunarCalendar::lunarDay(today);
    if (!lunarToday)
        return {};
    // This month has 29 days, so the thirtieth of a same-numbered month in other years matches
    // too. leap is never compared, so 闰四月 and 四月 match each other.
    const bool lastOfShortMonth = lunarToday->day == 29 && lunarToday->monthLength == 29;
    QList<QDate> dates;
    LunarCalendar::forEachDay([&](const QDate &date, const LunarCalendar::Day &day) {
        if (day.month == lunarToday->month
            && (day.day == lunarToday->day || (lastOfShortMonth && day.day == 30)))
            dates.append(date);
    });
    return dates;
}

} // namespace

QString dayList(const QDate &today)
{
    return SearchMatch::dayList(solarDays(today), lunarDates(today), today.year());
}

} // namespace OnThisDay
