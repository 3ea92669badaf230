#include "reader/SolarTerms.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString timeFormat = u"yyyy-MM-dd HH:mm:ss"_s;

// A moment as the reference table writes it, China Standard Time to the second.
QString chinaTime(const QDateTime &moment)
{
    return moment.toOffsetFromUtc(8 * 3600).toString(timeFormat);
}

} // namespace

class SolarTermsTest : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithTheReference();
    void termsNearMidnight_data();
    void termsNearMidnight();
    void termOn_data();
    void termOn();
};

// terms.csv holds every term from 1900 to 2100 as PyEphem finds it (make_terms.py beside it).
void SolarTermsTest::agreesWithTheReference()
{
    QFile file(QStringLiteral(VELLUMINE_SOURCE_DIR "/tests/data/solarterms/terms.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(file.readLine(), "year,index,term,china_time\n");
    int rows = 0;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(u',');
        QCOMPARE(fields.size(), 4);
        const int year = fields[0].toInt();
        const int index = fields[1].toInt();
        QCOMPARE(SolarTerms::names[index], QStringView(fields[2]));
        const QDateTime expected = QDateTime::fromString(fields[3], timeFormat);
        const QDateTime actual
            = QDateTime::fromString(chinaTime(SolarTerms::moment(year, index)), timeFormat);
        QVERIFY2(qAbs(actual.secsTo(expected)) <= 60,
            qPrintable(fields[2] + u' ' + fields[3] + u" / "_s + actual.toString(timeFormat)));
        ++rows;
    }
    QCOMPARE(rows, 201 * SolarTerms::count);
}

// The day of a term that falls within minutes of midnight depends on the minute: every term of the
// reference table within five minutes of midnight, with the day it falls on. Two of them fall
// within seconds of midnight, closer than either computation can tell (about half a minute); there
// the day is this program's, a day after the reference's, and the row says so.
void SolarTermsTest::termsNearMidnight_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected"); // China Standard Time, as the reference has it
    QTest::addColumn<QDate>("day");

    struct Row
    {
        int year, index;
        const char16_t *expected;
        int daysAfterReference = 0;
    };
    const Row rows[] = {
        { 1911, 8, u"1911-05-07 00:00:28" },
        { 1917, 9, u"1917-05-21 23:58:45" },
        { 1917, 22, u"1917-12-08 00:00:56" },
        { 1923, 3, u"1923-02-19 23:59:39" },
        { 1945, 21, u"1945-11-22 23:55:06" },
        { 1948, 4, u"1948-03-05 23:57:51" },
        { 1950, 7, u"1950-04-20 23:59:11" },
        { 1951, 23, u"1951-12-22 23:59:57", 1 },
        { 1956, 3, u"1956-02-20 00:04:35" },
        { 1975, 17, u"1975-09-23 23:55:14" },
        { 1978, 21, u"1978-11-23 00:04:30" },
        { 1979, 1, u"1979-01-20 23:59:50", 1 },
        { 1982, 0, u"1982-01-06 00:02:29" },
        { 1984, 13, u"1984-07-22 23:58:22" },
        { 2008, 9, u"2008-05-21 00:01:01" },
        { 2013, 13, u"2013-07-22 23:56:09" },
        { 2014, 4, u"2014-03-06 00:02:11" },
        { 2016, 12, u"2016-07-07 00:03:32" },
        { 2021, 23, u"2021-12-21 23:59:07" },
        { 2047, 4, u"2047-03-06 00:04:46" },
        { 2051, 5, u"2051-03-20 23:58:36" },
        { 2055, 10, u"2055-06-05 23:55:27" },
        { 2059, 3, u"2059-02-19 00:04:31" },
        { 2080, 4, u"2080-03-05 00:04:23" },
        { 2082, 1, u"2082-01-20 00:04:55" },
        { 2083, 2, u"2083-02-03 23:57:31" },
        { 2084, 5, u"2084-03-19 23:58:42" },
        { 2084, 10, u"2084-06-05 00:02:08" },
        { 2085, 0, u"2085-01-04 23:55:26" },
        { 2089, 19, u"2089-10-23 00:04:35" },
    };
    for (const Row &row : rows) {
        const QString expected = QString::fromUtf16(row.expected);
        const QDate referenceDay = QDate::fromString(expected.left(10), Qt::ISODate);
        QTest::addRow("%d %s", row.year, qPrintable(SolarTerms::names[row.index].toString()))
            << row.year << row.index << expected << referenceDay.addDays(row.daysAfterReference);
    }
}

void SolarTermsTest::termsNearMidnight()
{
    QFETCH(int, year);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QFETCH(QDate, day);
    const QDateTime moment = SolarTerms::moment(year, index).toOffsetFromUtc(8 * 3600);
    QCOMPARE(moment.date(), day);
    const QDateTime wanted = QDateTime::fromString(expected, timeFormat);
    QVERIFY2(qAbs(QDateTime::fromString(chinaTime(moment), timeFormat).secsTo(wanted)) <= 60,
        qPrintable(chinaTime(moment)));
    QCOMPARE(SolarTerms::termOn(moment.date()), std::optional<int>(index));
}

void SolarTermsTest::termOn_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("expected"); // -1 for no term

    QTest::newRow("first term of the range") << QDate(1900, 1, 6) << 0;
    QTest::newRow("day before it") << QDate(1900, 1, 5) << -1;
    QTest::newRow("立春 2024") << QDate(2024, 2, 4) << 2;
    QTest::newRow("春分 2024") << QDate(2024, 3, 20) << 5;
    QTest::newRow("清明 2024") << QDate(2024, 4, 4) << 6;
    QTest::newRow("day after 清明 2024") << QDate(2024, 4, 5) << -1;
    QTest::newRow("冬至 2024") << QDate(2024, 12, 21) << 23;
    QTest::newRow("last term of the range") << QDate(2100, 12, 22) << 23;
    QTest::newRow("last day of the range") << QDate(2100, 12, 31) << -1;
}

void SolarTermsTest::termOn()
{
    QFETCH(QDate, date);
    QFETCH(int, expected);
    const std::optional<int> term = SolarTerms::termOn(date);
    QCOMPARE(term.value_or(-1), expected);
}

QTEST_GUILESS_MAIN(SolarTermsTest)
#include "tst_SolarTerms.moc"
