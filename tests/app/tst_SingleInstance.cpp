#include "app/ProgramWindows.h"
#include "app/SingleInstance.h"
#include "support/TempAppFolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

// One program per user folder: started again, the program shows the running one and ends; a
// lock left by a killed program does not keep the next start out; and only the program that holds
// the folder clears away what unfinished work left there.
namespace {

// A child of this test claims the folder, reports how it went and, when told to, holds on.
const QString claimSwitch = u"--claim"_s;

int claimAsChild(const QString &folder, bool holdOn)
{
    SingleInstance instance(folder);
    const SingleInstance::Claim claim = instance.claim();
    std::printf("%d\n", int(claim));
    std::fflush(stdout);
    return holdOn ? QCoreApplication::exec() : int(claim);
}

QString userFolder(const TempAppFolder &folder)
{
    return folder.paths().userFolder();
}

// The file mode mask a running process creates its files with, as the kernel reports it.
QString umaskOf(qint64 process)
{
    QFile status(u"/proc/%1/status"_s.arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("Umask:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    }
    return QString();
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondStartShowsFirst();
    void killedHoldersLockIsTakenOver();
    void silentHolderIsReported();
    void folderWithoutLockStillStarts();
    void showBringsWorkingWindowToFront_data();
    void showBringsWorkingWindowToFront();
    void programStartsOnceAndClearsLeftovers();

private:
    // Starts a child that claims folder first and holds on to it.
    static void startHolder(QProcess &holder, const QString &folder);
    // Starts a child on the folder that running claimed, which must show running and end.
    static void startAgain(SingleInstance &running, const QString &folder);
};

void TestSingleInstance::startHolder(QProcess &holder, const QString &folder)
{
    holder.start(QCoreApplication::applicationFilePath(), { claimSwitch, folder, u"hold"_s });
    QVERIFY(holder.waitForReadyRead(20'000));
    QCOMPARE(holder.readLine().trimmed().toInt(), int(SingleInstance::Claim::First));
}

void TestSingleInstance::startAgain(SingleInstance &running, const QString &folder)
{
    QSignalSpy shown(&running, &SingleInstance::showRequested);
    QProcess second;
    second.start(QCoreApplication::applicationFilePath(), { claimSwitch, folder });
    // This process answers from its event loop, which the wait keeps turning.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20'000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), int(SingleInstance::Claim::Shown));
    QCOMPARE(shown.count(), 1);
}

void TestSingleInstance::secondStartShowsFirst()
{
    TempAppFolder folder;
    SingleInstance first(userFolder(folder));
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    startAgain(first, userFolder(folder));
}

void TestSingleInstance::killedHoldersLockIsTakenOver()
{
    TempAppFolder folder;
    QProcess holder;
    startHolder(holder, userFolder(folder));
    if (QTest::currentTestFailed())
        return;
    holder.kill();
    QVERIFY(holder.waitForFinished());
    QVERIFY(QFile::exists(QDir(userFolder(folder)).filePath(u"vellumine.lock"_s)));

    SingleInstance next(userFolder(folder));
    QCOMPARE(next.claim(), SingleInstance::Claim::First);
    // The killed holder's socket went with it: a later start reaches this one.
    startAgain(next, userFolder(folder));
}

// A program that holds the folder but never answers, as a hung one, keeps a later start out with
// a message rather than two programs on one diary.
void TestSingleInstance::silentHolderIsReported()
{
    TempAppFolder folder;
    QProcess holder;
    startHolder(holder, userFolder(folder));
    if (QTest::currentTestFailed())
        return;
    ::kill(pid_t(holder.processId()), SIGSTOP);
    const SingleInstance::Claim claim = SingleInstance(userFolder(folder)).claim();
    holder.kill();
    QVERIFY(holder.waitForFinished());
    QCOMPARE(claim, SingleInstance::Claim::Unanswered);
}

void TestSingleInstance::folderWithoutLockStillStarts()
{
    TempAppFolder folder;
    QCOMPARE(SingleInstance(folder.paths().folder() + u"/不存在"_s).claim(),
        SingleInstance::Claim::Unguarded);
}

void TestSingleInstance::showBringsWorkingWindowToFront_data()
{
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<QString>("front");
    QTest::newRow("the cover alone") << QStringList { u"cover"_s } << u"cover"_s;
    QTest::newRow("the reader over the cover")
        << QStringList { u"cover"_s, u"reader"_s } << u"reader"_s;
    QTest::newRow("the writer") << QStringList { u"writer"_s } << u"writer"_s;
    QTest::newRow("a dialog waiting over the reader")
        << QStringList { u"reader"_s, u"dialog"_s } << u"dialog"_s;
    QTest::newRow("only a designer") << QStringList { u"designer"_s } << u"designer"_s;
}

void TestSingleInstance::showBringsWorkingWindowToFront()
{
    QFETCH(QStringList, open);
    QFETCH(QString, front);
    ProgramWindows windows;
    const QHash<QString, QPointer<QWidget> *> slotOf = { { u"cover"_s, &windows.cover },
        { u"reader"_s, &windows.reader }, { u"writer"_s, &windows.writer },
        { u"dialog"_s, &windows.login }, { u"designer"_s, &windows.coverDesigner } };
    std::vector<std::unique_ptr<QWidget>> books;
    for (const QString &name : open) {
        if (name == u"dialog"_s) {
            // Modal over the book, as the program opens its dialogs.
            auto *dialog = new QDialog(books.back().get());
            *slotOf[name] = dialog;
            dialog->open();
        } else {
            books.push_back(std::make_unique<QWidget>());
            *slotOf[name] = books.back().get();
            books.back()->showMinimized();
        }
    }
    bringToFront(windows);
    QWidget *window = *slotOf[front];
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QVERIFY(!window->isMinimized());
    // A dialog comes with the book it waits over.
    if (QWidget *owner = window->parentWidget())
        QVERIFY(!owner->isMinimized());
}

// The real program: started twice on one folder, the second ends at once; killed, its lock does
// not keep the next start out; and the leftovers of unfinished work go only at the start of a
// program that holds the folder, never from under a running one. Whatever mask it was started
// with, it creates its files for its user alone.
void TestSingleInstance::programStartsOnceAndClearsLeftovers()
{
    TempAppFolder folder;
    const QString program = folder.paths().folder() + u"/vellumine"_s;
    QVERIFY(QFile::copy(QStringLiteral(VELLUMINE_PROGRAM), program));
    const QDir user(userFolder(folder));
    const QStringList leftovers
        = { u"uuser.dbf"_s, u"user.dbf.restoring"_s, u"user.dbf.compacting-AbCdEf-journal"_s };
    for (const QString &name : leftovers)
        folder.writeFile(user.filePath(name), "left by a killed program");
    const auto exists = [&user](const QString &name) { return QFile::exists(user.filePath(name)); };

    QProcess first;
    first.setChildProcessModifier([] { ::umask(S_IWGRP | S_IWOTH); });
    first.start(program, {});
    QTRY_VERIFY_WITH_TIMEOUT(std::none_of(leftovers.cbegin(), leftovers.cend(), exists), 30'000);
    QCOMPARE(umaskOf(first.processId()), u"0077"_s);
    // The running program's work in progress, as a compaction's copy.
    const QString working = u"user.dbf.compacting-XyZabc"_s;
    folder.writeFile(user.filePath(working), "being written");

    QProcess second;
    second.start(program, {});
    QVERIFY(second.waitForFinished(30'000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    QVERIFY(exists(working));

    first.kill();
    QVERIFY(first.waitForFinished());
    QProcess third;
    third.start(program, {});
    // Only a program that took the folder over clears what the killed one left.
    QTRY_VERIFY_WITH_TIMEOUT(!exists(working), 30'000);
    QCOMPARE(third.state(), QProcess::Running);
    third.kill();
    QVERIFY(third.waitForFinished());
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 3 && arguments[1] == claimSwitch)
        return claimAsChild(arguments[2], arguments.size() == 4);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SingleInstance.moc"
