#pragma once

#include <QDateTime>
#include <QStringView>

#include <array>
#include <optional>

namespace SolarTerms {

// The 24 solar terms in the order they fall in a Gregorian year, from 小寒 in early January to
// 冬至 in late December; term i is reached when the sun's apparent longitude is 285° + 15° i.
inline constexpr int count = 24;
inline constexpr std::array<QStringView, count> names = {
    u"小寒",
    u"大寒",
    u"立春",
    u"雨水",
    u"惊蛰",
    u"春分",
    u"清明",
    u"谷雨",
    u"立夏",
    u"小满",
    u"芒种",
    u"夏至",
    u"小暑",
    u"大暑",
    u"立秋",
    u"处暑",
    u"白露",
    u"秋分",
    u"寒露",
    u"霜降",
    u"立冬",
    u"小雪",
    u"大雪",
    u"冬至",
};

// The moment term index (0 for 小寒 … 23 for 冬至) of a Gregorian year is reached, in China
// Standard Time (UTC+8), to within a minute for the years 1900 to 2100.
QDateTime moment(int year, int index);

// The index of the term that falls on a date (in China Standard Time), if one does.
std::optional<int> termOn(const QDate &date);

} // namespace SolarTerms
