/*
 * Tests the diary import and export commands by driving them through the menu host with a scripted
 * prompter. Each import case writes source files into the program's folder, then queues the
 * prompter's answers in the order the command asks for them: a source choice, a folder, then yes
 * to the summary. It then triggers the command and checks the prompts, the closing report, the
 * stored keys and the categories. Program seeds one entry, so an import meets an existing date and
 * time and an export has something to write. The cancel case holds the import mid-way on a named
 * pipe.
 */
#include "app/AutoBackup.h"
#include "app/MenuHost.h"
#include "support/TestPictures.h"
#include "support/TestProgram.h"
#include "transfer/ImportSources.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A test program with a menu host and one stored entry, which is not in the 常用 list.
class Program : public TestProgram
{
public:
    Program()
        : host(new MenuHost(context))
    {
        // The seeded key carries the same date and time as the .md file in the first case, so that
        // import meets a collision.
        context.store().insertEntry({ "{\\rtf1 a}", u"2026年12月12日"_s, u"10:00:00"_s, u"晴"_s,
            u"一"_s, u"20261212100000"_s, QString(), u"0"_s });
    }

    // With an empty name this yields the folder followed by a slash, which exportAll passes as the
    // export target.
    QString outside(const QString &name) const { return folder.paths().folder() + u'/' + name; }
    void write(const QString &name, const QByteArray &bytes) const
    {
        // Subfolders such as days do not exist yet, so they are made before the file is written.
        QDir().mkpath(QFileInfo(outside(name)).path());
        folder.writeFile(outside(name), bytes);
    }
    // Stored keys in ascending order, which makes comparisons independent of insertion order.
    QStringList keys()
    {
        const auto lines = context.store().listEntries(EntryList::all(SortOrder::Ascending));
        QStringList found;
        for (const EntrySummary &line : *lines)
            found.append(line.key);
        return found;
    }
    // The wait dialog is looked up by object name under the host's owner; a null result means it
    // has closed or never opened.
    QDialog *waitDialog() { return host->owner().findChild<QDialog *>(u"WaitDialog"_s); }

    MenuHost *host;
};

} // namespace

class TestDiaryTransfer : public QObject
{
    Q_OBJECT

private slots:
    void importShowsWhatComesAndReports();
    void cancelLeavesDiary();
    void importIsBackedUp();
    void unknownSource();
    void exportAll();
};

void TestDiaryTransfer::importShowsWhatComesAndReports()
{
    Program program;
    program.write(
        u"days/2026-12-12_100000 同一刻.md"_s, "---\ncategory: 旅行\n---\n同时 ![](gone.png)\n");
    program.write(u"days/2025-01-02.txt"_s, "新年");
    program.write(u"days/2025-01-03.txt"_s, "\xff\xfe\xff\x80");
    program.prompter.queueChoice(0);
    program.prompter.queueFolder(program.outside(u"days"_s));
    program.prompter.queueAnswer(true);
    // Import runs after trigger returns, so the case waits for its single report message instead
    // of checking at once.
    program.host->trigger(u"menu1154"_s);
    QTRY_COMPARE(program.prompter.messages().size(), 1);

    const QList<ScriptedPrompter::Prompt> prompts = program.prompter.prompts();
    // There are three prompts in this order: the source choice, the folder, and the summary
    // question whose title is checked next.
    QCOMPARE(prompts.size(), 3);
    // The summary counts two importable entries, one collision with the seeded entry, one new
    // category from the front matter, and one unreadable item, the third file's bytes.
    QCOMPARE(prompts[2].title,
        u"找到 2 篇日记，日期从 2025年01月02日 到 2026年12月12日。\n"
        u"其中 1 篇与日记本里的日记日期时间相同：两篇都保留，导入的一篇顺延到其后第一个空着的秒。\n"
        u"将新建分类：旅行。\n另有 1 项无法导入，导入后列出原因。"_s);
    // A file with a missing picture is still imported and only listed in the report, while the
    // undecodable file is not imported at all.
    QCOMPARE(program.prompter.messages()[0],
        u"导入了 2 篇日记。\n以下内容没有导入，或没有全部导入：\n"
        u"2025-01-03.txt：文字既不是 UTF-8 也不是 GBK 编码\n"
        u"2026-12-12_100000 同一刻.md：图片“gone.png”没有导入：找不到这张图片"_s);
    // The .txt file has no time and gets 000000. The colliding import moves one second past the
    // seeded key, from 100000 to 100001.
    QCOMPARE(program.keys(),
        QStringList({ u"20250102000000"_s, u"20261212100000"_s, u"20261212100001"_s }));
    // The category is attached to the shifted entry, not to the seeded one.
    QCOMPARE(program.context.store().findEntry(u"20261212100001"_s)->value().category, u"旅行"_s);
    QVERIFY(program.context.store().readCategories()->contains(u"旅行"_s));
}

void TestDiaryTransfer::cancelLeavesDiary()
{
    Program program;
    const QStringList categories = *program.context.store().readCategories();
    program.write(u"days/2025-01-01.md"_s, "---\ncategory: 新\n---\n一\n");
    program.write(u"days/2025-01-02.md"_s, "二 ![](slow.png)");
    // The picture is a pipe: the import waits at it until the test has pressed 取消.
    const QString pipe = program.outside(u"days/slow.png"_s);
    // mkfifo returns 0 on success; mode 0600 lets the import open it for reading.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    program.prompter.queueChoice(0);
    program.prompter.queueFolder(program.outside(u"days"_s));
    program.prompter.queueAnswer(true);
    program.host->trigger(u"menu1154"_s);

    // Open for writing only once the import is waiting at it for reading.
    int writer = -1;
    // A non-blocking write-only open of a FIFO fails until a reader has it open. A valid
    // descriptor therefore shows the import is blocked at the picture.
    const auto waitedAt = [&] {
        if (writer < 0)
            writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        return writer >= 0;
    };
    QTRY_VERIFY(waitedAt());
    auto *cancel = program.waitDialog()->findChild<QPushButton *>(u"CancelButton"_s);
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), u"取消"_s);
    // Cancel is pressed before the picture bytes arrive, so the import sees the cancel as soon as
    // its blocked read returns.
    cancel->click();
    const QByteArray png = TestPictures::encoded("PNG");
    QCOMPARE(::write(writer, png.constData(), png.size()), png.size());
    ::close(writer);
    QTRY_VERIFY(!program.waitDialog());

    // Nothing is kept: only the seeded key remains, category 新 is not added, and no report is
    // shown.
    QCOMPARE(program.keys(), QStringList { u"20261212100000"_s });
    QCOMPARE(*program.context.store().readCategories(), categories);
    QCOMPARE(program.prompter.messages(), QStringList());
}

// A diary brought in is as much worth keeping as a day's writing: the import starts the day's
// automatic backup as a save does.
void TestDiaryTransfer::importIsBackedUp()
{
    Program program;
    program.context.autoBackup().setEnabled(true);
    // The diary is opened with the built-in key before the import, so automatic backup has an open
    // diary to copy.
    program.context.openDiary(DatabaseKey::builtIn());
    program.write(u"days/2025-01-02.txt"_s, "新年");
    program.prompter.queueChoice(0);
    program.prompter.queueFolder(program.outside(u"days"_s));
    program.prompter.queueAnswer(true);
    program.host->trigger(u"menu1154"_s);
    // Backup can take a while, hence the 60-second timeout.
    QTRY_COMPARE_WITH_TIMEOUT(program.context.autoBackup().store().list().size(), 1, 60'000);
    // Two entries means the seeded one plus the imported one.
    QCOMPARE(program.context.autoBackup().store().list().first().entries, 2);
}

void TestDiaryTransfer::unknownSource()
{
    Program program;
    program.write(u"empty/notes.md"_s, "x");
    program.prompter.queueChoice(0);
    program.prompter.queueFolder(program.outside(u"empty"_s));
    program.host->trigger(u"menu1154"_s);
    // The refusal comes straight away, before any summary question, so no answer is queued and no
    // waiting is needed.
    QCOMPARE(program.prompter.messages().size(), 1);
    const QString told = program.prompter.messages()[0];
    QVERIFY(told.startsWith(
        u"“%1”里没有能导入的日记。\n能导入的有："_s.arg(program.outside(u"empty"_s))));
    // Every source the import knows is named.
    for (const ImportSource &source : ImportSources::all())
        QVERIFY(told.contains(QString::fromUtf16(source.name)));
    // No wait dialog appears when there is nothing to import.
    QVERIFY(!program.waitDialog());
}

void TestDiaryTransfer::exportAll()
{
    Program program;
    program.prompter.queueFolder(program.outside(QString()));
    program.host->trigger(u"menu1155"_s);
    // The export makes a new subfolder, named with a date and time, under the chosen folder.
    const QString folder = program.outside(u"Vellumine日记 2026-12-12 100000"_s);
    QTRY_COMPARE(program.prompter.messages(),
        QStringList { u"导出了 1 篇日记，在文件夹“%1”里。"_s.arg(folder) });
    // Each entry becomes one .md file, and the subfolder also holds index.json.
    QCOMPARE(QDir(folder).entryList(QDir::Files),
        QStringList({ u"2026-12-12_100000.md"_s, u"index.json"_s }));
}

QTEST_MAIN(TestDiaryTransfer)
#include "tst_DiaryTransfer.moc"
