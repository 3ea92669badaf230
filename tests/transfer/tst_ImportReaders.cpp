/*
 * Runs each import reader on sample exports kept under the source tree's tests/data/import folder
 * and checks what it yields: entries with their dates, times, titles, bodies, categories and
 * picture files, and the problems it lists as skipped, each with an origin and a reason. Every
 * reader has one shape, a function from a path and an ImportProgress to an ImportBatch, and the
 * sources table uses that shape to run the tests common to all of them. initTestCase fixes the
 * process time zone before any reader runs, so times kept in UTC turn into the same local dates on
 * every machine. The RedNotebook markup converter and the archive name check are tested apart, on
 * strings alone.
 */
#include "transfer/ArchiveUnpacker.h"
#include "transfer/DayOneImport.h"
#include "transfer/JoplinImport.h"
#include "transfer/RedNotebookImport.h"
#include "transfer/RedNotebookMarkup.h"

#include <QtTest>

#include <ctime>

namespace {

// VELLUMINE_SOURCE_DIR is joined to the folder text at compile time, so it must expand to a string
// literal, and the tests read the fixture files where they are in the source tree.
QString fixture(const QString &name)
{
    return QStringLiteral(VELLUMINE_SOURCE_DIR "/tests/data/import/") + name;
}

// Returns the first entry on date, and it matches time only when time is valid, so the default
// invalid time accepts any time of day. The pointer points into batch.entries and is only good
// while batch lives; it is nullptr when nothing matches, which callers check with QVERIFY before
// using it.
const ImportedEntry *entryOn(const ImportBatch &batch, const QDate &date, const QTime &time = {})
{
    for (const ImportedEntry &entry : batch.entries) {
        if (entry.date == date && (!time.isValid() || entry.time == time))
            return &entry;
    }
    return nullptr;
}

// Keeps only the origins, in the reader's order, so a whole list of problems can be checked with
// one QCOMPARE.
QStringList origins(const QList<ImportProblem> &problems)
{
    QStringList list;
    for (const ImportProblem &problem : problems)
        list.append(problem.origin);
    return list;
}

// Gives an empty array when the file cannot be opened, so a bad picture path fails the startsWith
// check that follows instead of stopping the test early.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Reader = ImportBatch (*)(const QString &, const ImportProgress &);

// One row for each reader in the tests that run them all alike: the data row name, the reader, and
// a fixture path under the import folder that yields at least one entry.
struct Source
{
    const char *name;
    Reader read;
    const char *fixture;
};

// The order matters: badExportsAreToldAndTheRestComes_data picks readers by index, 1 for Day One
// and 2 for Joplin, so moving a row here sends those rows to the wrong reader.
const Source sources[] = {
    { "RedNotebook", RedNotebookImport::read, "rednotebook/data" },
    { "Day One", DayOneImport::read, "dayone/export.zip" },
    { "Joplin", JoplinImport::read, "joplin/export.jex" },
};

} // namespace

class ImportReadersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void redNotebookDays_data();
    void redNotebookDays();
    void redNotebookPictures();
    void redNotebookBadMonthsAreToldAndSkipped();
    void redNotebookMarkup_data();
    void redNotebookMarkup();

    void dayOneEntries_data();
    void dayOneEntries();
    void dayOnePhotos_data();
    void dayOnePhotos();
    void joplinNotes_data();
    void joplinNotes();
    void joplinResources_data();
    void joplinResources();
    void badExportsAreToldAndTheRestComes_data();
    void badExportsAreToldAndTheRestComes();

    void archiveNamesStayInsideTheFolder_data();
    void archiveNamesStayInsideTheFolder();

    void progressToTheEndAndCancel_data();
    void progressToTheEndAndCancel();
    void recognisesItsOwnSourceOnly_data();
    void recognisesItsOwnSourceOnly();
};

void ImportReadersTest::initTestCase()
{
    // Sources that keep UTC give the time where this computer is: a fixed zone for every run.
    qputenv("TZ", "Asia/Shanghai");
    // tzset makes the C library read the new TZ at once, before any reader converts a time. At
    // UTC+8 an entry kept as 16:10 UTC on 1 March comes out as 00:10 on 2 March, which is what the
    // past-midnight rows expect.
    tzset();
}

// Each row is one day in the RedNotebook fixture folder, with the exact Markdown body and the
// category list, in order, that the reader must make of it. In the first row #Work and #work give
// a single lower-case work, #FF0000 gives no tag, and the "- 心情: 开心" line stays in the body even
// though 心情 also becomes a category.
void ImportReadersTest::redNotebookDays_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("categories");

    QTest::newRow("formatting, categories and tags")
        << QDate(2024, 3, 1)
        << QStringLiteral("# 春天来了\n"
                          "今天 **很好**，*有点累*，<u>记住</u>，~~算了~~。\n"
                          "## 清单\n"
                          "- 买菜\n"
                          "- 洗衣服\n"
                          "1. 第一\n"
                          "1. 第二\n"
                          "看 [主页](<https://example.org/a>) 和 `代码`。\n"
                          "![](<tree.png>)\n"
                          "![](<lost picture.jpg>)\n"
                          "和朋友去了 #旅行 ，还有 #Work 和 #work。颜色 #FF0000 不是标签。\n\n"
                          "- 心情: 开心")
        << QStringList { QStringLiteral("工作"), QStringLiteral("心情"), QStringLiteral("旅行"),
               QStringLiteral("work") };
    // The backslash before the newline is a Markdown hard line break. Using the 31st also checks
    // that a month's last day is read.
    QTest::newRow("line break, last day of the month")
        << QDate(2024, 3, 31) << QStringLiteral("月底。\\\n换行之后。") << QStringList();
    QTest::newRow("leap day") << QDate(2024, 2, 29) << QStringLiteral("闰日。") << QStringList();
    // A day whose only line is a category still comes in as an entry, and that line is kept in its
    // body.
    QTest::newRow("a category and nothing else") << QDate(2024, 2,
        10) << QStringLiteral("- 读书: 红楼梦") << QStringList { QStringLiteral("读书") };
}

// Reads the whole folder again for each row and looks the day up. RedNotebook days have no time,
// so the time must stay invalid, and the origin must name the day in ISO form, such as 2024-03-01.
void ImportReadersTest::redNotebookDays()
{
    QFETCH(QDate, date);
    QFETCH(QString, body);
    QFETCH(QStringList, categories);

    const ImportBatch batch = RedNotebookImport::read(fixture(QStringLiteral("rednotebook/data")));
    const ImportedEntry *entry = entryOn(batch, date);
    QVERIFY(entry);
    QCOMPARE(entry->body, body);
    QCOMPARE(entry->categories, categories);
    QCOMPARE(entry->format, ImportedEntry::Text::Markdown);
    QVERIFY(!entry->time.isValid());
    QVERIFY(entry->origin.contains(date.toString(Qt::ISODate)));
}

void ImportReadersTest::redNotebookPictures()
{
    const QString folder = fixture(QStringLiteral("rednotebook/data"));
    const ImportBatch batch = RedNotebookImport::read(folder);
    const ImportedEntry *entry = entryOn(batch, QDate(2024, 3, 1));
    QVERIFY(entry);
    // The picture whose file is gone stays named in the body and missing here, for the import to
    // tell.
    const QMap<QString, QString> pictures { { QStringLiteral("tree.png"),
        folder + QStringLiteral("/pics/tree.png") } };
    // The key is the picture's name as written in the body and the value is the full path under
    // the folder's pics folder; the map must hold this one pair and nothing else.
    QCOMPARE(entry->pictures, pictures);
}

void ImportReadersTest::redNotebookBadMonthsAreToldAndSkipped()
{
    const ImportBatch batch = RedNotebookImport::read(fixture(QStringLiteral("rednotebook/data")));
    QCOMPARE(batch.entries.size(), 4);
    QCOMPARE(origins(batch.skipped),
        (QStringList { QStringLiteral("2024-04.txt"), QStringLiteral("2024-05.txt") }));
    QVERIFY2(batch.skipped.at(0).reason.contains(QStringLiteral("第 3 行")),
        qPrintable(batch.skipped.at(0).reason));
    QVERIFY(batch.skipped.at(1).reason.contains(QStringLiteral("UTF-8")));
}

// Each row pairs a piece of RedNotebook markup with the exact Markdown expected: //x// gives *x*,
// ``x`` gives code, raw ""x"" has its Markdown marks escaped, and marks with spaces beside them,
// web addresses and code blocks pass through unchanged.
void ImportReadersTest::redNotebookMarkup_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("markdown");

    QTest::newRow("an address keeps its slashes") << QStringLiteral(
        "看 https://example.org//x// 吧") << QStringLiteral("看 https://example.org//x// 吧");
    QTest::newRow("verbatim is not formatted")
        << QStringLiteral("//斜// 和 ``**粗**``") << QStringLiteral("*斜* 和 `**粗**`");
    QTest::newRow("raw text says its marks")
        << QStringLiteral("\"\"**原样**\"\"") << QStringLiteral("\\*\\*原样\\*\\*");
    QTest::newRow("marks need text against them")
        << QStringLiteral("a -- b -- c ** d **") << QStringLiteral("a -- b -- c ** d **");
    // A title between three equals signs gives ### and a title between plus signs gives a
    // level-one # heading.
    QTest::newRow("third-level and numbered titles")
        << QStringLiteral("=== 三级 ===\n+ 编号 +") << QStringLiteral("### 三级\n# 编号");
    // A long run of dashes becomes ---, and a tab-indented line becomes a > quote whose markup
    // inside is still converted.
    QTest::newRow("separator and quote") << QStringLiteral("--------------------\n\t引用 //这里//")
                                         << QStringLiteral("---\n> 引用 *这里*");
    // The raw quotes keep the address's slashes from being read as italics, and a picture on the
    // web comes out as a link whose text is its address.
    QTest::newRow("a picture on the web stays a link")
        << QStringLiteral("[\"\"https://example.org/p\"\".png]")
        << QStringLiteral("[https://example.org/p.png](<https://example.org/p.png>)");
    QTest::newRow("a block of code is left as it is")
        << QStringLiteral("```\n//x// __y__\n```") << QStringLiteral("```\n//x// __y__\n```");
}

void ImportReadersTest::redNotebookMarkup()
{
    QFETCH(QString, markup);
    QFETCH(QString, markdown);

    // Only the text part of the result is compared.
    QCOMPARE(RedNotebookMarkup::toMarkdown(markup, QDir::tempPath()).text, markdown);
}

void ImportReadersTest::dayOneEntries_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<bool>("frequent");
    QTest::addColumn<QString>("weather");

    QTest::newRow("Shanghai evening, starred, weather")
        << QDate(2024, 3, 1) << QTime(23, 30)
        << QStringLiteral("# 西湖\n\n**晴**，走了 *很多* 路。\n\n![](dayone-moment://PHOTO1)\n\n"
                          "![](dayone-moment://LOST1)")
        << QStringList { QStringLiteral("旅行"), QStringLiteral("杭州") } << true
        << QStringLiteral("晴 18℃");
    QTest::newRow("past midnight in Shanghai, the day before in UTC")
        << QDate(2024, 3, 2) << QTime(0, 10) << QStringLiteral("过了午夜。") << QStringList()
        << false << QString();
    QTest::newRow("New York, the night the clocks went forward")
        << QDate(2024, 3, 9) << QTime(23, 30) << QStringLiteral("纽约的晚上。")
        << QStringList { QStringLiteral("旅行") } << false << QString();
}

void ImportReadersTest::dayOneEntries()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, body);
    QFETCH(QStringList, categories);
    QFETCH(bool, frequent);
    QFETCH(QString, weather);

    const ImportBatch batch = DayOneImport::read(fixture(QStringLiteral("dayone/export.zip")));
    // Matches on the time as well as the date, so each row picks out its own entry.
    const ImportedEntry *entry = entryOn(batch, date, time);
    QVERIFY(entry);
    QCOMPARE(entry->body, body);
    QCOMPARE(entry->categories, categories);
    QCOMPARE(entry->frequent, frequent);
    QCOMPARE(entry->weather, weather);
    QCOMPARE(entry->format, ImportedEntry::Text::Markdown);
}

// The same journal read from the exported zip and from an unzipped copy of it; packed says whether
// the reader must have unpacked the zip into a folder of its own.
void ImportReadersTest::dayOnePhotos_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("packed");

    QTest::newRow("the export's zip") << QStringLiteral("dayone/export.zip") << true;
    QTest::newRow("its journal, unzipped")
        << QStringLiteral("dayone/journal/Journal.json") << false;
}

// batch.unpacked is set only when a zip was unpacked, and the photo path must lie under its
// path(), or under the fixture's journal folder when the JSON is read directly. The LOST1
// reference in the body gets no pictures entry, and the only skipped item is entry A4 of
// Journal.json.
void ImportReadersTest::dayOnePhotos()
{
    QFETCH(QString, path);
    QFETCH(bool, packed);

    const ImportBatch batch = DayOneImport::read(fixture(path));
    const ImportedEntry *entry = entryOn(batch, QDate(2024, 3, 1));
    QVERIFY(entry);
    QCOMPARE(bool(batch.unpacked), packed);
    QCOMPARE(origins(batch.skipped), QStringList { QStringLiteral("Journal.json: A4") });
    QCOMPARE(entry->pictures.keys(), QStringList { QStringLiteral("dayone-moment://PHOTO1") });
    const QString photo = entry->pictures.value(QStringLiteral("dayone-moment://PHOTO1"));
    QVERIFY(photo.startsWith(
        packed ? batch.unpacked->path() : fixture(QStringLiteral("dayone/journal"))));
    // \x89PNG begins the PNG file signature, so the path must lead to the real picture bytes and
    // not just to some file.
    QVERIFY(contents(photo).startsWith("\x89PNG"));
}

// Rows are the two notes in the Joplin export. bodyEnd is compared only against the end of the
// body, and the category list is compared in order.
void ImportReadersTest::joplinNotes_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("bodyEnd");
    QTest::addColumn<QStringList>("categories");

    QTest::newRow("nested notebook, tags, evening")
        << QStringLiteral("西湖") << QDate(2024, 3, 1) << QTime(23, 30)
        << QStringLiteral("**晴**，走了 *很多* 路。\n\n- 断桥\n- 苏堤\n")
        << QStringList { QStringLiteral("杭州"), QStringLiteral("旅行"), QStringLiteral("春天"),
               QStringLiteral("风景") };
    QTest::newRow("past midnight, the day before in UTC")
        << QStringLiteral("午夜") << QDate(2024, 3, 2) << QTime(0, 10)
        << QStringLiteral("过了午夜。") << QStringList { QStringLiteral("生活") };
}

void ImportReadersTest::joplinNotes()
{
    QFETCH(QString, title);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, bodyEnd);
    QFETCH(QStringList, categories);

    const ImportBatch batch = JoplinImport::read(fixture(QStringLiteral("joplin/export.jex")));
    // The export holds exactly these two notes and nothing is skipped, so each row also checks the
    // batch as a whole.
    QCOMPARE(batch.entries.size(), 2);
    QCOMPARE(origins(batch.skipped), QStringList());
    const ImportedEntry *entry = entryOn(batch, date, time);
    QVERIFY(entry);
    QCOMPARE(entry->title, title);
    QVERIFY2(entry->body.endsWith(bodyEnd), qPrintable(entry->body));
    // The title must come out in its own field and must not also open the body.
    QVERIFY(!entry->body.startsWith(title));
    QCOMPARE(entry->categories, categories);
    QCOMPARE(entry->format, ImportedEntry::Text::Markdown);
}

void ImportReadersTest::joplinResources_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("kept");

    QTest::newRow("as exported") << QStringLiteral("export.jex") << true;
    QTest::newRow("resources left behind") << QStringLiteral("missing-resource.jex") << false;
}

void ImportReadersTest::joplinResources()
{
    QFETCH(QString, file);
    QFETCH(bool, kept);

    const ImportBatch batch = JoplinImport::read(fixture(QStringLiteral("joplin/") + file));
    const ImportedEntry *entry = entryOn(batch, QDate(2024, 3, 1));
    QVERIFY(entry);
    // Finds the Joplin resource reference ![lake.png](:/ followed by 32 hex digits) in the body
    // and captures the :/id part, which is the key that pictures must use.
    const QRegularExpression reference(QStringLiteral(R"(!\[lake\.png\]\((:/[0-9a-f]{32})\))"));
    const QString name = reference.match(entry->body).captured(1);
    QVERIFY(!name.isEmpty());
    // When the export lacks the resource file, the reference stays in the body but pictures stays
    // empty.
    QCOMPARE(entry->pictures.contains(name), kept);
    QCOMPARE(entry->pictures.size(), kept ? 1 : 0);
    if (kept)
        QVERIFY(contents(entry->pictures.value(name)).startsWith("\x89PNG"));
}

// Each row is a damaged or foreign file, the number of entries that must still come out of it, and
// a phrase that some skipped problem's reason must contain; source is an index into sources.
void ImportReadersTest::badExportsAreToldAndTheRestComes_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("reason");

    // These are indexes into sources, which lists RedNotebook, Day One and Joplin in that order.
    const int dayOne = 1;
    const int joplin = 2;
    QTest::newRow("Day One, an entry without a date")
        << dayOne << QStringLiteral("dayone/export.zip") << 3 << QStringLiteral("没有可用的日期");
    QTest::newRow("Day One, cut short")
        << dayOne << QStringLiteral("dayone/truncated.zip") << 3 << QStringLiteral("损坏");
    QTest::newRow("Day One, a newer version")
        << dayOne << QStringLiteral("dayone/newer-version.zip") << 0 << QStringLiteral("版本 2.0");
    QTest::newRow("Day One, not UTF-8")
        << dayOne << QStringLiteral("dayone/not-utf8.zip") << 0 << QStringLiteral("UTF-8");
    QTest::newRow("Day One, names that climb out of the folder")
        << dayOne << QStringLiteral("dayone/escaping.zip") << 3 << QStringLiteral("压缩包以外");
    // A file that is not a zip is read as the journal itself, so its failure is told in terms of
    // JSON.
    QTest::newRow("Day One, not a zip")
        << dayOne << QStringLiteral("dayone/make-fixtures.py") << 0 << QStringLiteral("JSON");
    QTest::newRow("Joplin, cut short")
        << joplin << QStringLiteral("joplin/truncated.jex") << 1 << QStringLiteral("损坏");
    QTest::newRow("Joplin, a note not in UTF-8")
        << joplin << QStringLiteral("joplin/not-utf8.jex") << 1 << QStringLiteral("UTF-8");
    QTest::newRow("Joplin, an encrypted note")
        << joplin << QStringLiteral("joplin/encrypted.jex") << 1 << QStringLiteral("已加密");
    QTest::newRow("Joplin, not an archive") << joplin << QStringLiteral("joplin/make-fixtures.py")
                                            << 0 << QStringLiteral("无法作为压缩包打开");
}

// Rows with a count above zero show that one bad part costs only itself: the rest of the export
// still comes through, alongside the reported problem.
void ImportReadersTest::badExportsAreToldAndTheRestComes()
{
    QFETCH(int, source);
    QFETCH(QString, file);
    QFETCH(int, entries);
    QFETCH(QString, reason);

    const ImportBatch batch = sources[source].read(fixture(file), {});
    QCOMPARE(batch.entries.size(), entries);
    QVERIFY(std::any_of(batch.skipped.begin(), batch.skipped.end(),
        [&](const ImportProblem &problem) { return problem.reason.contains(reason); }));
}

void ImportReadersTest::archiveNamesStayInsideTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");

    QTest::newRow("plain") << QStringLiteral("photos/a.png") << QStringLiteral("photos/a.png");
    QTest::newRow("climbs out") << QStringLiteral("photos/../../a.png") << QString();
    QTest::newRow("climbs out, Windows") << QStringLiteral("..\\a.png") << QString();
    QTest::newRow("absolute") << QStringLiteral("/etc/a") << QString();
    QTest::newRow("a drive") << QStringLiteral("C:/a") << QString();
    QTest::newRow("climbs back in") << QStringLiteral("a/../b.png") << QStringLiteral("b.png");
}

void ImportReadersTest::archiveNamesStayInsideTheFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);

    QCOMPARE(ArchiveUnpacker::safeRelativePath(name), safe);
}

// One row for each entry of sources, named after it, so a reader added to that table is tested
// here as well.
void ImportReadersTest::progressToTheEndAndCancel_data()
{
    QTest::addColumn<int>("source");
    for (int i = 0; i < int(std::size(sources)); ++i)
        QTest::newRow(sources[i].name) << i;
}

// Reported progress must never go down, and the last report must have done equal to total, with
// total above zero. A second read with the cancel flag already true must give no entries.
// ImportProgress only points to the flag, so the flag must outlive the read.
void ImportReadersTest::progressToTheEndAndCancel()
{
    QFETCH(int, source);
    const QString path = fixture(QString::fromUtf8(sources[source].fixture));

    qint64 lastDone = -1;
    qint64 lastTotal = -1;
    ImportProgress progress;
    progress.report = [&](qint64 done, qint64 total) {
        QVERIFY(done >= lastDone);
        lastDone = done;
        lastTotal = total;
    };
    QVERIFY(!sources[source].read(path, progress).entries.isEmpty());
    QVERIFY(lastTotal > 0);
    QCOMPARE(lastDone, lastTotal);

    const std::atomic<bool> cancelled { true };
    progress.cancelled = &cancelled;
    QVERIFY(sources[source].read(path, progress).entries.isEmpty());
}

// Each path must be claimed by one reader at most. The Day One reader takes both its zip and a
// bare Journal.json, and no reader claims a folder of Day One files or a script.
void ImportReadersTest::recognisesItsOwnSourceOnly_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("redNotebook");
    QTest::addColumn<bool>("dayOne");
    QTest::addColumn<bool>("joplin");

    QTest::newRow("RedNotebook folder")
        << QStringLiteral("rednotebook/data") << true << false << false;
    QTest::newRow("Day One zip") << QStringLiteral("dayone/export.zip") << false << true << false;
    QTest::newRow("Joplin export") << QStringLiteral("joplin/export.jex") << false << false << true;
    QTest::newRow("Day One journal taken out of its zip")
        << QStringLiteral("dayone/journal/Journal.json") << false << true << false;
    QTest::newRow("another folder") << QStringLiteral("dayone") << false << false << false;
    QTest::newRow("a script") << QStringLiteral("joplin/make-fixtures.py") << false << false
                              << false;
}

void ImportReadersTest::recognisesItsOwnSourceOnly()
{
    QFETCH(QString, path);
    QFETCH(bool, redNotebook);
    QFETCH(bool, dayOne);
    QFETCH(bool, joplin);

    QCOMPARE(RedNotebookImport::recognises(fixture(path)), redNotebook);
    QCOMPARE(DayOneImport::recognises(fixture(path)), dayOne);
    QCOMPARE(JoplinImport::recognises(fixture(path)), joplin);
}

QTEST_GUILESS_MAIN(ImportReadersTest)
#include "tst_ImportReaders.moc"
