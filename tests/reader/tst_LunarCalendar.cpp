/*
 * Checks the lunar calendar's three text outputs against fixed expectations: lunarText for a solar
 * year, month and day, entryDateLine for a stored timestamp string, and calendarNote for the short
 * note shown on a calendar day. Each data function fills QtTest rows, and its paired slot fetches
 * one row and compares. The calendar table runs from 1921-02-08 to 2100-02-08, and rows on both
 * sides of each edge pin down what happens outside it. lunarYears walks every covered lunar year
 * day by day, so month lengths anywhere in the table are exercised and not only the sampled dates.
 */
#include "reader/LunarCalendar.h"

#include <QDate>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Each private slot named X_data supplies the rows that QtTest runs the slot X against, once per
// row.
class LunarCalendarTest : public QObject
{
    Q_OBJECT

private slots:
    void lunarText_data();
    void lunarText();
    void lunarYears_data();
    void lunarYears();
    void leapMonthStarts_data();
    void leapMonthStarts();
    void entryDateLine_data();
    void entryDateLine();
    void calendarNote_data();
    void calendarNote();
};

// The expected text always begins with two spaces, then 农历, the year name with its animal, a
// space, the month and the day; an empty string means no lunar date.
void LunarCalendarTest::lunarText_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("expected");

    // January 2007 still belongs to lunar 丙戌, since 丁亥 only begins on 2007-02-18 in the year table
    // below.
    QTest::newRow("eleventh month") << 2007 << 1 << 6 << u"  农历丙戌年(狗) 十一月十八"_s;
    QTest::newRow("leap seventh month") << 2006 << 8 << 24 << u"  农历丙戌年(狗) 闰七月初一"_s;
    QTest::newRow("first day of the table") << 1921 << 2 << 8 << u"  农历辛酉年(鸡) 正月初一"_s;
    // The day just before the first 正月初一 in the table yields nothing rather than a guess from an
    // earlier year.
    QTest::newRow("day before the table") << 1921 << 2 << 7 << QString();
    QTest::newRow("long before the table") << 1 << 1 << 1 << QString();
    // 2020-05-23 to 2020-06-20 spans 9 days in May and 20 in June, so the leap month has 29 days
    // and ends on 廿九; the ordinary 五月 follows the leap 四月.
    QTest::newRow("leap fourth month") << 2020 << 5 << 23 << u"  农历庚子年(鼠) 闰四月初一"_s;
    QTest::newRow("end of the leap month") << 2020 << 6 << 20 << u"  农历庚子年(鼠) 闰四月廿九"_s;
    QTest::newRow("month after the leap month")
        << 2020 << 6 << 21 << u"  农历庚子年(鼠) 五月初一"_s;
    // 癸丑 runs until 甲寅 begins on 2034-02-19, so 腊月 in January 2034 still carries 癸丑's name after
    // that year's leap eleventh month.
    QTest::newRow("leap eleventh month") << 2033 << 12 << 22 << u"  农历癸丑年(牛) 闰十一月初一"_s;
    QTest::newRow("twelfth month after a leap")
        << 2034 << 1 << 20 << u"  农历癸丑年(牛) 腊月初一"_s;
    // 庚辰 began on 2000-02-05, and 24 days later is 2000-02-29, which gives 廿五; the next row checks
    // that the solar leap day is counted and 3-1 is 廿六.
    QTest::newRow("leap day 2000") << 2000 << 2 << 29 << u"  农历庚辰年(龙) 正月廿五"_s;
    QTest::newRow("day after leap day 2000") << 2000 << 3 << 1 << u"  农历庚辰年(龙) 正月廿六"_s;
    QTest::newRow("new year 2008") << 2008 << 2 << 7 << u"  农历戊子年(鼠) 正月初一"_s;
    QTest::newRow("new year 1984") << 1984 << 2 << 2 << u"  农历甲子年(鼠) 正月初一"_s;
    // The day before 辛丑's 正月初一 is 腊月三十, so 庚子's last month is 30 days long.
    QTest::newRow("last day of lunar 2020") << 2021 << 2 << 11 << u"  农历庚子年(鼠) 腊月三十"_s;
    QTest::newRow("first day of lunar 2021") << 2021 << 2 << 12 << u"  农历辛丑年(牛) 正月初一"_s;
    QTest::newRow("leap month of 2099") << 2099 << 3 << 22 << u"  农历己未年(羊) 闰二月初一"_s;
    QTest::newRow("last day of the table") << 2100 << 2 << 8 << u"  农历己未年(羊) 腊月三十"_s;
    // From the day after the table's last lunar day, every later date gives an empty string.
    QTest::newRow("day after the table") << 2100 << 2 << 9 << QString();
    QTest::newRow("far after the table") << 9999 << 12 << 31 << QString();
    // Impossible solar dates give an empty string rather than rolling over into the next month.
    QTest::newRow("30 February") << 2007 << 2 << 30 << QString();
    QTest::newRow("month 13") << 2007 << 13 << 1 << QString();
    QTest::newRow("month 0") << 2007 << 0 << 1 << QString();
}

// The year, month and day go in as separate ints, so the invalid rows reach lunarText unchecked.
void LunarCalendarTest::lunarText()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, expected);
    QCOMPARE(LunarCalendar::lunarText(year, month, day), expected);
}

void LunarCalendarTest::lunarYears_data()
{
    QTest::addColumn<QDate>("newYear");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("leapMonth");

    // The year, month and day of 正月初一, the year name with its animal, and the leap month as
    // written in lunar text.
    struct LunarYear
    {
        int year, month, day; // 正月初一, which always falls in the solar year of the same number
        QStringView name;
        // An empty view marks a year with no leap month; the join in lunarYears of an empty list
        // matches it.
        QStringView leapMonth;
    };
    // Every lunar year the calendar covers, read off an astronomically checked year table kept
    // apart from the program's: 正月初一, the year's name and its leap month (empty for none).
    const LunarYear years[] = {
        { 1921, 2, 8, u"辛酉年(鸡)", u"" },
        { 1922, 1, 28, u"壬戌年(狗)", u"闰五月" },
        { 1923, 2, 16, u"癸亥年(猪)", u"" },
        { 1924, 2, 5, u"甲子年(鼠)", u"" },
        { 1925, 1, 24, u"乙丑年(牛)", u"闰四月" },
        { 1926, 2, 13, u"丙寅年(虎)", u"" },
        { 1927, 2, 2, u"丁卯年(兔)", u"" },
        { 1928, 1, 23, u"戊辰年(龙)", u"闰二月" },
        { 1929, 2, 10, u"己巳年(蛇)", u"" },
        { 1930, 1, 30, u"庚午年(马)", u"闰六月" },
        { 1931, 2, 17, u"辛未年(羊)", u"" },
        { 1932, 2, 6, u"壬申年(猴)", u"" },
        { 1933, 1, 26, u"癸酉年(鸡)", u"闰五月" },
        { 1934, 2, 14, u"甲戌年(狗)", u"" },
        { 1935, 2, 4, u"乙亥年(猪)", u"" },
        { 1936, 1, 24, u"丙子年(鼠)", u"闰三月" },
        { 1937, 2, 11, u"丁丑年(牛)", u"" },
        { 1938, 1, 31, u"戊寅年(虎)", u"闰七月" },
        { 1939, 2, 19, u"己卯年(兔)", u"" },
        { 1940, 2, 8, u"庚辰年(龙)", u"" },
        { 1941, 1, 27, u"辛巳年(蛇)", u"闰六月" },
        { 1942, 2, 15, u"壬午年(马)", u"" },
        { 1943, 2, 5, u"癸未年(羊)", u"" },
        { 1944, 1, 25, u"甲申年(猴)", u"闰四月" },
        { 1945, 2, 13, u"乙酉年(鸡)", u"" },
        { 1946, 2, 2, u"丙戌年(狗)", u"" },
        { 1947, 1, 22, u"丁亥年(猪)", u"闰二月" },
        { 1948, 2, 10, u"戊子年(鼠)", u"" },
        { 1949, 1, 29, u"己丑年(牛)", u"闰七月" },
        { 1950, 2, 17, u"庚寅年(虎)", u"" },
        { 1951, 2, 6, u"辛卯年(兔)", u"" },
        { 1952, 1, 27, u"壬辰年(龙)", u"闰五月" },
        { 1953, 2, 14, u"癸巳年(蛇)", u"" },
        { 1954, 2, 3, u"甲午年(马)", u"" },
        { 1955, 1, 24, u"乙未年(羊)", u"闰三月" },
        { 1956, 2, 12, u"丙申年(猴)", u"" },
        { 1957, 1, 31, u"丁酉年(鸡)", u"闰八月" },
        { 1958, 2, 18, u"戊戌年(狗)", u"" },
        { 1959, 2, 8, u"己亥年(猪)", u"" },
        { 1960, 1, 28, u"庚子年(鼠)", u"闰六月" },
        { 1961, 2, 15, u"辛丑年(牛)", u"" },
        { 1962, 2, 5, u"壬寅年(虎)", u"" },
        { 1963, 1, 25, u"癸卯年(兔)", u"闰四月" },
        { 1964, 2, 13, u"甲辰年(龙)", u"" },
        { 1965, 2, 2, u"乙巳年(蛇)", u"" },
        { 1966, 1, 21, u"丙午年(马)", u"闰三月" },
        { 1967, 2, 9, u"丁未年(羊)", u"" },
        { 1968, 1, 30, u"戊申年(猴)", u"闰七月" },
        { 1969, 2, 17, u"己酉年(鸡)", u"" },
        { 1970, 2, 6, u"庚戌年(狗)", u"" },
        { 1971, 1, 27, u"辛亥年(猪)", u"闰五月" },
        { 1972, 2, 15, u"壬子年(鼠)", u"" },
        { 1973, 2, 3, u"癸丑年(牛)", u"" },
        { 1974, 1, 23, u"甲寅年(虎)", u"闰四月" },
        { 1975, 2, 11, u"乙卯年(兔)", u"" },
        { 1976, 1, 31, u"丙辰年(龙)", u"闰八月" },
        { 1977, 2, 18, u"丁巳年(蛇)", u"" },
        { 1978, 2, 7, u"戊午年(马)", u"" },
        { 1979, 1, 28, u"己未年(羊)", u"闰六月" },
        { 1980, 2, 16, u"庚申年(猴)", u"" },
        { 1981, 2, 5, u"辛酉年(鸡)", u"" },
        { 1982, 1, 25, u"壬戌年(狗)", u"闰四月" },
        { 1983, 2, 13, u"癸亥年(猪)", u"" },
        { 1984, 2, 2, u"甲子年(鼠)", u"闰十月" },
        { 1985, 2, 20, u"乙丑年(牛)", u"" },
        { 1986, 2, 9, u"丙寅年(虎)", u"" },
        { 1987, 1, 29, u"丁卯年(兔)", u"闰六月" },
        { 1988, 2, 17, u"戊辰年(龙)", u"" },
        { 1989, 2, 6, u"己巳年(蛇)", u"" },
        { 1990, 1, 27, u"庚午年(马)", u"闰五月" },
        { 1991, 2, 15, u"辛未年(羊)", u"" },
        { 1992, 2, 4, u"壬申年(猴)", u"" },
        { 1993, 1, 23, u"癸酉年(鸡)", u"闰三月" },
        { 1994, 2, 10, u"甲戌年(狗)", u"" },
        { 1995, 1, 31, u"乙亥年(猪)", u"闰八月" },
        { 1996, 2, 19, u"丙子年(鼠)", u"" },
        { 1997, 2, 7, u"丁丑年(牛)", u"" },
        { 1998, 1, 28, u"戊寅年(虎)", u"闰五月" },
        { 1999, 2, 16, u"己卯年(兔)", u"" },
        { 2000, 2, 5, u"庚辰年(龙)", u"" },
        { 2001, 1, 24, u"辛巳年(蛇)", u"闰四月" },
        { 2002, 2, 12, u"壬午年(马)", u"" },
        { 2003, 2, 1, u"癸未年(羊)", u"" },
        { 2004, 1, 22, u"甲申年(猴)", u"闰二月" },
        { 2005, 2, 9, u"乙酉年(鸡)", u"" },
        { 2006, 1, 29, u"丙戌年(狗)", u"闰七月" },
        { 2007, 2, 18, u"丁亥年(猪)", u"" },
        { 2008, 2, 7, u"戊子年(鼠)", u"" },
        { 2009, 1, 26, u"己丑年(牛)", u"闰五月" },
        { 2010, 2, 14, u"庚寅年(虎)", u"" },
        { 2011, 2, 3, u"辛卯年(兔)", u"" },
        { 2012, 1, 23, u"壬辰年(龙)", u"闰四月" },
        { 2013, 2, 10, u"癸巳年(蛇)", u"" },
        { 2014, 1, 31, u"甲午年(马)", u"闰九月" },
        { 2015, 2, 19, u"乙未年(羊)", u"" },
        { 2016, 2, 8, u"丙申年(猴)", u"" },
        { 2017, 1, 28, u"丁酉年(鸡)", u"闰六月" },
        { 2018, 2, 16, u"戊戌年(狗)", u"" },
        { 2019, 2, 5, u"己亥年(猪)", u"" },
        { 2020, 1, 25, u"庚子年(鼠)", u"闰四月" },
        { 2021, 2, 12, u"辛丑年(牛)", u"" },
        { 2022, 2, 1, u"壬寅年(虎)", u"" },
        { 2023, 1, 22, u"癸卯年(兔)", u"闰二月" },
        { 2024, 2, 10, u"甲辰年(龙)", u"" },
        { 2025, 1, 29, u"乙巳年(蛇)", u"闰六月" },
        { 2026, 2, 17, u"丙午年(马)", u"" },
        { 2027, 2, 6, u"丁未年(羊)", u"" },
        { 2028, 1, 26, u"戊申年(猴)", u"闰五月" },
        { 2029, 2, 13, u"己酉年(鸡)", u"" },
        { 2030, 2, 3, u"庚戌年(狗)", u"" },
        { 2031, 1, 23, u"辛亥年(猪)", u"闰三月" },
        { 2032, 2, 11, u"壬子年(鼠)", u"" },
        { 2033, 1, 31, u"癸丑年(牛)", u"闰十一月" },
        { 2034, 2, 19, u"甲寅年(虎)", u"" },
        { 2035, 2, 8, u"乙卯年(兔)", u"" },
        { 2036, 1, 28, u"丙辰年(龙)", u"闰六月" },
        { 2037, 2, 15, u"丁巳年(蛇)", u"" },
        { 2038, 2, 4, u"戊午年(马)", u"" },
        { 2039, 1, 24, u"己未年(羊)", u"闰五月" },
        { 2040, 2, 12, u"庚申年(猴)", u"" },
        { 2041, 2, 1, u"辛酉年(鸡)", u"" },
        { 2042, 1, 22, u"壬戌年(狗)", u"闰二月" },
        { 2043, 2, 10, u"癸亥年(猪)", u"" },
        { 2044, 1, 30, u"甲子年(鼠)", u"闰七月" },
        { 2045, 2, 17, u"乙丑年(牛)", u"" },
        { 2046, 2, 6, u"丙寅年(虎)", u"" },
        { 2047, 1, 26, u"丁卯年(兔)", u"闰五月" },
        { 2048, 2, 14, u"戊辰年(龙)", u"" },
        { 2049, 2, 2, u"己巳年(蛇)", u"" },
        { 2050, 1, 23, u"庚午年(马)", u"闰三月" },
        { 2051, 2, 11, u"辛未年(羊)", u"" },
        { 2052, 2, 1, u"壬申年(猴)", u"闰八月" },
        { 2053, 2, 19, u"癸酉年(鸡)", u"" },
        { 2054, 2, 8, u"甲戌年(狗)", u"" },
        { 2055, 1, 28, u"乙亥年(猪)", u"闰六月" },
        { 2056, 2, 15, u"丙子年(鼠)", u"" },
        { 2057, 2, 4, u"丁丑年(牛)", u"" },
        { 2058, 1, 24, u"戊寅年(虎)", u"闰四月" },
        { 2059, 2, 12, u"己卯年(兔)", u"" },
        { 2060, 2, 2, u"庚辰年(龙)", u"" },
        { 2061, 1, 21, u"辛巳年(蛇)", u"闰三月" },
        { 2062, 2, 9, u"壬午年(马)", u"" },
        { 2063, 1, 29, u"癸未年(羊)", u"闰七月" },
        { 2064, 2, 17, u"甲申年(猴)", u"" },
        { 2065, 2, 5, u"乙酉年(鸡)", u"" },
        { 2066, 1, 26, u"丙戌年(狗)", u"闰五月" },
        { 2067, 2, 14, u"丁亥年(猪)", u"" },
        { 2068, 2, 3, u"戊子年(鼠)", u"" },
        { 2069, 1, 23, u"己丑年(牛)", u"闰四月" },
        { 2070, 2, 11, u"庚寅年(虎)", u"" },
        { 2071, 1, 31, u"辛卯年(兔)", u"闰八月" },
        { 2072, 2, 19, u"壬辰年(龙)", u"" },
        { 2073, 2, 7, u"癸巳年(蛇)", u"" },
        { 2074, 1, 27, u"甲午年(马)", u"闰六月" },
        { 2075, 2, 15, u"乙未年(羊)", u"" },
        { 2076, 2, 5, u"丙申年(猴)", u"" },
        { 2077, 1, 24, u"丁酉年(鸡)", u"闰四月" },
        { 2078, 2, 12, u"戊戌年(狗)", u"" },
        { 2079, 2, 2, u"己亥年(猪)", u"" },
        { 2080, 1, 22, u"庚子年(鼠)", u"闰三月" },
        { 2081, 2, 9, u"辛丑年(牛)", u"" },
        { 2082, 1, 29, u"壬寅年(虎)", u"闰七月" },
        { 2083, 2, 17, u"癸卯年(兔)", u"" },
        { 2084, 2, 6, u"甲辰年(龙)", u"" },
        { 2085, 1, 26, u"乙巳年(蛇)", u"闰五月" },
        { 2086, 2, 14, u"丙午年(马)", u"" },
        { 2087, 2, 3, u"丁未年(羊)", u"" },
        { 2088, 1, 24, u"戊申年(猴)", u"闰四月" },
        { 2089, 2, 10, u"己酉年(鸡)", u"" },
        { 2090, 1, 30, u"庚戌年(狗)", u"闰八月" },
        { 2091, 2, 18, u"辛亥年(猪)", u"" },
        { 2092, 2, 7, u"壬子年(鼠)", u"" },
        { 2093, 1, 27, u"癸丑年(牛)", u"闰六月" },
        { 2094, 2, 15, u"甲寅年(虎)", u"" },
        { 2095, 2, 5, u"乙卯年(兔)", u"" },
        { 2096, 1, 25, u"丙辰年(龙)", u"闰四月" },
        { 2097, 2, 12, u"丁巳年(蛇)", u"" },
        { 2098, 2, 1, u"戊午年(马)", u"" },
        { 2099, 1, 21, u"己未年(羊)", u"闰二月" },
    };
    // Rows are named by the year number, so a failure names the lunar year that went wrong.
    for (const LunarYear &year : years)
        QTest::addRow("%d", year.year) << QDate(year.year, year.month, year.day)
                                       << year.name.toString() << year.leapMonth.toString();
}

// Walks the lunar year from its 正月初一 to the last day bearing its name. A wrong month length
// moves the next year's 正月初一, which that year's row catches.
void LunarCalendarTest::lunarYears()
{
    QFETCH(QDate, newYear);
    QFETCH(QString, name);
    QFETCH(QString, leapMonth);

    // Adapts a QDate to lunarText's three-int parameters.
    const auto lunarText = [](QDate date) {
        return LunarCalendar::lunarText(date.year(), date.month(), date.day());
    };
    // Every day of the lunar year starts with this prefix, for example "  农历庚子年(鼠) ", which is 11
    // characters.
    const QString prefix = u"  农历"_s + name + u' ';
    QCOMPARE(lunarText(newYear), prefix + u"正月初一"_s);

    QStringList leapMonthsSeen;
    // The loop has no bound of its own; it stops at the next year's 正月初一, whose name differs, or
    // after 2100-02-08, where the text is empty.
    for (QDate date = newYear;; date = date.addDays(1)) {
        const QString text = lunarText(date);
        if (!text.startsWith(prefix))
            break;
        // Only days whose month begins with 闰 right after the prefix belong to a leap month.
        if (text.at(prefix.size()) != u'闰')
            continue;
        // Takes the text from 闰 up to and including the first 月; the prefix holds no 月. Example:
        // in "  农历庚子年(鼠) 闰四月初一", 闰 is at 11 and 月 at 13, so the length is 13 + 1 - 11 = 3, giving
        // "闰四月".
        const QString month = text.sliced(prefix.size(), text.indexOf(u'月') + 1 - prefix.size());
        // Each day of a leap month repeats its name, so only a change is recorded; a second leap
        // month in one year would add an entry and fail the comparison.
        if (leapMonthsSeen.isEmpty() || leapMonthsSeen.constLast() != month)
            leapMonthsSeen.append(month);
    }
    // No leap days gives an empty join, which matches the rows with no leap month.
    QCOMPARE(leapMonthsSeen.join(u','), leapMonth);
}

// Dates come from published calendars, not from the year table above, so they check the leap
// months independently of it.
void LunarCalendarTest::leapMonthStarts_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    struct KnownDate
    {
        int year, month, day;
        // Lunar text without the leading spaces and 农历, which leapMonthStarts adds back.
        QStringView lunar;
    };
    // The first day of the leap month of every lunar year from 2021 to 2099, as published
    // calendars give them.
    const KnownDate leapMonths[] = {
        { 2023, 3, 22, u"癸卯年(兔) 闰二月初一" },
        { 2025, 7, 25, u"乙巳年(蛇) 闰六月初一" },
        { 2028, 6, 23, u"戊申年(猴) 闰五月初一" },
        { 2031, 4, 22, u"辛亥年(猪) 闰三月初一" },
        { 2033, 12, 22, u"癸丑年(牛) 闰十一月初一" },
        { 2036, 7, 23, u"丙辰年(龙) 闰六月初一" },
        { 2039, 6, 22, u"己未年(羊) 闰五月初一" },
        { 2042, 3, 22, u"壬戌年(狗) 闰二月初一" },
        { 2044, 8, 23, u"甲子年(鼠) 闰七月初一" },
        { 2047, 6, 23, u"丁卯年(兔) 闰五月初一" },
        { 2050, 4, 21, u"庚午年(马) 闰三月初一" },
        { 2052, 9, 23, u"壬申年(猴) 闰八月初一" },
        { 2055, 7, 24, u"乙亥年(猪) 闰六月初一" },
        { 2058, 5, 22, u"戊寅年(虎) 闰四月初一" },
        { 2061, 4, 20, u"辛巳年(蛇) 闰三月初一" },
        { 2063, 8, 24, u"癸未年(羊) 闰七月初一" },
        { 2066, 6, 23, u"丙戌年(狗) 闰五月初一" },
        { 2069, 5, 21, u"己丑年(牛) 闰四月初一" },
        { 2071, 9, 24, u"辛卯年(兔) 闰八月初一" },
        { 2074, 7, 24, u"甲午年(马) 闰六月初一" },
        { 2077, 5, 22, u"丁酉年(鸡) 闰四月初一" },
        { 2080, 4, 20, u"庚子年(鼠) 闰三月初一" },
        { 2082, 8, 24, u"壬寅年(虎) 闰七月初一" },
        { 2085, 6, 22, u"乙巳年(蛇) 闰五月初一" },
        { 2088, 5, 21, u"戊申年(猴) 闰四月初一" },
        { 2090, 9, 24, u"庚戌年(狗) 闰八月初一" },
        { 2093, 7, 23, u"癸丑年(牛) 闰六月初一" },
        { 2096, 5, 22, u"丙辰年(龙) 闰四月初一" },
        { 2099, 3, 22, u"己未年(羊) 闰二月初一" },
    };
    // Rows are named by solar year; each covered year has at most one leap month, so names stay
    // unique.
    for (const KnownDate &known : leapMonths)
        QTest::addRow("%d", known.year)
            << QDate(known.year, known.month, known.day) << known.lunar.toString();
}

// Compares the whole line, so the year name and the 初一 of the leap month must both be right.
void LunarCalendarTest::leapMonthStarts()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(
        LunarCalendar::lunarText(date.year(), date.month(), date.day()), u"  农历"_s + expected);
}

// A valid timestamp is echoed unchanged, followed by two spaces, the weekday, and lunarText's own
// output with its two leading spaces; outside the table only the weekday is added.
void LunarCalendarTest::entryDateLine_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    // Appended straight after the unchanged input whenever it is not a real date and time in the
    // expected form.
    const QString warning = u"(历史上不存在该年月日,请修改)"_s;
    QTest::newRow("saturday") << u"2007年01月06日 21:30:00"_s
                              << u"2007年01月06日 21:30:00  星期六  农历丙戌年(狗) 十一月十八"_s;
    QTest::newRow("sunday") << u"2024年02月11日 00:00:00"_s
                            << u"2024年02月11日 00:00:00  星期日  农历甲辰年(龙) 正月初二"_s;
    QTest::newRow("leap day") << u"2000年02月29日 23:59:59"_s
                              << u"2000年02月29日 23:59:59  星期二  农历庚辰年(龙) 正月廿五"_s;
    // 1900-01-01 was a Monday, but it falls before the table, so the lunar part is left off.
    QTest::newRow("outside the table: weekday only")
        << u"1900年01月01日 08:00:00"_s << u"1900年01月01日 08:00:00  星期一"_s;
    // Single-digit fields parse, and the stored text is kept as written, without adding zeros.
    QTest::newRow("no leading zeros")
        << u"2007年3月5日 9:5:3"_s << u"2007年3月5日 9:5:3  星期一  农历丁亥年(猪) 正月十六"_s;
    QTest::newRow("no leading zeros in the date")
        << u"2007年3月5日 09:05:03"_s
        << u"2007年3月5日 09:05:03  星期一  农历丁亥年(猪) 正月十六"_s;

    // Rejected inputs: impossible dates, year 0, hours of 24 or more, minutes or seconds of 60, a
    // missing time, a trailing newline or leading space, a three-digit month, a two-digit year,
    // other separators, full-width digits and the empty string, so the whole string must match.
    const QString notReal[] = {
        u"2007年02月30日 09:00:00"_s, // 30 February
        u"2007年02月29日 09:00:00"_s, // 29 February in a common year
        u"2007年13月01日 09:00:00"_s,
        u"0000年01月01日 09:00:00"_s, // there is no year 0
        u"2007年03月05日 25:00:00"_s,
        u"2007年03月05日 24:00:00"_s,
        u"2007年03月05日 12:60:00"_s,
        u"2007年03月05日 12:00:60"_s,
        u"2007年03月05日"_s, // no time
        u"2007年03月05日 09:05:03\n"_s,
        u" 2007年03月05日 09:05:03"_s,
        u"2007年003月05日 09:05:03"_s,
        u"07年03月05日 09:05:03"_s,
        u"2007-03-05 09:05:03"_s,
        u"２００７年０３月０５日 ０９:０５:０３"_s, // full-width digits
        QString(),
    };
    // The row name is built from the text itself; for the empty string the expected result is the
    // warning alone.
    for (const QString &text : notReal)
        QTest::addRow("not real: %s", qPrintable(text)) << text << text + warning;
}

void LunarCalendarTest::entryDateLine()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // entryDateLine is a free function in the global namespace, not a LunarCalendar member.
    QCOMPARE(::entryDateLine(stored), expected);
}

// The rows fix the precedence of calendarNote: festivals and solar terms replace the lunar day, 初一
// shows its month's name instead, and 中秋 wins over 国庆节 on 2020-10-01.
void LunarCalendarTest::calendarNote_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain lunar day") << QDate(2024, 2, 5) << u"廿六"_s;
    QTest::newRow("初一 names its month") << QDate(2024, 3, 10) << u"二月"_s;
    QTest::newRow("初一 of the twelfth month") << QDate(2024, 1, 11) << u"腊月"_s;
    QTest::newRow("初一 of a leap month") << QDate(2020, 5, 23) << u"闰四月"_s;
    QTest::newRow("初一 of leap eleventh month") << QDate(2033, 12, 22) << u"闰十一月"_s;
    // 2024-02-04 is also a lunar day, but the 立春 solar term is shown instead.
    QTest::newRow("solar term over the lunar day") << QDate(2024, 2, 4) << u"立春"_s;
    QTest::newRow("冬至") << QDate(2024, 12, 21) << u"冬至"_s;
    QTest::newRow("春节") << QDate(2024, 2, 10) << u"春节"_s;
    // 除夕 is the last day of 腊月, whether that is the 30th or the 29th; the day before it shows its
    // plain lunar day.
    QTest::newRow("除夕 on the 30th") << QDate(2024, 2, 9) << u"除夕"_s;
    QTest::newRow("day before a 30th 除夕") << QDate(2024, 2, 8) << u"廿九"_s;
    QTest::newRow("除夕 on the 29th") << QDate(2025, 1, 28) << u"除夕"_s;
    QTest::newRow("day before a 29th 除夕") << QDate(2025, 1, 27) << u"廿八"_s;
    QTest::newRow("元宵") << QDate(2024, 2, 24) << u"元宵"_s;
    QTest::newRow("清明") << QDate(2024, 4, 4) << u"清明"_s;
    QTest::newRow("端午") << QDate(2024, 6, 10) << u"端午"_s;
    QTest::newRow("七夕") << QDate(2024, 8, 10) << u"七夕"_s;
    // 2006-08-24 began the leap seventh month, so 2006-08-30 is its 初七, and 七夕 belongs only to the
    // ordinary seventh month.
    QTest::newRow("no 七夕 in a leap seventh month") << QDate(2006, 8, 30) << u"初七"_s;
    QTest::newRow("中秋") << QDate(2024, 9, 17) << u"中秋"_s;
    QTest::newRow("重阳") << QDate(2024, 10, 11) << u"重阳"_s;
    QTest::newRow("腊八") << QDate(2024, 1, 18) << u"腊八"_s;
    QTest::newRow("元旦") << QDate(2024, 1, 1) << u"元旦"_s;
    QTest::newRow("劳动节") << QDate(2024, 5, 1) << u"劳动节"_s;
    QTest::newRow("国庆节") << QDate(2024, 10, 1) << u"国庆节"_s;
    // 2020-10-01 is both 中秋 and 国庆节, and the lunar festival is shown.
    QTest::newRow("中秋 on 国庆节") << QDate(2020, 10, 1) << u"中秋"_s;
    QTest::newRow("first day of the table") << QDate(1921, 2, 8) << u"春节"_s;
    QTest::newRow("day before the table") << QDate(1921, 2, 7) << QString();
    // Solar terms and public holidays need no lunar table, so they are still given outside its
    // range, while plain days there give an empty note.
    QTest::newRow("term before the table") << QDate(1921, 2, 4) << u"立春"_s;
    QTest::newRow("last day of the table") << QDate(2100, 2, 8) << u"除夕"_s;
    QTest::newRow("day after the table") << QDate(2100, 2, 9) << QString();
    QTest::newRow("public holiday after the table") << QDate(2100, 5, 1) << u"劳动节"_s;
}

void LunarCalendarTest::calendarNote()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    // Unlike lunarText, calendarNote takes a QDate, so only valid dates reach it.
    QCOMPARE(LunarCalendar::calendarNote(date), expected);
}

// The tests need no GUI, so QtTest's main without a GUI application is used.
QTEST_GUILESS_MAIN(LunarCalendarTest)
#include "tst_LunarCalendar.moc"
