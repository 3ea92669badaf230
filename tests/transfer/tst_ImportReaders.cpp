#include "transfer/RedNotebookImport.h"
#include "transfer/RedNotebookMarkup.h"

#include <QtTest>

#include <ctime>

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(VELLUMINE_SOURCE_DIR "/tests/data/import/") + name;
}

const ImportedEntry *entryOn(const ImportBatch &batch, const QDate &date, const QTime &time = {})
{
    for (const ImportedEntry &entry : batch.entries) {
        if (entry.date == date && (!time.isValid() || entry.time == time))
            return &entry;
    }
    return nullptr;
}

QStringList origins(const QList<ImportProblem> &problems)
{
    QStringList list;
    for (const ImportProblem &problem : problems)
        list.append(problem.origin);
    return list;
}

using Reader = ImportBatch (*)(const QString &, const ImportProgress &);

struct Source
{
    const char *name;
    Reader read;
    const char *fixture;
};

const Source sources[] = {
    { "RedNotebook", RedNotebookImport::read, "rednotebook/data" },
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

    void progressToTheEndAndCancel_data();
    void progressToTheEndAndCancel();
    void recognisesItsOwnSourceOnly_data();
    void recognisesItsOwnSourceOnly();
};

void ImportReadersTest::initTestCase()
{
    // Sources that keep UTC give the time where this computer is: a fixed zone for every run.
    qputenv("TZ", "Asia/Shanghai");
    tzset();
}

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
    QTest::newRow("line break, last day of the month")
        << QDate(2024, 3, 31) << QStringLiteral("月底。\\\n换行之后。") << QStringList();
    QTest::newRow("leap day") << QDate(2024, 2, 29) << QStringLiteral("闰日。") << QStringList();
    QTest::newRow("a category and nothing else") << QDate(2024, 2,
        10) << QStringLiteral("- 读书: 红楼梦") << QStringList { QStringLiteral("读书") };
}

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
    QTest::newRow("third-level and numbered titles")
        << QStringLiteral("=== 三级 ===\n+ 编号 +") << QStringLiteral("### 三级\n# 编号");
    QTest::newRow("separator and quote") << QStringLiteral("--------------------\n\t引用 //这里//")
                                         << QStringLiteral("---\n> 引用 *这里*");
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

    QCOMPARE(RedNotebookMarkup::toMarkdown(markup, QDir::tempPath()).text, markdown);
}

void ImportReadersTest::progressToTheEndAndCancel_data()
{
    QTest::addColumn<int>("source");
    for (int i = 0; i < int(std::size(sources)); ++i)
        QTest::newRow(sources[i].name) << i;
}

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

void ImportReadersTest::recognisesItsOwnSourceOnly_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("redNotebook");

    QTest::newRow("RedNotebook folder") << QStringLiteral("rednotebook/data") << true;
    QTest::newRow("another folder") << QStringLiteral("rednotebook") << false;
}

void ImportReadersTest::recognisesItsOwnSourceOnly()
{
    QFETCH(QString, path);
    QFETCH(bool, redNotebook);

    QCOMPARE(RedNotebookImport::recognises(fixture(path)), redNotebook);
}

QTEST_GUILESS_MAIN(ImportReadersTest)
#include "tst_ImportReaders.moc"
