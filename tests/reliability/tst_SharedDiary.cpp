#include "storage/DatabaseKey.h"
#include "storage/DiaryMaintenance.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "support/CheckedDiary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <latch>
#include <random>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Two processes on one diary, as when the program is started twice or a second copy reaches the
// user folder: a child runs the data tools in a loop while this process saves entries. Whatever
// the interleaving, the diary stays whole, holds every entry whose save returned, and a save that
// had to give way says why in words.
namespace {

const QString childSwitch = u"--maintain"_s;
const QString lockedText = u"日记本正被另一个程序使用，请稍后再试。"_s;
constexpr qint64 maintenanceMs = 4000;
constexpr qint64 longestMs = 30000;

QString keyOf(int number)
{
    return QDate(2000, 1, 1).addDays(number).toString(u"yyyyMMdd"_s) + u"080000"_s;
}

// Bodies of a few hundred bytes to 12 KB, so that some saves rewrite chains of overflow pages.
QByteArray bodyOf(int number)
{
    const int length = 200 + int(quint32(number) * 2654435761u % 12000u);
    return "{\\rtf1 " + QByteArray::number(number) + ' '
        + QByteArray(length, char('a' + number % 26)) + '}';
}

EntryRecord entryOf(int number)
{
    return { bodyOf(number), u"2000年01月01日"_s, u"08:00:00"_s, u"晴"_s, QString::number(number),
        keyOf(number), QString(), u"0"_s };
}

void report(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    if (::write(STDOUT_FILENO, text.constData(), size_t(text.size())) != text.size())
        std::exit(3);
}

// The data tools, over and over until the time is up, with pauses that let saves in between; a
// round that failed for another reason than the diary being in use is reported with its reason,
// and at the end the number of rounds done.
int maintain(const QString &work, const QString &file)
{
    const DiaryMaintenance maintenance(file, DatabaseKey::builtIn());
    const QString backup = QFileInfo(file).dir().filePath(u"../copy.mybak"_s);
    report("ready");
    QElapsedTimer elapsed;
    elapsed.start();
    std::mt19937 random(20261213);
    int rounds = 0;
    // Until the time is up and at least one round is done, which on a slow build (the sanitizers)
    // may take longer than the time, up to a limit.
    while (elapsed.elapsed() < maintenanceMs || (rounds == 0 && elapsed.elapsed() < longestMs)) {
        QThread::usleep(random() % 20'000);
        StoreStatus done
            = work == u"compact"_s ? maintenance.compact() : maintenance.backup(backup);
        if (done && work == u"restore"_s)
            done = maintenance.restore(backup, DatabaseKey::builtIn());
        if (done)
            ++rounds;
        else if (done.error().kind != StoreError::Kind::Locked)
            report("refused " + done.error().text().toUtf8());
    }
    report(QByteArray::number(rounds));
    return 0;
}

} // namespace

class SharedDiary : public QObject
{
    Q_OBJECT

private slots:
    void savesBesideDataTools_data();
    void savesBesideDataTools();
    void operationWaitsOutReplacement_data();
    void operationWaitsOutReplacement();
    void twoStartsMakeOneDiary();

private:
    // The numbers of the entries in the diary, after checking that the file is whole.
    static QSet<int> checkedEntries(const QString &file);
};

QSet<int> SharedDiary::checkedEntries(const QString &file)
{
    QSet<int> numbers;
    const std::unique_ptr<Sqlite::Connection> connection = openCheckedDiary(file);
    if (!connection)
        return numbers;
    Sqlite::Statement select(*connection, "SELECT rs7, rs1, rs8 FROM book1");
    while (select.step() == Sqlite::Statement::Step::Row) {
        const int number = select.text(0).toInt();
        if (select.bytes(1) != bodyOf(number) || select.text(2) != keyOf(number)) {
            QTest::qFail(qPrintable(u"entry %1 differs"_s.arg(number)), __FILE__, __LINE__);
            return numbers;
        }
        numbers.insert(number);
    }
    return numbers;
}

void SharedDiary::savesBesideDataTools_data()
{
    QTest::addColumn<QString>("work");
    // A restore brings back the diary as it was backed up, so only the saves after the last one
    // must be there.
    QTest::addColumn<bool>("keepsEverySave");
    QTest::newRow("compaction") << u"compact"_s << true;
    QTest::newRow("backup and restore") << u"restore"_s << false;
}

void SharedDiary::savesBesideDataTools()
{
    QFETCH(QString, work);
    QFETCH(bool, keepsEverySave);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkpath(u"user"_s));
    const QString file = folder.filePath(u"user/user.dbf"_s);
    DiaryStore store(file, DatabaseKey::builtIn());
    // Free pages for the compaction to drop, so that it has something to write.
    for (int number = 0; number < 40; ++number)
        QVERIFY(store.insertEntry(entryOf(number)).ok());
    for (int number = 0; number < 40; number += 2)
        QVERIFY(*store.deleteEntry(keyOf(number)));

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), { childSwitch, work, file });
    QVERIFY(child.waitForReadyRead(10'000));
    QCOMPARE(child.readLine(), QByteArray("ready\n"));
    QSet<int> saved;
    int lastBeforeEnd = 39;
    QStringList refusals;
    int next = 40;
    std::mt19937 random(20261212);
    // Saving goes on a while after the data tools end, which the last saves must outlast.
    for (int after = 0; after < 10; ++next) {
        // Pauses of a user's pace would leave the data tools mostly alone; these leave them
        // room to start now and then, saves that also fill the full-text index taking longer.
        QThread::usleep(random() % 8000);
        const bool running = child.state() != QProcess::NotRunning && !child.waitForFinished(0);
        const StoreStatus done = store.insertEntry(entryOf(next));
        if (done.ok())
            saved.insert(next);
        else if (done.error().kind != StoreError::Kind::Locked || done.error().cause != lockedText)
            refusals.append(done.error().text());
        if (running)
            lastBeforeEnd = next;
        else
            ++after;
    }
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    const int rounds = lines.value(lines.size() - 2).toInt();
    qInfo("%d rounds done, %d saves tried, %lld returned", rounds, next - 40,
        qlonglong(saved.size()));
    const QSet<int> present = checkedEntries(file);
    if (QTest::currentTestFailed())
        return;
    for (const int number : std::as_const(saved)) {
        if (keepsEverySave || number > lastBeforeEnd)
            QVERIFY2(present.contains(number), qPrintable(u"lost entry %1"_s.arg(number)));
    }
    for (const QByteArray &line : lines)
        QVERIFY2(!line.startsWith("refused "), line.constData());
    QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join(u'\n')));
    // Or else the two did not meet.
    QVERIFY(rounds > 0 && lastBeforeEnd > 40);
}

void SharedDiary::operationWaitsOutReplacement_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("a list") << false;
    QTest::newRow("a save") << true;
}

// An operation that waits for the lock while another process renames a new diary over the file
// goes on to the new one at once: a save to the old file would be lost, a list from it out of
// date, and waiting on for the old file's lock would only keep the user waiting.
void SharedDiary::operationWaitsOutReplacement()
{
    QFETCH(bool, save);
    QTemporaryDir folder;
    const QString file = folder.filePath(u"user.dbf"_s);
    const QString replacement = folder.filePath(u"replacement.dbf"_s);
    DiaryStore store(file, DatabaseKey::builtIn());
    QVERIFY(store.insertEntry(entryOf(1)).ok());
    QVERIFY(QFile::copy(file, replacement));
    QVERIFY(store.insertEntry(entryOf(2)).ok());

    // The old file stays locked well past the store's patience.
    std::latch locked(1);
    std::unique_ptr<QThread> other(QThread::create([&] {
        Sqlite::Connection holder;
        const bool held
            = holder.open(file, DatabaseKey::builtIn(), false) && holder.execute("BEGIN EXCLUSIVE");
        locked.count_down();
        if (held) {
            QThread::msleep(300);
            std::rename(
                QFile::encodeName(replacement).constData(), QFile::encodeName(file).constData());
            QThread::msleep(3000);
        }
    }));
    other->start();
    locked.wait();
    QElapsedTimer waited;
    waited.start();
    std::optional<StoreStatus> saved;
    std::optional<StoreResult<QList<EntrySummary>>> lines;
    if (save)
        saved = store.insertEntry(entryOf(3));
    else
        lines = store.listEntries(EntryList::all(SortOrder::Ascending));
    const qint64 took = waited.elapsed();
    QVERIFY(other->wait(10'000));

    QVERIFY2(took < 1000, qPrintable(u"%1 ms"_s.arg(took)));
    if (saved)
        QVERIFY2(saved->ok(), qPrintable(saved->error().text()));
    if (lines) {
        QVERIFY2(lines->ok(), qPrintable(lines->error().text()));
        QCOMPARE(lines->value().size(), 1);
        QCOMPARE(lines->value().first().key, keyOf(1));
    }
    const QSet<int> expected = save ? QSet<int> { 1, 3 } : QSet<int> { 1 };
    QCOMPARE(checkedEntries(file), expected);
}

// Two copies started together on a fresh folder both make the diary; neither may take the other's
// half-made file for the diary.
void SharedDiary::twoStartsMakeOneDiary()
{
    for (int round = 0; round < 50; ++round) {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(u"user"_s));
        const QString file = folder.filePath(u"user/user.dbf"_s);
        std::latch start(2);
        StoreResult<AccountRecord> accounts[2] = { StoreError {}, StoreError {} };
        const auto open = [&](int copy) {
            DiaryStore store(file, DatabaseKey::builtIn());
            start.arrive_and_wait();
            accounts[copy] = store.readAccount();
        };
        std::unique_ptr<QThread> other(QThread::create(open, 1));
        other->start();
        open(0);
        QVERIFY(other->wait(10'000));
        for (const StoreResult<AccountRecord> &account : accounts)
            QVERIFY2(account.ok(), qPrintable(account.error().text()));
        QCOMPARE(
            QDir(folder.filePath(u"user"_s)).entryList(QDir::Files), QStringList { u"user.dbf"_s });
    }
}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == childSwitch)
        return maintain(arguments[2], arguments[3]);
    SharedDiary test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SharedDiary.moc"
