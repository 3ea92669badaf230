#pragma once

#include <QString>

class QDate;

// The days whose entries "那年今日" lists on a given day: the same month and day in every other
// year, and the same lunar month and day in every lunar year the calendar covers. Nothing of the
// day's own year is listed, today's entries no more than a lunar day's twin in a leap month, or a
// lunar day of the year before that fell in January: the list looks back at other years, by the
// years their dates are written in.
//
// A leap month counts as the month whose number it carries, both ways: on a day of 闰四月 the
// entries of that day of 四月 are listed, and the other way round. A day that does not come every
// year is remembered on the last day of its month when its month is shorter: entries of 29
// February on 28 February of a common year, and entries of the thirtieth of a lunar month on the
// twenty-ninth when that month has 29 days this year.
namespace OnThisDay {

// The days as the list's value.
QString dayList(const QDate &today);

} // namespace OnThisDay
