/*
 * Tests the diary's own import and export from end to end on a real diary store in a temporary
 * folder. It covers dated Markdown, text and RTF files read into batches, imported entries turned
 * into RTF with their pictures, dates and clashing keys, categories with a limited number of
 * slots, cancelling, and an export read back into a second diary. Each test builds a Diary, whose
 * store lives in a fresh application folder, and imports through the import helper, which runs
 * DiaryImport::write with a 9-point 宋体 font. plainText and picturesOf load stored RTF back into a
 * QTextDocument, so results are compared as words and picture bytes rather than as RTF.
 */
#include "format/DocumentPicture.h"
#include "format/Gbk.h"
#include "format/Rtf.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"
#include "support/TempAppFolder.h"
#include "support/TestPictures.h"
#include "transfer/DatedFiles.h"
#include "transfer/DiaryExport.h"
#include "transfer/DiaryImport.h"
#include "transfer/EntryConversion.h"
#include "transfer/ImportSources.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

// A diary of its own in a temporary folder.
class Diary
{
public:
    // folder and key are declared before store, so both already exist when the store opens the
    // folder's database with that key; reordering the members would break this.
    Diary()
        : store(folder.paths().database(), key)
    { }

    // A path under the temporary application folder; every file a test writes lies below it and is
    // removed with it.
    QString path(const QString &name) const { return folder.paths().folder() + u'/' + name; }
    void write(const QString &name, const QByteArray &bytes) const
    {
        // Creates the parent folders first, so names several levels deep such as source/sub/… can
        // be written.
        QDir().mkpath(QFileInfo(path(name)).path());
        folder.writeFile(path(name), bytes);
    }
    QStringList keys()
    {
        // Every key used here begins with a year such as 2024, so each one sorts between the empty
        // string and "9". The result is used without a check, so the read is assumed to succeed.
        const StoreResult<QSet<QString>> found = store.keysBetween(QString(), u"9"_s);
        QStringList sorted(found->cbegin(), found->cend());
        // QSet has no order, so the keys are sorted before they are compared with lists.
        sorted.sort();
        return sorted;
    }
    // Dereferences twice, first the store result and then the entry found, so the key must exist.
    EntryRecord entry(const QString &key) { return **store.findEntry(key); }

    TempAppFolder folder;
    const DatabaseKey key = DatabaseKey::builtIn();
    DiaryStore store;
};

QString plainText(const QByteArray &rtf)
{
    QTextDocument document;
    Rtf::read(rtf, document);
    // QTextDocument represents each picture with an object replacement character; removing those
    // leaves only the words.
    return document.toPlainText().remove(QChar::ObjectReplacementCharacter);
}

QList<QByteArray> picturesOf(const QByteArray &rtf)
{
    QTextDocument document;
    Rtf::read(rtf, document);
    QList<QByteArray> pictures;
    // Walks every fragment of every block in order and collects each picture's bytes, so lists can
    // be compared picture by picture in document order.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (const auto picture = DocumentPicture::picture(it.fragment().charFormat()))
                pictures.append(picture->bytes);
        }
    }
    return pictures;
}

ImportedEntry entryOn(const QDate &date, const QTime &time, const QString &body)
{
    ImportedEntry entry;
    entry.date = date;
    entry.time = time;
    entry.body = body;
    // The body doubles as the origin, so each reported problem can be told apart by its body text,
    // as in "无日期：没有可用的日期".
    entry.origin = body;
    return entry;
}

// The result is an error when the store fails or when cancelled turns true during the write;
// progress is called with done and total as entries go in.
StoreResult<ImportReport> import(Diary &diary, ImportBatch batch, std::atomic<bool> &cancelled,
    const DiaryImport::Progress &progress = {})
{
    DiaryImport import(std::move(batch), QFont(u"宋体"_s, 9));
    return import.write(diary.store, progress, cancelled);
}

// Never cancels. On failure it logs the store's error and returns an empty report, so the caller's
// comparisons fail instead of reading an error as a report.
ImportReport import(Diary &diary, ImportBatch batch)
{
    std::atomic<bool> cancelled { false };
    const StoreResult<ImportReport> report = import(diary, std::move(batch), cancelled);
    if (!report)
        qWarning() << report.error().text();
    return report ? *report : ImportReport {};
}

QStringList reasons(const QList<ImportProblem> &problems)
{
    QStringList all;
    for (const ImportProblem &problem : problems)
        all.append(problem.origin + u'：' + problem.reason);
    return all;
}

} // namespace

class TestTransfer : public QObject
{
    Q_OBJECT

private slots:
    void datedFiles_data();
    void datedFiles();
    void recognition();
    void bodies_data();
    void bodies();
    void pictures();
    void datesAndCollisions();
    void categories();
    void cancelLeavesDiary();
    void roundTrip();
};

// Each row is one file, written under source/sub and read by DatedFiles::read from source. It
// gives the name and bytes, the expected date and time, the title, the stored plain body and the
// categories, or, for a file that must be skipped, a phrase from its reason.
void TestTransfer::datedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("dateTime"); // "yyyy-MM-dd hh:mm:ss", or the date alone
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QString>("skipped");

    const QStringList none;
    // Markdown stays Markdown: the heading and the bold word come back as plain lines after
    // import, without their marks.
    QTest::newRow("markdown by day") << u"2024-03-01.md"_s << "# 春\n\n**雨**"_ba << u"2024-03-01"_s
                                     << QString() << u"春\n雨"_s << none << QString();
    QTest::newRow("text with a title")
        << u"2024-03-01 出门.txt"_s << "走了\n很远"_ba << u"2024-03-01"_s << u"出门"_s
        << u"走了\n很远"_s << none << QString();
    // Text that is not UTF-8 is read as GBK, and a date without dashes, 20240302, is recognised as
    // well.
    QTest::newRow("GBK text") << u"20240302.txt"_s << Gbk::encode(u"今天下雨"_s) << u"2024-03-02"_s
                              << QString() << u"今天下雨"_s << none << QString();
    // The _hhmmss after the date gives the time, so 093005 becomes 09:30:05, and the words after
    // the space give the title.
    QTest::newRow("time in the name")
        << u"2024-03-01_093005 晨.md"_s << "x"_ba << u"2024-03-01 09:30:05"_s << u"晨"_s << u"x"_s
        << none << QString();
    // A name without a date is dated by its front matter, and the categories come out as the
    // category followed by the tags, in that order.
    QTest::newRow("properties") << u"journal.md"_s
                                << "---\ndate: 2023-12-31\ntime: \"23:59:00\"\ntitle: \"年末\"\n"
                                   "weather: 雪\ncategory: 生活\ntags:\n  - 旅行\n  - 家\n"
                                   "常用: true\n---\n\n正文\n"_ba
                                << u"2023-12-31 23:59:00"_s << u"年末"_s << u"正文"_s
                                << QStringList { u"生活"_s, u"旅行"_s, u"家"_s } << QString();
    QTest::newRow("no date") << u"README.md"_s << "x"_ba << QString() << QString() << QString()
                             << none << u"日期"_s;
    // Bytes that are valid in neither encoding make the file be skipped, with a reason about its
    // encoding.
    QTest::newRow("neither UTF-8 nor GBK")
        << u"2024-01-01.txt"_s << "\xff\xfe\xff\x80"_ba << QString() << QString() << QString()
        << none << u"编码"_s;
    QTest::newRow("RTF by name") << u"2024-05-06 旅行.rtf"_s << "{\\rtf1 hello}"_ba
                                 << u"2024-05-06"_s << u"旅行"_s << u"hello"_s << none << QString();
    QTest::newRow("RTF by its time")
        << u"日记.rtf"_s << "{\\rtf1 hello}"_ba << u"2020-02-02 20:20:20"_s << QString()
        << u"hello"_s << none << QString();
}

void TestTransfer::datedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, dateTime);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QStringList, categories);
    QFETCH(QString, skipped);

    Diary diary;
    diary.write(u"source/sub/"_s + name, bytes);
    // Only an RTF file without a date in its name is dated by when it was last changed.
    QFile written(diary.path(u"source/sub/"_s + name));
    QVERIFY(written.open(QIODevice::ReadWrite));
    QVERIFY(written.setFileTime(
        QDateTime(QDate(2020, 2, 2), QTime(20, 20, 20)), QFileDevice::FileModificationTime));
    written.close();
    // Reading from source makes origins relative to it, so a skipped file's origin is sub/
    // followed by its name.
    const ImportBatch batch = DatedFiles::read(diary.path(u"source"_s));
    if (!skipped.isEmpty()) {
        QVERIFY(batch.entries.isEmpty());
        QCOMPARE(batch.skipped.size(), 1);
        QCOMPARE(batch.skipped[0].origin, u"sub/"_s + name);
        QVERIFY2(batch.skipped[0].reason.contains(skipped), qPrintable(batch.skipped[0].reason));
        return;
    }
    QCOMPARE(batch.entries.size(), 1);
    const ImportedEntry &entry = batch.entries[0];
    // dateTime is split by position: the first ten characters are the date and the time starts at
    // the twelfth. "2024-03-01" therefore expects an invalid time, and "2024-03-01 09:30:05"
    // expects 09:30:05.
    QCOMPARE(entry.date.toString(Qt::ISODate), dateTime.left(10));
    QCOMPARE(
        entry.time.isValid() ? entry.time.toString(u"hh:mm:ss"_s) : QString(), dateTime.mid(11));
    QCOMPARE(entry.title, title);
    QCOMPARE(entry.categories, categories);

    // What the diary then holds.
    QCOMPARE(import(diary, batch).imported, 1);
    // A diary holding one entry has one key, so value(0) is that entry's key. With no title the
    // stored title is the body's first line, which is 春 for the first row.
    const EntryRecord stored = diary.entry(diary.keys().value(0));
    QCOMPARE(plainText(stored.body), body);
    QCOMPARE(stored.title, title.isEmpty() ? body.section(u'\n', 0, 0) : title);
}

// Checks which source ImportSources::recognise names for each path. A folder holding an undated
// RTF still counts as a folder of dated files, a lone RTF file is a source of its own, and undated
// notes match nothing.
void TestTransfer::recognition()
{
    Diary diary;
    diary.write(u"days/2024/2024-01-02.md"_s, "x");
    diary.write(u"rtfs/a.rtf"_s, "{\\rtf1 a}");
    diary.write(u"other/notes.md"_s, "x");
    diary.write(u"one.rtf"_s, "{\\rtf1 a}");
    const auto sourceOf = [&](const QString &name) {
        const ImportSource *source = ImportSources::recognise(diary.path(name));
        // Compares sources by display name, with an empty string when nothing recognises the path.
        return source ? QString::fromUtf16(source->name) : QString();
    };
    QCOMPARE(sourceOf(u"days"_s), u"按日期命名的 Markdown 或文本文件"_s);
    QCOMPARE(sourceOf(u"days/2024/2024-01-02.md"_s), u"按日期命名的 Markdown 或文本文件"_s);
    QCOMPARE(sourceOf(u"rtfs"_s), u"按日期命名的 Markdown 或文本文件"_s);
    QCOMPARE(sourceOf(u"one.rtf"_s), u"RTF 文件"_s);
    QCOMPARE(sourceOf(u"other"_s), QString());
    QCOMPARE(sourceOf(u"other/notes.md"_s), QString());
}

// Rows give the entry's format, the body to convert, the plain text expected back from the written
// RTF, and an RTF control word the formatting must leave, if any. Plain text keeps its marks,
// while Markdown loses them: lists and tasks become bullet and box characters, and a link keeps
// only its words.
void TestTransfer::bodies_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rtfHas");

    const int plain = int(ImportedEntry::Text::Plain);
    const int markdown = int(ImportedEntry::Text::Markdown);
    QTest::newRow("plain keeps its marks")
        << plain << u"一 **二**\n\n三"_s << u"一 **二**\n\n三"_s << QString();
    QTest::newRow("bold") << markdown << u"一 **二**"_s << u"一 二"_s << u"\\b "_s;
    QTest::newRow("italic") << markdown << u"*斜*"_s << u"斜"_s << u"\\i "_s;
    QTest::newRow("struck") << markdown << u"~~删~~"_s << u"删"_s << u"\\strike "_s;
    // \fs counts half points, so \fs36 is an 18-point heading set against the 9-point body font.
    QTest::newRow("heading larger") << markdown << u"# 题\n\n文"_s << u"题\n文"_s << u"\\fs36"_s;
    QTest::newRow("lists as text") << markdown << u"- 甲\n- 乙\n\n1. 丙\n2. 丁"_s
                                   << u"• 甲\n• 乙\n1. 丙\n2. 丁"_s << QString();
    QTest::newRow("tasks as text")
        << markdown << u"- [x] 做完\n- [ ] 没做"_s << u"• ☑ 做完\n• ☐ 没做"_s << QString();
    QTest::newRow("link keeps its text")
        << markdown << u"[这里](http://example.org)"_s << u"这里"_s << QString();
}

void TestTransfer::bodies()
{
    QFETCH(int, format);
    QFETCH(QString, body);
    QFETCH(QString, text);
    QFETCH(QString, rtfHas);

    ImportedEntry entry = entryOn(QDate(2024, 1, 1), QTime(8, 0), body);
    entry.format = ImportedEntry::Text(format);
    QTextDocument document;
    QList<ImportProblem> problems;
    // fill turns the entry into document with the given font and adds any problems to problems, of
    // which none are expected. The document is then written as RTF and read back, so the RTF
    // writer is checked too.
    QVERIFY(EntryConversion::fill(entry, QFont(u"宋体"_s, 9), document, problems));
    QVERIFY(problems.isEmpty());
    const QByteArray rtf = Rtf::write(document);
    QCOMPARE(plainText(rtf), text);
    if (!rtfHas.isEmpty())
        QVERIFY2(rtf.contains(rtfHas.toLatin1()), rtf.constData());
}

void TestTransfer::pictures()
{
    Diary diary;
    const QByteArray png = TestPictures::encoded("PNG");
    const QByteArray jpeg = TestPictures::encoded("JPEG", { 1200, 600 });
    diary.write(u"p/a.png"_s, png);
    diary.write(u"p/wide.jpg"_s, jpeg);
    diary.write(u"p/bmp.bmp"_s, TestPictures::encoded("BMP"));
    diary.write(u"p/fake.png"_s, "not a picture");
    // This entry has five picture references: a PNG, a wide JPEG, a BMP, a file that is not a
    // picture, and a name with no file in pictures. The next entry has no text and one picture.
    ImportedEntry entry = entryOn(QDate(2024, 1, 1), QTime(8, 0),
        u"前 ![](a.png) 中\n\n![宽](wide.jpg)\n\n![](missing.png) ![](fake.png) ![](bmp.bmp)"_s);
    entry.format = ImportedEntry::Text::Markdown;
    entry.pictures = { { u"a.png"_s, diary.path(u"p/a.png"_s) },
        { u"wide.jpg"_s, diary.path(u"p/wide.jpg"_s) },
        { u"fake.png"_s, diary.path(u"p/fake.png"_s) },
        { u"bmp.bmp"_s, diary.path(u"p/bmp.bmp"_s) } };
    ImportedEntry photoOnly = entryOn(QDate(2024, 1, 2), QTime(8, 0), QString());
    photoOnly.pictures = { { u"x"_s, diary.path(u"p/a.png"_s) } };

    // Both entries come in: the one with an empty body is kept because it holds a picture, unlike
    // a blank body that has nothing else.
    const ImportReport report = import(diary, { { entry, photoOnly }, {}, {} });
    QCOMPARE(report.imported, 2);
    // Only the two unusable pictures are reported, each against the entry's origin, and the list
    // is compared in this order.
    QCOMPARE(reasons(report.problems),
        QStringList({ entry.origin + u"：图片“fake.png”没有导入：这不是图片，或者图片已损坏"_s,
            entry.origin + u"：图片“missing.png”没有导入：找不到这张图片"_s }));
    // Keys are the date and time as yyyyMMddhhmmss, so 2024-01-01 08:00 gives 20240101080000.
    const EntryRecord stored = diary.entry(u"20240101080000"_s);
    const QList<QByteArray> pictures = picturesOf(stored.body);
    // Three pictures come through: the PNG and the JPEG byte for byte, and the BMP stored as PNG.
    QCOMPARE(pictures.size(), 3);
    QCOMPARE(pictures[0], png);
    QCOMPARE(pictures[1], jpeg);
    QCOMPARE(DocumentPicture::kindOf(pictures[2]), DocumentPicture::Kind::Png);
    // A wide picture is shown at the writing width, its bytes untouched.
    QVERIFY(stored.body.contains("\\picw1200\\pich600\\picwgoal6000\\pichgoal3000"));
    // Pictures that failed leave no text behind, so the three paragraphs read "前  中", nothing, and
    // the two spaces of the last line.
    QCOMPARE(plainText(stored.body), u"前  中\n\n  "_s);
    QCOMPARE(picturesOf(diary.entry(u"20240102080000"_s).body), QList<QByteArray> { png });
}

// A stored entry already holds 2024-01-01 08:00:00. An entry whose second is taken moves on one
// second at a time, and entries without a time start at midnight. So the two 08:00 entries become
// 08:00:01 and 08:00:02, the two without a time become 00:00:00 and 00:00:01, and the 500 ms of
// 23:59:59.500 are dropped.
void TestTransfer::datesAndCollisions()
{
    Diary diary;
    QVERIFY(diary.store.insertEntry({ "{\\rtf1 old}", u"2024年01月01日"_s, u"08:00:00"_s, QString(),
        u"旧"_s, u"20240101080000"_s, QString(), u"0"_s }));
    ImportBatch batch;
    batch.entries = { entryOn(QDate(2024, 1, 1), QTime(8, 0), u"同一秒"_s),
        entryOn(QDate(2024, 1, 1), QTime(8, 0), u"又同一秒"_s),
        entryOn(QDate(2024, 1, 1), QTime(), u"无时间"_s),
        entryOn(QDate(2024, 1, 1), QTime(), u"也无时间"_s),
        entryOn(QDate(2024, 12, 31), QTime(23, 59, 59, 500), u"年末"_s),
        entryOn(QDate(), QTime(), u"无日期"_s), entryOn(QDate(2024, 2, 2), QTime(), u"  \n"_s) };
    batch.skipped = { { u"坏.zip"_s, u"压缩包已损坏"_s } };

    DiaryImport planned(batch, QFont());
    // preview only counts and writes nothing, so the diary still holds just the old key
    // afterwards.
    const StoreResult<ImportPreview> preview = planned.preview(diary.store);
    QVERIFY(preview);
    QCOMPARE(preview->entries, 6);
    QCOMPARE(preview->first, QDate(2024, 1, 1));
    QCOMPARE(preview->last, QDate(2024, 12, 31));
    QCOMPARE(preview->collisions, 2);
    QCOMPARE(preview->unreadable, 2);
    QCOMPARE(diary.keys(), QStringList { u"20240101080000"_s });

    // Five of the seven entries come in. The report lists the batch's own skipped problem first,
    // then the entry without a date and the blank one, each by its origin.
    const ImportReport report = import(diary, batch);
    QCOMPARE(report.imported, 5);
    QCOMPARE(reasons(report.problems),
        QStringList(
            { u"坏.zip：压缩包已损坏"_s, u"无日期：没有可用的日期"_s, u"  \n：正文是空的"_s }));
    QCOMPARE(diary.keys(),
        QStringList({ u"20240101000000"_s, u"20240101000001"_s, u"20240101080000"_s,
            u"20240101080001"_s, u"20240101080002"_s, u"20241231235959"_s }));
    // The moved entry's date and time texts follow its new key, 08:00:02, and the old entry keeps
    // its own body.
    const EntryRecord moved = diary.entry(u"20240101080002"_s);
    QCOMPARE(plainText(moved.body), u"又同一秒"_s);
    QCOMPARE(moved.date, u"2024年01月01日"_s);
    QCOMPARE(moved.time, u"08:00:02"_s);
    QCOMPARE(plainText(diary.entry(u"20240101080000"_s).body), u"old"_s);
}

void TestTransfer::categories()
{
    Diary diary;
    QStringList full;
    // Fills categorySlots - 1 names, leaving exactly one slot free.
    for (int i = 1; i < DiaryStore::categorySlots; ++i)
        full.append(u"类%1"_s.arg(i));
    QVERIFY(diary.store.writeCategories(full));
    const auto withCategories = [](int minute, const QStringList &names) {
        ImportedEntry entry = entryOn(QDate(2024, 1, 1), QTime(8, minute), u"第%1"_s.arg(minute));
        entry.categories = names;
        return entry;
    };
    ImportBatch batch;
    // The first entry gets 类3, the existing name in its list, and neither the blank name nor 新一
    // uses a slot. 新二 is trimmed and takes the last slot, so 新三 finds none and its entry stays
    // uncategorised with a problem, while the fourth entry reuses 新二.
    batch.entries = { withCategories(1, { u" "_s, u"新一"_s, u"类3"_s }),
        withCategories(2, { u"  新二 "_s }), withCategories(3, { u"新三"_s }),
        withCategories(4, { u"新二"_s }), withCategories(5, {}) };
    const ImportReport report = import(diary, batch);
    QCOMPARE(report.imported, 5);
    QCOMPARE(reasons(report.problems),
        QStringList { u"第3：分类最多为20个，没有新建分类“新三”，这篇日记归入未分类"_s });
    QCOMPARE(*diary.store.readCategories(), full + QStringList { u"新二"_s });
    QStringList stored;
    // diary.keys() is sorted, so the categories line up with minutes 1 to 5.
    for (const QString &key : diary.keys())
        stored.append(diary.entry(key).category);
    QCOMPARE(stored, QStringList({ u"类3"_s, u"新二"_s, QString(), u"新二"_s, QString() }));
}

void TestTransfer::cancelLeavesDiary()
{
    Diary diary;
    QVERIFY(diary.store.insertEntry({ "{\\rtf1 old}", u"2024年01月01日"_s, u"08:00:00"_s, QString(),
        u"旧"_s, u"20240101080000"_s, QString(), u"0"_s }));
    const QStringList categories = *diary.store.readCategories();
    ImportBatch batch;
    for (int day = 1; day <= 5; ++day) {
        ImportedEntry entry = entryOn(QDate(2024, 2, day), QTime(9, 0), u"第%1天"_s.arg(day));
        entry.categories = { u"新"_s };
        batch.entries.append(entry);
    }
    std::atomic<bool> cancelled { false };
    QList<qint64> seen;
    // The callback sets cancelled once done reaches 3, so the write stops after the third report.
    const auto result = import(diary, batch, cancelled, [&](qint64 done, qint64 total) {
        seen.append(done);
        QCOMPARE(total, 5);
        cancelled = done == 3;
    });
    // A cancelled write gives an error, and even after three entries had been handled the diary
    // keeps only its old entry and gains no 新 category.
    QVERIFY(!result);
    // There is no report after the one that cancelled, and total is the batch's five entries.
    QCOMPARE(seen, QList<qint64>({ 1, 2, 3 }));
    QCOMPARE(diary.keys(), QStringList { u"20240101080000"_s });
    QCOMPARE(*diary.store.readCategories(), categories);
}

// Builds a document whose text looks like Markdown (stars, underscores, # and 1. at line starts,
// HTML, a backslash, link syntax), with bold runs, a line separator inside a block, an empty block
// and two pictures. It stores this document next to a plain RTF entry, exports both, and imports
// the folder into a second diary. Every field, the text and the picture bytes must come back
// unchanged.
void TestTransfer::roundTrip()
{
    Diary source;
    const QByteArray png = TestPictures::encoded("PNG");
    const QByteArray jpeg = TestPictures::encoded("JPEG", { 30, 20 });
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(u"第一段，有"_s);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(u"粗体"_s, bold);
    cursor.insertText(u"和 *星号* _下划线_ 1. # <b>x</b> \\ [a](b)。"_s, QTextCharFormat());
    cursor.insertBlock();
    cursor.insertText(u"# 不是标题"_s);
    cursor.insertBlock();
    cursor.insertText(u"1. 不是列表"_s);
    cursor.insertBlock();
    cursor.insertText(u"- 也不是"_s);
    cursor.insertBlock();
    cursor.insertBlock();
    cursor.insertText(u"　　空行之后，"_s);
    cursor.insertText(u"粗到句号。"_s, bold);
    cursor.insertText(u"换行"_s + QChar(QChar::LineSeparator) + u"= 下一行"_s);
    cursor.insertBlock();
    DocumentPicture::insert(cursor, png);
    cursor.insertText(u"图后文字"_s);
    cursor.insertBlock();
    DocumentPicture::insert(cursor, jpeg);
    const QList<EntryRecord> entries {
        { Rtf::write(document), u"2024年03月01日"_s, u"09:30:05"_s, u"晴"_s, u"春日"_s,
            u"20240301093005"_s, u"生活"_s, u"1"_s },
        { "{\\rtf1 plain}", u"2023年12月31日"_s, u"23:59:59"_s, QString(), u"plain"_s,
            u"20231231235959"_s, QString(), u"0"_s },
    };
    QVERIFY(source.store.writeCategories({ u"生活"_s }));
    for (const EntryRecord &entry : entries)
        QVERIFY(source.store.insertEntry(entry));

    const QString folder = source.path(u"export"_s);
    std::atomic<bool> cancelled { false };
    const StoreResult<qint64> exported = DiaryExport::write(source.store, folder, {}, cancelled);
    QVERIFY2(exported, qPrintable(exported ? QString() : exported.error().text()));
    QCOMPARE(*exported, 2);
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // Each entry becomes yyyy-MM-dd_hhmmss.md, and its pictures take the same name with _1, _2 and
    // their own extension, next to a single index.json. entryList sorts the names.
    QCOMPARE(files,
        QStringList({ u"2023-12-31_235959.md"_s, u"2024-03-01_093005.md"_s,
            u"2024-03-01_093005_1.png"_s, u"2024-03-01_093005_2.jpg"_s, u"index.json"_s }));
    // The owner's bits and nobody else's.
    const auto mode
        = [](const QString &path) { return int(QFileInfo(path).permissions() & 0x7077); };
    // The 0x7077 mask keeps the owner, group and other bits of QFileDevice::Permissions and drops
    // the current-user bits. 0x7000 means read, write and execute for the owner only on the
    // folder, and 0x6000 means read and write for the owner only on each file.
    QCOMPARE(mode(folder), 0x7000);
    for (const QString &file : files)
        QCOMPARE(mode(folder + u'/' + file), 0x6000);
    const QJsonArray index
        = QJsonDocument::fromJson(TempAppFolder::readFile(folder + u"/index.json"_s)).array();
    QCOMPARE(index.size(), 2);
    // index[1] must be the 2024 entry, the one with a category and two pictures, even though it
    // was inserted first.
    QCOMPARE(index[1].toObject()[u"category"_s].toString(), u"生活"_s);
    QCOMPARE(index[1].toObject()[u"pictures"_s].toArray().size(), 2);
    const QString markdown
        = QString::fromUtf8(TempAppFolder::readFile(folder + u"/2024-03-01_093005.md"_s));
    // The front matter lists date, quoted time, title, weather and category, then 常用: true because
    // the entry's frequent field is "1".
    QVERIFY2(markdown.startsWith(u"---\ndate: 2024-03-01\ntime: \"09:30:05\"\ntitle: \"春日\"\n"
                                 u"weather: \"晴\"\ncategory: \"生活\"\n常用: true\n---\n"_s),
        qPrintable(markdown));
    QVERIFY2(markdown.contains(u"**粗体**"_s), qPrintable(markdown));

    Diary copy;
    // The exported folder must be recognised as one of the import sources, whichever one reads it.
    const ImportSource *reader = ImportSources::recognise(folder);
    QVERIFY(reader);
    const ImportReport report = import(copy, reader->read(folder, {}));
    QCOMPARE(reasons(report.problems), QStringList());
    // Identical keys in both diaries mean no entry was moved or dropped on the way back.
    QCOMPARE(copy.keys(), source.keys());
    for (const EntryRecord &original : entries) {
        const EntryRecord back = copy.entry(original.key);
        QCOMPARE(plainText(back.body), plainText(original.body));
        QCOMPARE(picturesOf(back.body), picturesOf(original.body));
        QCOMPARE(back.date, original.date);
        QCOMPARE(back.time, original.time);
        QCOMPARE(back.title, original.title);
        QCOMPARE(back.weather, original.weather);
        QCOMPARE(back.category, original.category);
        QCOMPARE(back.frequent, original.frequent);
    }
    QVERIFY(plainText(copy.entry(u"20240301093005"_s).body).contains(u"粗体"_s));
    // Bold must survive as the RTF \b control word, not only as its text.
    QVERIFY(copy.entry(u"20240301093005"_s).body.contains("\\b "));
}

QTEST_MAIN(TestTransfer)
#include "tst_Transfer.moc"
