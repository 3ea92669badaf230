#include "reader/LunarCalendar.h"

#include "reader/SolarTerms.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int firstTableYear = 1921;

// One value per lunar year from 1921 to 2099. The low 12 bits (13 in a year with a leap month) give
// the month lengths in order, the first month in the highest bit: set for 30 days, clear for 29.
// The value divided by 65536 is the month that the leap month follows, 0 for none.
// clang-format off
constexpr std::array<int, 179> yearTable = {
    // 1921-1930
    0xA4B, 0x5164B, 0x6A5, 0x6D4, 0x415B5, 0x2B6, 0x957, 0x2092F, 0x497, 0x60C96,
    // 1931-1940
    0xD4A, 0xEA5, 0x50DA9, 0x5AD, 0x2B6, 0x3126E, 0x92E, 0x7192D, 0xC95, 0xD4A,
    // 1941-1950
    0x61B4A, 0xB55, 0x56A, 0x4155B, 0x25D, 0x92D, 0x2192B, 0xA95, 0x71695, 0x6CA,
    // 1951-1960
    0xB55, 0x50AB5, 0x4DA, 0xA5B, 0x30A57, 0x52B, 0x8152A, 0xE95, 0x6AA, 0x615AA,
    // 1961-1970
    0xAB5, 0x4B6, 0x414AE, 0xA57, 0x526, 0x31D26, 0xD95, 0x70B55, 0x56A, 0x96D,
    // 1971-1980
    0x5095D, 0x4AD, 0xA4D, 0x41A4D, 0xD25, 0x81AA5, 0xB54, 0xB6A, 0x612DA, 0x95B,
    // 1981-1990
    0x49B, 0x41497, 0xA4B, 0xA164B, 0x6A5, 0x6D4, 0x615B4, 0xAB6, 0x957, 0x5092F,
    // 1991-2000
    0x497, 0x64B, 0x30D4A, 0xEA5, 0x80D65, 0x5AC, 0xAB6, 0x5126D, 0x92E, 0xC96,
    // 2001-2010
    0x41A95, 0xD4A, 0xDA5, 0x20B55, 0x56A, 0x7155B, 0x25D, 0x92D, 0x5192B, 0xA95,
    // 2011-2020
    0xB4A, 0x416AA, 0xAD5, 0x90AB5, 0x4BA, 0xA5B, 0x60A57, 0x52B, 0xA93, 0x40E95,
    // 2021-2030
    0x6AA, 0xAD5, 0x209B5, 0x4B6, 0x614AE, 0xA4E, 0xD26, 0x51D26, 0xD53, 0x5AA,
    // 2031-2040
    0x30D6A, 0x96D, 0xB095D, 0x4AD, 0xA4D, 0x61A4B, 0xD25, 0xD52, 0x51B54, 0xB5A,
    // 2041-2050
    0x56D, 0x2095B, 0x49B, 0x71497, 0xA4B, 0xAA5, 0x516A5, 0x6D2, 0xADA, 0x30AB6,
    // 2051-2060
    0x937, 0x8092F, 0x497, 0x64B, 0x60D4A, 0xEA5, 0x6B2, 0x4156C, 0xAAE, 0x92E,
    // 2061-2070
    0x3192E, 0xC96, 0x71A95, 0xD4A, 0xDA5, 0x50B55, 0x56A, 0xA6D, 0x40A5D, 0x52D,
    // 2071-2080
    0x8152B, 0xA95, 0xB4A, 0x616AA, 0xAD5, 0x55A, 0x414BA, 0xA5B, 0x52B, 0x31527,
    // 2081-2090
    0x693, 0x70E53, 0x6AA, 0xAD5, 0x509B5, 0x4B6, 0xA57, 0x40A4E, 0xD16, 0x81D26,
    // 2091-2099
    0xD52, 0xDAA, 0x60D6A, 0x56D, 0x4AE, 0x4149D, 0xA2D, 0xD15, 0x21B25,
};
// clang-format on

constexpr bool hasLeapMonth(int value)
{
    return value >= 0x10000;
}
constexpr int leapMonthAfter(int value)
{
    return value >> 16;
}

constexpr bool wellFormed(int value)
{
    if (!hasLeapMonth(value))
        return value >= 0 && value < 0x1000;
    return leapMonthAfter(value) >= 1 && leapMonthAfter(value) <= 12 && (value & 0xE000) == 0;
}
static_assert(std::all_of(yearTable.begin(), yearTable.end(), wellFormed));

constexpr QStringView stems = u"甲乙丙丁戊己庚辛壬癸";
constexpr QStringView branches = u"子丑寅卯辰巳午未申酉戌亥";
constexpr QStringView animals = u"鼠牛虎兔龙蛇马羊猴鸡狗猪";
constexpr std::array<QStringView, 12> monthNames
    = { u"正", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九", u"十", u"十一", u"腊" };
// clang-format off
constexpr std::array<QStringView, 30> dayNames = {
    u"初一", u"初二", u"初三", u"初四", u"初五", u"初六", u"初七", u"初八", u"初九", u"初十",
    u"十一", u"十二", u"十三", u"十四", u"十五", u"十六", u"十七", u"十八", u"十九", u"二十",
    u"廿一", u"廿二", u"廿三", u"廿四", u"廿五", u"廿六", u"廿七", u"廿八", u"廿九", u"三十",
};
// clang-format on

using LunarDate = LunarCalendar::Day;

// Months are counted in the order they occur: the leap month after month L is the (L + 1)th, and
// every later month is named one less than its place.
LunarDate nameMonth(int year, int value, int ordinal, int day, int length)
{
    if (hasLeapMonth(value)) {
        const int leapAfter = leapMonthAfter(value);
        if (ordinal == leapAfter + 1)
            return { year, leapAfter, true, day, length };
        if (ordinal > leapAfter + 1)
            --ordinal;
    }
    return { year, ordinal, false, day, length };
}

// Calls visit for each month of the table in order with its year, its value, its place in the
// year and its length, until visit returns false.
template <typename Visit> void forEachMonth(Visit &&visit)
{
    for (std::size_t index = 0; index < yearTable.size(); ++index) {
        const int value = yearTable[index];
        const int months = hasLeapMonth(value) ? 13 : 12;
        for (int ordinal = 1; ordinal <= months; ++ordinal) {
            const int length = 29 + ((value >> (months - ordinal)) & 1);
            if (!visit(firstTableYear + int(index), value, ordinal, length))
                return;
        }
    }
}

QDate firstTableDay()
{
    return QDate(firstTableYear, 2, 8);
}

std::optional<LunarDate> toLunar(QDate date)
{
    // Counted from 1 on 8 February 1921, the first day of the table's first year.
    qint64 day = firstTableDay().daysTo(date) + 1;
    if (day < 1)
        return std::nullopt;
    std::optional<LunarDate> found;
    forEachMonth([&](int year, int value, int ordinal, int length) {
        if (day <= length) {
            found = nameMonth(year, value, ordinal, int(day), length);
            return false;
        }
        day -= length;
        return true;
    });
    return found;
}

QString toText(const LunarDate &date)
{
    QString text = u"  农历"_s;
    text += LunarCalendar::yearName(date.year);
    text += u' ';
    if (date.leap)
        text += u'闰';
    text += monthNames[date.month - 1];
    text += u'月';
    text += dayNames[date.day - 1];
    return text;
}

// The date of a stored "yyyy年MM月dd日 hh:mm:ss" text, if it names a date and time that exist.
// Month, day and time fields of one digit are read too: a database may hold such texts, and the
// date they name is real, so they get their weekday rather than a warning.
std::optional<QDate> storedDate(const QString &text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        u"([0-9]{4})年([0-9]{1,2})月([0-9]{1,2})日 ([0-9]{1,2}):([0-9]{1,2}):([0-9]{1,2})"_s));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto field = [&match](int number) { return match.capturedView(number).toInt(); };
    const QDate date(field(1), field(2), field(3));
    if (!date.isValid() || !QTime::isValid(field(4), field(5), field(6)))
        return std::nullopt;
    return date;
}

} // namespace

namespace LunarCalendar {

std::optional<Day> lunarDay(const QDate &date)
{
    return date.isValid() ? toLunar(date) : std::nullopt;
}

void forEachDay(const std::function<void(const QDate &, const Day &)> &visit)
{
    QDate date = firstTableDay();
    forEachMonth([&](int year, int value, int ordinal, int length) {
        for (int day = 1; day <= length; ++day, date = date.addDays(1))
            visit(date, nameMonth(year, value, ordinal, day, length));
        return true;
    });
}

QString lunarText(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    const std::optional<LunarDate> lunar = toLunar(date);
    return lunar ? toText(*lunar) : QString();
}

QString yearName(int year)
{
    // 4 AD began a sixty-year cycle with 甲子.
    const int cycle = (year - 4) % 60;
    QString name;
    name += stems[cycle % 10];
    name += branches[cycle % 12];
    name += u"年("_s;
    name += animals[cycle % 12];
    name += u')';
    return name;
}

QString dayName(const Day &day)
{
    if (day.day != 1)
        return dayNames[day.day - 1].toString();
    QString name = day.leap ? u"闰"_s : QString();
    name += monthNames[day.month - 1];
    name += u'月';
    return name;
}

QString festival(const QDate &date)
{
    struct Festival
    {
        int month, day;
        QStringView name;
    };
    static constexpr Festival solarFestivals[] = {
        { 1, 1, u"元旦" },
        { 5, 1, u"劳动节" },
        { 10, 1, u"国庆节" },
    };
    // A leap month repeats the number of the month before it but keeps none of its festivals.
    static constexpr Festival lunarFestivals[] = {
        { 1, 1, u"春节" },
        { 1, 15, u"元宵" },
        { 5, 5, u"端午" },
        { 7, 7, u"七夕" },
        { 8, 15, u"中秋" },
        { 9, 9, u"重阳" },
        { 12, 8, u"腊八" },
    };
    const std::optional<Day> lunar = lunarDay(date);
    if (lunar && !lunar->leap) {
        for (const Festival &day : lunarFestivals) {
            if (lunar->month == day.month && lunar->day == day.day)
                return day.name.toString();
        }
    }
    // The last day of the lunar year is the 29th or the 30th of its last month; the table's last
    // day ends its last year.
    if (lunar && lunar->month == 12 && lunar->day == lunar->monthLength) {
        const std::optional<Day> next = lunarDay(date.addDays(1));
        if (!next || next->year != lunar->year)
            return u"除夕"_s;
    }
    for (const Festival &day : solarFestivals) {
        if (date.month() == day.month && date.day() == day.day)
            return day.name.toString();
    }
    constexpr int qingming = 6;
    if (date.month() == 4 && SolarTerms::termOn(date) == qingming)
        return SolarTerms::names[qingming].toString();
    return {};
}

QString calendarNote(const QDate &date)
{
    if (QString name = festival(date); !name.isEmpty())
        return name;
    if (const std::optional<int> term = SolarTerms::termOn(date))
        return SolarTerms::names[*term].toString();
    const std::optional<Day> lunar = lunarDay(date);
    return lunar ? dayName(*lunar) : QString();
}

} // namespace LunarCalendar

QString entryDateLine(const QString &dateTimeText)
{
    const std::optional<QDate> date = storedDate(dateTimeText);
    if (!date)
        return dateTimeText + u"(历史上不存在该年月日,请修改)"_s;
    QString line = dateTimeText;
    line += weekdayNames[date->dayOfWeek() % 7];
    line += LunarCalendar::lunarText(date->year(), date->month(), date->day());
    return line;
}
