/*
 * Tests a settings file kept as GBK-encoded INI text: reading with defaults, parsing rules, the
 * 254-byte value limit, in-place edits, case-blind names, failure reporting and value conversions.
 * Each test starts in a fresh temporary folder made by init(). The settings() helpers build a
 * SettingsFile whose failure callback appends to m_reported, so a test can count how many messages
 * the user would see. Expected files are written and compared as raw GBK bytes, so line endings
 * and byte order are checked exactly.
 */
#include "format/Gbk.h"
#include "settings/SettingValue.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsFile.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class SettingsFileTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before every test function, so each test gets its own folder and an empty
    // m_reported; replacing m_folder destroys the previous folder.
    void init();

    void missingFileGivesEveryDefault_data();
    void missingFileGivesEveryDefault();
    void firstWriteCreatesFileInGbk();
    void readRules_data();
    void readRules();
    void valuesAreCutAt254Bytes_data();
    void valuesAreCutAt254Bytes();
    void writeRemovesLineBreaks();
    void writeReplacesInPlaceAndKeepsOtherLines();
    void writeAppendsKeysAndSections();
    void namesMatchRegardlessOfCase();
    void failuresAreReported();
    void valueForms_data();
    void valueForms();
    void coverKeyOrders();

private:
    QString iniPath() const { return m_folder->paths().settings(); }
    // The file at path, its failures told to the test.
    SettingsFile settings(const QString &path)
    {
        // Each failure message goes to m_reported, so tests can compare both the messages and how
        // many there were.
        return SettingsFile(path, [this](const QString &text) { m_reported.append(text); });
    }
    SettingsFile settings() { return settings(iniPath()); }
    std::unique_ptr<TempAppFolder> m_folder;
    QStringList m_reported;
};

void SettingsFileTest::init()
{
    m_folder = std::make_unique<TempAppFolder>();
    m_reported.clear();
}

void SettingsFileTest::missingFileGivesEveryDefault_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const auto add = [](const QString &section, const QString &key, const QString &expected) {
        // Row names join section and key, for example "skin 封面", so a failing default is easy to
        // find.
        QTest::addRow("%s %s", qPrintable(section), qPrintable(key)) << section << key << expected;
    };
    add(u"skin"_s, u"封面"_s, u"神马出海"_s);
    add(u"skin"_s, u"底色"_s, u"海豚"_s);

    // Only the columns that differ between sections are listed here; 可见, 斜体, 下划线 and 删除线 take the
    // same default in every section and are added in the loop.
    struct CoverText
    {
        QString section, text, face, size, bold, colour, left, top;
    };
    const CoverText coverTexts[] = {
        { u"名著"_s, u"Quorlan名著"_s, u"隶书"_s, u"21.75"_s, u"True"_s, u"0"_s, u"320"_s,
            u"32"_s },
        { u"日记"_s, u"Vellumine"_s, u"华文行楷"_s, u"42"_s, u"False"_s, u"16711935"_s, u"56"_s,
            u"192"_s },
        { u"出版"_s, u"rurozudazu"_s, u"宋体"_s, u"9"_s, u"False"_s, u"0"_s, u"200"_s, u"536"_s },
        { u"打开"_s, u"打开"_s, u"宋体"_s, u"9"_s, u"False"_s, u"0"_s, u"424"_s, u"496"_s },
        { u"退出"_s, u"退出"_s, u"宋体"_s, u"9"_s, u"False"_s, u"0"_s, u"424"_s, u"536"_s },
    };
    // Eleven keys for each of the five sections give 55 rows; with the skin, 默认字体, 目录 and 锁定 rows
    // there are 63 in all.
    for (const CoverText &cover : coverTexts) {
        add(cover.section, u"可见"_s, u"True"_s);
        add(cover.section, u"名字"_s, cover.text);
        add(cover.section, u"字体"_s, cover.face);
        add(cover.section, u"大小"_s, cover.size);
        add(cover.section, u"粗体"_s, cover.bold);
        add(cover.section, u"斜体"_s, u"False"_s);
        add(cover.section, u"下划线"_s, u"False"_s);
        add(cover.section, u"删除线"_s, u"False"_s);
        add(cover.section, u"颜色"_s, cover.colour);
        add(cover.section, u"left"_s, cover.left);
        add(cover.section, u"top"_s, cover.top);
    }

    add(u"默认字体"_s, u"字体"_s, u"宋体"_s);
    add(u"默认字体"_s, u"样式"_s, u"常规"_s);
    add(u"默认字体"_s, u"大小"_s, u"9"_s);
    add(u"默认字体"_s, u"颜色"_s, u"0"_s);
    add(u"目录"_s, u"连线"_s, u"...................."_s);
    add(u"锁定"_s, u"空闲分钟"_s, u"10"_s);
}

void SettingsFileTest::missingFileGivesEveryDefault()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // A missing file is not a failure: the default comes back, no file is created and nothing is
    // reported.
    QCOMPARE(SettingsCatalogue::read(settings(), section, key), expected);
    QVERIFY(!QFile::exists(iniPath()));
    QVERIFY(m_reported.isEmpty());
}

void SettingsFileTest::firstWriteCreatesFileInGbk()
{
    QVERIFY(settings().write(u"名著"_s, u"字体"_s, u"华文行楷"_s));
    // The first write makes the header and key lines with CRLF endings, encoded as GBK.
    QCOMPARE(TempAppFolder::readFile(iniPath()), Gbk::encode(u"[名著]\r\n字体=华文行楷\r\n"_s));
    QCOMPARE(settings().read(u"名著"_s, u"字体"_s, u"宋体"_s), u"华文行楷"_s);
}

void SettingsFileTest::readRules_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("blanks around the value") << QByteArray("名字 =   a b  \t") << u"a b"_s;
    // A key that is present with an empty value yields the empty string, not the caller's default.
    QTest::newRow("empty value is not the default") << QByteArray("名字=") << QString();
    QTest::newRow("double quotes") << QByteArray("名字=\" padded \"") << u" padded "_s;
    QTest::newRow("single quotes") << QByteArray("名字='x'") << u"x"_s;
    QTest::newRow("unmatched quotes stay") << QByteArray("名字=\"x'") << u"\"x'"_s;
    QTest::newRow("only the first = splits") << QByteArray("名字=a=b") << u"a=b"_s;
    QTest::newRow("chinese exact") << QByteArray("名字=华文行楷") << u"华文行楷"_s;
    // A leading ';' makes the whole line a comment, so the key counts as absent and the default is
    // returned.
    QTest::newRow("commented key is absent") << QByteArray(";名字=x") << u"default"_s;
}

void SettingsFileTest::readRules()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);
    // The row's line is UTF-8 in the source; it is decoded and then encoded as GBK, as the
    // program's own files are.
    m_folder->writeFile(
        iniPath(), Gbk::encode(u"[日记]\r\n"_s + QString::fromUtf8(line) + u"\r\n"_s));
    QCOMPARE(settings().read(u"日记"_s, u"名字"_s, u"default"_s), expected);
}

void SettingsFileTest::valuesAreCutAt254Bytes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    const QString ascii254(254, u'a');
    QTest::newRow("254 bytes whole") << ascii254 << ascii254;
    QTest::newRow("255 bytes cut") << ascii254 + u'b' << ascii254;
    // Each 字 takes two bytes in GBK, so 127 of them make exactly 254 bytes.
    QTest::newRow("127 chinese whole") << QString(127, u'字') << QString(127, u'字');
    // 128 characters are 256 bytes and lose the last one. In the next row, 1 + 127 × 2 = 255
    // bytes; half a character cannot stay, so 1 + 126 × 2 = 253 bytes are kept.
    QTest::newRow("128 chinese cut") << QString(128, u'字') << QString(127, u'字');
    // A character may not be split: the last one that fits whole ends the value.
    QTest::newRow("odd byte before chinese")
        << u'a' + QString(127, u'字') << u'a' + QString(126, u'字');
}

void SettingsFileTest::valuesAreCutAt254Bytes()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QVERIFY(settings().write(u"目录"_s, u"连线"_s, stored));
    QCOMPARE(settings().read(u"目录"_s, u"连线"_s, QString()), expected);
}

void SettingsFileTest::writeRemovesLineBreaks()
{
    QVERIFY(settings().write(u"日记"_s, u"名字"_s, u"第一行\r\n第二行\n三"_s));
    QVERIFY(settings().write(u"日记"_s, u"大小"_s, u"42"_s));
    QCOMPARE(settings().read(u"日记"_s, u"名字"_s, QString()), u"第一行第二行三"_s);
    // Three newlines, for the header, the 名字 line and the 大小 line, show that the stripped value
    // added none.
    QCOMPARE(TempAppFolder::readFile(iniPath()).count('\n'), 3);
}

void SettingsFileTest::writeReplacesInPlaceAndKeepsOtherLines()
{
    const QByteArray before = Gbk::encode(
        u"; my settings\r\n[skin]\r\n封面=旧.Askin\r\n底色=海豚.Bskin\r\n\r\n[目录]\r\n连线=---\r\n"_s);
    m_folder->writeFile(iniPath(), before);
    // Only the value bytes change; the comment line, the blank line, the other section and the
    // CRLF endings are left as they were.
    QVERIFY(settings().write(u"skin"_s, u"封面"_s, u"新.Askin"_s));
    QByteArray expected = before;
    expected.replace(Gbk::encode(u"旧"_s), Gbk::encode(u"新"_s));
    QCOMPARE(TempAppFolder::readFile(iniPath()), expected);
}

void SettingsFileTest::writeAppendsKeysAndSections()
{
    // The file uses bare LF. A new key goes at the end of its section, before the blank line, and
    // a new section is added at the end of the file, both with the file's own LF endings.
    m_folder->writeFile(iniPath(), Gbk::encode(u"[skin]\n封面=a\n\n[目录]\n连线=-\n"_s));
    QVERIFY(settings().write(u"skin"_s, u"底色"_s, u"b"_s));
    QVERIFY(settings().write(u"默认字体"_s, u"大小"_s, u"12"_s));
    QCOMPARE(TempAppFolder::readFile(iniPath()),
        Gbk::encode(u"[skin]\n封面=a\n底色=b\n\n[目录]\n连线=-\n[默认字体]\n大小=12\n"_s));
}

void SettingsFileTest::namesMatchRegardlessOfCase()
{
    m_folder->writeFile(iniPath(), QByteArray("[SKIN]\r\nLeft=7\r\n"));
    QCOMPARE(settings().read(u"skin"_s, u"left"_s, u"0"_s), u"7"_s);
    QVERIFY(settings().write(u"Skin"_s, u"LEFT"_s, u"8"_s));
    QCOMPARE(settings().read(u"skin"_s, u"left"_s, u"0"_s), u"8"_s);
    // A single "8" in the file shows that the write replaced the existing Left line instead of
    // adding a second one under another case.
    QCOMPARE(TempAppFolder::readFile(iniPath()).count("8"), 1);
}

void SettingsFileTest::failuresAreReported()
{
    // A folder where the file should be cannot be read; a missing user folder cannot be written.
    QVERIFY(QDir().mkpath(iniPath()));
    // A directory sits at the ini path, so every read of the file fails.
    const SettingsFile unreadable = settings();
    // Every read falls back to its default, and one message tells of them all.
    QCOMPARE(unreadable.read(u"skin"_s, u"封面"_s, u"x"_s), u"x"_s);
    QCOMPARE(unreadable.read(u"打开"_s, u"名字"_s, u"打开"_s), u"打开"_s);
    // Two failed reads produce one message.
    QCOMPARE(m_reported, QStringList { SettingsFile::readFailureMessage() });
    QCOMPARE(SettingsFile::readFailureMessage(),
        u"从ini文件读取数据时出现异常，请检查是否删除或移动了该文件！"_s);
    // Once it has been read again, a new failure is told again.
    QVERIFY(QDir().rmdir(iniPath()));
    // With the directory gone, this read finds no file and succeeds with its default. Failures can
    // then be reported again, so the failing read after it brings the count to two.
    QCOMPARE(unreadable.read(u"skin"_s, u"封面"_s, u"x"_s), u"x"_s);
    QVERIFY(QDir().mkpath(iniPath()));
    unreadable.read(u"skin"_s, u"封面"_s, u"x"_s);
    QCOMPARE(m_reported.size(), 2);

    // Writes alike: a designer's save of many keys tells its failure once.
    m_reported.clear();
    const QString elsewhere = m_folder->paths().folder() + u"/missing/user.ini"_s;
    // The folder above this path does not exist, so writes fail without creating anything.
    const SettingsFile unwritable = settings(elsewhere);
    QVERIFY(!unwritable.write(u"skin"_s, u"封面"_s, u"x"_s));
    QVERIFY(!unwritable.write(u"打开"_s, u"名字"_s, u"打开"_s));
    QCOMPARE(m_reported,
        QStringList { u"向INI文件写入数据时出现异常，请检查是否删除或移动了该文件！"_s });
    QVERIFY(!QFile::exists(elsewhere));
    QVERIFY(QDir().mkpath(m_folder->paths().folder() + u"/missing"_s));
    QVERIFY(unwritable.write(u"skin"_s, u"封面"_s, u"x"_s));
    QVERIFY(QFile::remove(elsewhere) && QDir().rmdir(m_folder->paths().folder() + u"/missing"_s));
    // The write that succeeded re-armed reporting, so this failure is the second message.
    QVERIFY(!unwritable.write(u"skin"_s, u"封面"_s, u"x"_s));
    QCOMPARE(m_reported.size(), 2);
}

void SettingsFileTest::valueForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("asBool"); // -1: does not convert
    QTest::addColumn<double>("asNumber"); // NaN: does not convert
    QTest::addColumn<QString>("asColour");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row gives how one text converts as a flag, a number and a colour; -1, NaN and an empty
    // colour mean no conversion is expected.
    QTest::newRow("True") << u"True"_s << 1 << nan << QString();
    QTest::newRow("false any case") << u"fALSE"_s << 0 << nan << QString();
    QTest::newRow("zero") << u"0"_s << 0 << 0.0 << u"#000000"_s;
    QTest::newRow("magenta") << u"16711935"_s << 1 << 16711935.0 << u"#ff00ff"_s;
    // A nonzero number such as 21.75 also reads as true.
    QTest::newRow("fraction") << u"21.75"_s << 1 << 21.75 << QString();
    QTest::newRow("garbage") << u"abc"_s << -1 << nan << QString();
    QTest::newRow("empty") << QString() << -1 << nan << QString();
}

void SettingsFileTest::valueForms()
{
    QFETCH(QString, text);
    QFETCH(int, asBool);
    QFETCH(double, asNumber);
    QFETCH(QString, asColour);

    const auto flag = SettingValue::toBool(text);
    QCOMPARE(flag.has_value(), asBool >= 0);
    if (flag)
        QCOMPARE(int(*flag), asBool);
    const auto number = SettingValue::toNumber(text);
    QCOMPARE(number.has_value(), !std::isnan(asNumber));
    if (number)
        QCOMPARE(*number, asNumber);
    const auto colour = SettingValue::toColour(text);
    // The colour is checked only for rows that give an expected name; other rows do not test it.
    if (!asColour.isEmpty())
        QCOMPARE(colour->name(), asColour);

    // Whole numbers are written without a fractional part: 42 becomes "42", while 21.75 keeps its
    // digits.
    QCOMPARE(SettingValue::fromNumber(21.75), u"21.75"_s);
    QCOMPARE(SettingValue::fromNumber(42), u"42"_s);
    QCOMPARE(SettingValue::fromColour(QColor(255, 0, 255)), u"16711935"_s);
}

void SettingsFileTest::coverKeyOrders()
{
    QCOMPARE(SettingsCatalogue::coverTextSections(),
        (QStringList { u"名著"_s, u"日记"_s, u"出版"_s, u"打开"_s, u"退出"_s }));
    // The read and write orders differ only in 大小: it follows 字体 when read and 删除线 when written.
    QCOMPARE(SettingsCatalogue::coverTextReadOrder().join(u','),
        u"可见,名字,字体,大小,粗体,斜体,下划线,删除线,颜色,left,top"_s);
    QCOMPARE(SettingsCatalogue::coverTextWriteOrder().join(u','),
        u"可见,名字,字体,粗体,斜体,下划线,删除线,大小,颜色,left,top"_s);
    // This is the same default that missingFileGivesEveryDefault expects for 出版 top.
    QCOMPARE(SettingsCatalogue::entry(u"出版"_s, u"top"_s).defaultValue, u"536"_s);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(SettingsFileTest)
#include "tst_SettingsFile.moc"
