/*
 * Builds the fixture diary: in a temporary app folder it opens a settings file and a diary store,
 * then writes a dozen entries whose bodies are styled rich text serialised as RTF. Each body has a
 * coloured, centred heading naming its position, paragraphs in alternating faces and sizes, and,
 * at the marked indexes, a long run of paragraphs, a wide JPEG or an animated-GIF emoticon. Entry
 * keys come from each entry's date and time. popplerOutput runs a poppler-utils program for the
 * book tests and hands back its standard output.
 */
#include "BookFixture.h"

#include "format/DocumentPicture.h"
#include "format/Rtf.h"
#include "support/TestPictures.h"

#include <QProcess>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray styledBody(int index)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCharFormat heading;
    heading.setFontFamilies({ u"黑体"_s });
    heading.setFontPointSize(18);
    heading.setForeground(QColor(0x99, 0x22, 0x22));
    cursor.setBlockFormat(centred);
    // The heading holds index + 1, e.g. "第3篇的开头" for index 2, so the book tests can tell which
    // entry a page begins.
    cursor.insertText(u"第%1篇的开头"_s.arg(index + 1), heading);

    QTextBlockFormat left;
    QTextCharFormat plain;
    // Odd and even entries use different faces, and sizes run 10 to 13 pt by index % 4, e.g. 11 pt
    // for index 5.
    plain.setFontFamilies({ index % 2 ? u"楷体"_s : u"宋体"_s });
    plain.setFontPointSize(10 + index % 4);
    QTextCharFormat blue = plain;
    blue.setForeground(Qt::darkBlue);
    blue.setFontItalic(true);
    // Index 7 gets 90 paragraphs, enough to fill several pages; every other entry gets 3.
    const int paragraphs = index == BookFixture::longEntry ? 90 : 3;
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
        cursor.insertBlock(left, plain);
        cursor.insertText(u"今天是平常的一天，写下几句话，记住天气和心情。"_s, plain);
        cursor.insertText(u"蓝色的斜体字。"_s, blue);
    }
    if (index == BookFixture::pictureEntry) {
        cursor.insertBlock(centred, plain);
        // A fixture without its picture would make later checks pass or fail for the wrong reason,
        // so a failed insert stops the run.
        if (!DocumentPicture::insert(
                cursor, TestPictures::encoded("JPEG", BookFixture::pictureSize, Qt::darkGreen)))
            qFatal("The fixture's picture is no picture");
    }
    if (index == BookFixture::emoticonEntry) {
        cursor.insertBlock(left, plain);
        cursor.insertText(u"笑一个"_s, plain);
        if (!DocumentPicture::insert(cursor, TestPictures::animatedGif(3), QSizeF(30, 30)))
            qFatal("The fixture's emoticon is no picture");
    }
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right, plain);
    cursor.insertText(u"完"_s, plain);
    return Rtf::write(document);
}

} // namespace

// Members are built in declaration order, folder first, so its paths exist before settings and
// store open files in them.
BookFixture::BookFixture()
    : settings(folder.paths().settings())
    , store(folder.paths().database(), DatabaseKey::builtIn())
{
    addEntries(store);
}

void BookFixture::addEntries(DiaryStore &store)
{
    // Weather cycles through the three values by index % 3, and the frequent flag is stored as the
    // text "1" or "0".
    const QStringList weathers { u"晴"_s, u"多云"_s, u"小雨"_s };
    for (qsizetype index = 0; index < entries().size(); ++index) {
        const Entry &entry = entries()[index];
        const EntryRecord record { styledBody(int(index)), entry.date, entry.time,
            weathers[index % 3], entry.title, keyOf(entry), entry.category,
            entry.frequent ? u"1"_s : u"0"_s };
        // QVERIFY returns from this function on failure, so a failed insert leaves the later
        // entries unwritten.
        QVERIFY(store.insertEntry(record).ok());
    }
}

const QList<BookFixture::Entry> &BookFixture::entries()
{
    // In the order of their keys; titles full of the characters whose glyphs the Chinese faces
    // share with radicals (一 二 十 日 月 人 大 山 水 心).
    static const QList<Entry> list {
        { u"2006年03月01日"_s, u"08:00:00"_s, u"一月一日的山"_s, u"旅行"_s, true,
            u"2006年03月01日 08:00:00  星期三  农历丙戌年(狗) 二月初二"_s },
        { u"2006年08月24日"_s, u"09:30:00"_s, u"闰月的第一天"_s, u"旅行"_s, false,
            u"2006年08月24日 09:30:00  星期四  农历丙戌年(狗) 闰七月初一"_s },
        { u"2006年12月31日"_s, u"23:59:59"_s, u"大水"_s, u"旅行"_s, true,
            u"2006年12月31日 23:59:59  星期日  农历丙戌年(狗) 十一月十二"_s },
        { u"2007年01月06日"_s, u"10:00:00"_s, u"十一月十八"_s, QString(), false,
            u"2007年01月06日 10:00:00  星期六  农历丙戌年(狗) 十一月十八"_s },
        { u"2007年02月18日"_s, u"00:10:00"_s, u"春节人多"_s, QString(), true,
            u"2007年02月18日 00:10:00  星期日  农历丁亥年(猪) 正月初一"_s },
        { u"2007年05月05日"_s, u"12:00:00"_s, u"心里高兴"_s, u"工作"_s, false,
            u"2007年05月05日 12:00:00  星期六  农历丁亥年(猪) 三月十九"_s },
        { u"2007年07月07日"_s, u"07:07:07"_s, u"二人同行"_s, u"工作"_s, true,
            u"2007年07月07日 07:07:07  星期六  农历丁亥年(猪) 五月廿三"_s },
        { u"2007年09月10日"_s, u"18:00:00"_s, u"长长的一天"_s, QString(), false,
            u"2007年09月10日 18:00:00  星期一  农历丁亥年(猪) 七月廿九"_s },
        { u"2007年11月11日"_s, u"11:11:11"_s, u"日月山水"_s, u"工作"_s, false,
            u"2007年11月11日 11:11:11  星期日  农历丁亥年(猪) 十月初二"_s },
        { u"2008年02月07日"_s, u"06:00:00"_s, u"戊子年正月初一"_s, QString(), true,
            u"2008年02月07日 06:00:00  星期四  农历戊子年(鼠) 正月初一"_s },
        { u"2008年05月20日"_s, u"20:00:00"_s, u"小满前后"_s, QString(), false,
            u"2008年05月20日 20:00:00  星期二  农历戊子年(鼠) 四月十六"_s },
        { u"2008年10月01日"_s, u"10:01:00"_s, u"十月一日"_s, u"旅行"_s, true,
            u"2008年10月01日 10:01:00  星期三  农历戊子年(鼠) 九月初三"_s },
    };
    return list;
}

QString BookFixture::keyOf(const Entry &entry)
{
    // E.g. "2007年01月06日" and "10:00:00" give "20070106100000", so keys sort in date order.
    const QDateTime at(QDate::fromString(entry.date, u"yyyy年MM月dd日"_s),
        QTime::fromString(entry.time, u"hh:mm:ss"_s));
    return at.toString(u"yyyyMMddhhmmss"_s);
}

QStringList BookFixture::titles(std::initializer_list<int> indexes)
{
    QStringList list;
    // The titles come out in the order of the indexes given, so a test can spell a descending
    // order as { 11, 10, … }.
    for (const int index : indexes)
        list.append(entries()[index].title);
    return list;
}

BookCover BookFixture::cover() const
{
    return BookCover::fromSettings(settings, folder.paths());
}

QString popplerOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // An empty string stands for any failure: the program not starting, running past 60 seconds or
    // exiting non-zero.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
