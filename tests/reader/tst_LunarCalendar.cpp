#include "reader/LunarCalendar.h"

#include <QDate>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class LunarCalendarTest : public QObject
{
    Q_OBJECT

private slots:
    void lunarText_data();
    void lunarText();
    void knownDates_data();
    void knownDates();
    void entryDateLine_data();
    void entryDateLine();
};

void LunarCalendarTest::lunarText_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("expected");

    QTest::newRow("eleventh month") << 2007 << 1 << 6 << u"  农历丙戌年(狗) 十一月十八"_s;
    QTest::newRow("leap seventh month") << 2006 << 8 << 24 << u"  农历丙戌年(狗) 闰七月初一"_s;
    QTest::newRow("first day of the table") << 1921 << 2 << 8 << u"  农历辛酉年(鸡) 正月初一"_s;
    QTest::newRow("day before the table") << 1921 << 2 << 7 << QString();
    QTest::newRow("long before the table") << 1 << 1 << 1 << QString();
    QTest::newRow("leap fourth month") << 2020 << 5 << 23 << u"  农历庚子年(鼠) 闰四月初一"_s;
    QTest::newRow("end of the leap month") << 2020 << 6 << 20 << u"  农历庚子年(鼠) 闰四月廿九"_s;
    QTest::newRow("month after the leap month")
        << 2020 << 6 << 21 << u"  农历庚子年(鼠) 五月初一"_s;
    QTest::newRow("leap eleventh month") << 2033 << 12 << 22 << u"  农历癸丑年(牛) 闰十一月初一"_s;
    QTest::newRow("twelfth month after a leap")
        << 2034 << 1 << 20 << u"  农历癸丑年(牛) 腊月初一"_s;
    QTest::newRow("leap day 2000") << 2000 << 2 << 29 << u"  农历庚辰年(龙) 正月廿五"_s;
    QTest::newRow("day after leap day 2000") << 2000 << 3 << 1 << u"  农历庚辰年(龙) 正月廿六"_s;
    QTest::newRow("new year 2008") << 2008 << 2 << 7 << u"  农历戊子年(鼠) 正月初一"_s;
    QTest::newRow("new year 1984") << 1984 << 2 << 2 << u"  农历甲子年(鼠) 正月初一"_s;
    QTest::newRow("last day of lunar 2020") << 2021 << 2 << 11 << u"  农历庚子年(鼠) 腊月三十"_s;
    QTest::newRow("first day of lunar 2021") << 2021 << 2 << 12 << u"  农历辛丑年(牛) 正月初一"_s;
    QTest::newRow("leap month of 2099") << 2099 << 3 << 22 << u"  农历己未年(羊) 闰二月初一"_s;
    QTest::newRow("last day of the table") << 2100 << 2 << 8 << u"  农历己未年(羊) 腊月三十"_s;
    QTest::newRow("day after the table") << 2100 << 2 << 9 << QString();
    QTest::newRow("far after the table") << 9999 << 12 << 31 << QString();
    QTest::newRow("30 February") << 2007 << 2 << 30 << QString();
    QTest::newRow("month 13") << 2007 << 13 << 1 << QString();
    QTest::newRow("month 0") << 2007 << 0 << 1 << QString();
}

void LunarCalendarTest::lunarText()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, expected);
    QCOMPARE(LunarCalendar::lunarText(year, month, day), expected);
}

void LunarCalendarTest::knownDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    struct KnownDate
    {
        int year, month, day;
        QStringView lunar;
    };
    // 正月初一 and the first day of the leap month of every lunar year from 2021 to 2099, as
    // published calendars give them.
    const KnownDate newYearsDays[] = {
        { 2021, 2, 12, u"辛丑年(牛) 正月初一" },
        { 2022, 2, 1, u"壬寅年(虎) 正月初一" },
        { 2023, 1, 22, u"癸卯年(兔) 正月初一" },
        { 2024, 2, 10, u"甲辰年(龙) 正月初一" },
        { 2025, 1, 29, u"乙巳年(蛇) 正月初一" },
        { 2026, 2, 17, u"丙午年(马) 正月初一" },
        { 2027, 2, 6, u"丁未年(羊) 正月初一" },
        { 2028, 1, 26, u"戊申年(猴) 正月初一" },
        { 2029, 2, 13, u"己酉年(鸡) 正月初一" },
        { 2030, 2, 3, u"庚戌年(狗) 正月初一" },
        { 2031, 1, 23, u"辛亥年(猪) 正月初一" },
        { 2032, 2, 11, u"壬子年(鼠) 正月初一" },
        { 2033, 1, 31, u"癸丑年(牛) 正月初一" },
        { 2034, 2, 19, u"甲寅年(虎) 正月初一" },
        { 2035, 2, 8, u"乙卯年(兔) 正月初一" },
        { 2036, 1, 28, u"丙辰年(龙) 正月初一" },
        { 2037, 2, 15, u"丁巳年(蛇) 正月初一" },
        { 2038, 2, 4, u"戊午年(马) 正月初一" },
        { 2039, 1, 24, u"己未年(羊) 正月初一" },
        { 2040, 2, 12, u"庚申年(猴) 正月初一" },
        { 2041, 2, 1, u"辛酉年(鸡) 正月初一" },
        { 2042, 1, 22, u"壬戌年(狗) 正月初一" },
        { 2043, 2, 10, u"癸亥年(猪) 正月初一" },
        { 2044, 1, 30, u"甲子年(鼠) 正月初一" },
        { 2045, 2, 17, u"乙丑年(牛) 正月初一" },
        { 2046, 2, 6, u"丙寅年(虎) 正月初一" },
        { 2047, 1, 26, u"丁卯年(兔) 正月初一" },
        { 2048, 2, 14, u"戊辰年(龙) 正月初一" },
        { 2049, 2, 2, u"己巳年(蛇) 正月初一" },
        { 2050, 1, 23, u"庚午年(马) 正月初一" },
        { 2051, 2, 11, u"辛未年(羊) 正月初一" },
        { 2052, 2, 1, u"壬申年(猴) 正月初一" },
        { 2053, 2, 19, u"癸酉年(鸡) 正月初一" },
        { 2054, 2, 8, u"甲戌年(狗) 正月初一" },
        { 2055, 1, 28, u"乙亥年(猪) 正月初一" },
        { 2056, 2, 15, u"丙子年(鼠) 正月初一" },
        { 2057, 2, 4, u"丁丑年(牛) 正月初一" },
        { 2058, 1, 24, u"戊寅年(虎) 正月初一" },
        { 2059, 2, 12, u"己卯年(兔) 正月初一" },
        { 2060, 2, 2, u"庚辰年(龙) 正月初一" },
        { 2061, 1, 21, u"辛巳年(蛇) 正月初一" },
        { 2062, 2, 9, u"壬午年(马) 正月初一" },
        { 2063, 1, 29, u"癸未年(羊) 正月初一" },
        { 2064, 2, 17, u"甲申年(猴) 正月初一" },
        { 2065, 2, 5, u"乙酉年(鸡) 正月初一" },
        { 2066, 1, 26, u"丙戌年(狗) 正月初一" },
        { 2067, 2, 14, u"丁亥年(猪) 正月初一" },
        { 2068, 2, 3, u"戊子年(鼠) 正月初一" },
        { 2069, 1, 23, u"己丑年(牛) 正月初一" },
        { 2070, 2, 11, u"庚寅年(虎) 正月初一" },
        { 2071, 1, 31, u"辛卯年(兔) 正月初一" },
        { 2072, 2, 19, u"壬辰年(龙) 正月初一" },
        { 2073, 2, 7, u"癸巳年(蛇) 正月初一" },
        { 2074, 1, 27, u"甲午年(马) 正月初一" },
        { 2075, 2, 15, u"乙未年(羊) 正月初一" },
        { 2076, 2, 5, u"丙申年(猴) 正月初一" },
        { 2077, 1, 24, u"丁酉年(鸡) 正月初一" },
        { 2078, 2, 12, u"戊戌年(狗) 正月初一" },
        { 2079, 2, 2, u"己亥年(猪) 正月初一" },
        { 2080, 1, 22, u"庚子年(鼠) 正月初一" },
        { 2081, 2, 9, u"辛丑年(牛) 正月初一" },
        { 2082, 1, 29, u"壬寅年(虎) 正月初一" },
        { 2083, 2, 17, u"癸卯年(兔) 正月初一" },
        { 2084, 2, 6, u"甲辰年(龙) 正月初一" },
        { 2085, 1, 26, u"乙巳年(蛇) 正月初一" },
        { 2086, 2, 14, u"丙午年(马) 正月初一" },
        { 2087, 2, 3, u"丁未年(羊) 正月初一" },
        { 2088, 1, 24, u"戊申年(猴) 正月初一" },
        { 2089, 2, 10, u"己酉年(鸡) 正月初一" },
        { 2090, 1, 30, u"庚戌年(狗) 正月初一" },
        { 2091, 2, 18, u"辛亥年(猪) 正月初一" },
        { 2092, 2, 7, u"壬子年(鼠) 正月初一" },
        { 2093, 1, 27, u"癸丑年(牛) 正月初一" },
        { 2094, 2, 15, u"甲寅年(虎) 正月初一" },
        { 2095, 2, 5, u"乙卯年(兔) 正月初一" },
        { 2096, 1, 25, u"丙辰年(龙) 正月初一" },
        { 2097, 2, 12, u"丁巳年(蛇) 正月初一" },
        { 2098, 2, 1, u"戊午年(马) 正月初一" },
        { 2099, 1, 21, u"己未年(羊) 正月初一" },
    };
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
    for (const KnownDate &known : newYearsDays)
        QTest::addRow("new year %d", known.year)
            << QDate(known.year, known.month, known.day) << known.lunar.toString();
    for (const KnownDate &known : leapMonths)
        QTest::addRow("leap month %d", known.year)
            << QDate(known.year, known.month, known.day) << known.lunar.toString();
}

void LunarCalendarTest::knownDates()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(
        LunarCalendar::lunarText(date.year(), date.month(), date.day()), u"  农历"_s + expected);
}

void LunarCalendarTest::entryDateLine_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    const QString warning = u"(历史上不存在该年月日,请修改)"_s;
    QTest::newRow("saturday") << u"2007年01月06日 21:30:00"_s
                              << u"2007年01月06日 21:30:00  星期六  农历丙戌年(狗) 十一月十八"_s;
    QTest::newRow("sunday") << u"2024年02月11日 00:00:00"_s
                            << u"2024年02月11日 00:00:00  星期日  农历甲辰年(龙) 正月初二"_s;
    QTest::newRow("leap day") << u"2000年02月29日 23:59:59"_s
                              << u"2000年02月29日 23:59:59  星期二  农历庚辰年(龙) 正月廿五"_s;
    QTest::newRow("outside the table: weekday only")
        << u"1900年01月01日 08:00:00"_s << u"1900年01月01日 08:00:00  星期一"_s;
    QTest::newRow("no leading zeros")
        << u"2007年3月5日 9:5:3"_s << u"2007年3月5日 9:5:3  星期一  农历丁亥年(猪) 正月十六"_s;
    QTest::newRow("no leading zeros in the date")
        << u"2007年3月5日 09:05:03"_s
        << u"2007年3月5日 09:05:03  星期一  农历丁亥年(猪) 正月十六"_s;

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
    for (const QString &text : notReal)
        QTest::addRow("not real: %s", qPrintable(text)) << text << text + warning;
}

void LunarCalendarTest::entryDateLine()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QCOMPARE(::entryDateLine(stored), expected);
}

QTEST_GUILESS_MAIN(LunarCalendarTest)
#include "tst_LunarCalendar.moc"
