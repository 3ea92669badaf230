#include "app/AppContext.h"
#include "app/WriterLauncher.h"
#include "format/Rtf.h"
#include "platform/Clock.h"
#include "platform/RichTextBox.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"
#include "support/FakeSecretStore.h"
#include "support/RecordingSoundPlayer.h"
#include "support/ScriptedPrompter.h"
#include "writer/WriterWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <ctime>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// A child process types into the writer steadily, never pausing long enough for the pause to be
// recorded, as someone does with an input method that commits a phrase every second or two, until
// it is killed without warning; the parent then reads the recovery record from the diary and
// checks it against what the child had on screen.
namespace {

const QString childSwitch = u"--type-until-killed"_s;
// Shorter than the program's, so that many kills fit in the test's time.
constexpr int pauseMs = 300;
constexpr int longestWaitMs = 600;
// What the record may lag behind the longest wait: the writing thread's share, a full synchronous
// commit, and a busy or instrumented machine.
constexpr qint64 slackMs = 600;

QString wordsUpTo(int count)
{
    QStringList words;
    for (int word = 1; word <= count; ++word)
        words.append(u"字%1"_s.arg(word));
    return words.join(u' ');
}

// Milliseconds of the system's monotonic clock, which the parent and the child share.
qint64 now()
{
    timespec time {};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
}

void report(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    // Unbuffered, so that what was reported before the kill is in the pipe.
    if (::write(STDOUT_FILENO, text.constData(), size_t(text.size())) != text.size())
        std::exit(3);
}

int typeUntilKilled(const QString &folder, quint32 seed)
{
    ScriptedPrompter prompter;
    SystemClock clock;
    RecordingSoundPlayer sound;
    FakeSecretStore secrets;
    AppContext context(AppPaths(folder), prompter, secrets, clock, sound);
    WriterWindow &writer = WriterLauncher::showWriter(context, WriterMode::New);
    writer.findChild<QTimer *>(u"RecoveryPause"_s)->setInterval(pauseMs);
    writer.findChild<QTimer *>(u"RecoveryLongestWait"_s)->setInterval(longestWaitMs);
    QRandomGenerator random(seed);
    int typed = 0;
    QTimer typing;
    typing.setSingleShot(true);
    QObject::connect(&typing, &QTimer::timeout, [&] {
        writer.body().moveCursor(QTextCursor::End);
        const QString separator = typed == 0 ? QString() : u" "_s;
        ++typed;
        writer.body().insertPlainText(separator + u"字%1"_s.arg(typed));
        report("typed " + QByteArray::number(typed) + ' ' + QByteArray::number(now()));
        // Quick keys and slower phrases, never a gap as long as the pause.
        typing.start(int(random.bounded(20, pauseMs - 50)));
    });
    typing.start(0);
    report("ready");
    return QApplication::exec();
}

struct Typed
{
    int words;
    qint64 at;
};

} // namespace

class KilledWriter : public QObject
{
    Q_OBJECT

private slots:
    void recordKeepsWhatWasOnScreen();
};

void KilledWriter::recordKeepsWhatWasOnScreen()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkpath(u"user"_s));
    const QString file = folder.filePath(u"user/user.dbf"_s);
    QRandomGenerator random(20261213);
    QElapsedTimer elapsed;
    elapsed.start();
    int kills = 0;
    int checked = 0;
    qint64 oldest = 0;
    for (; kills < 30 && elapsed.elapsed() < 60'000; ++kills) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
            { childSwitch, folder.path(), QString::number(random.generate()) });
        QVERIFY(child.waitForReadyRead(20'000));
        QCOMPARE(child.readLine(), QByteArray("ready\n"));
        QThread::msleep(random.bounded(300, 3000));
        child.kill();
        const qint64 killedAt = now();
        QVERIFY(child.waitForFinished(10'000));

        QList<Typed> typed { { 0, 0 } };
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 3 && fields[0] == "typed")
                typed.append({ fields[1].toInt(), fields[2].toLongLong() });
        }
        // Every state typed at least the longest wait before the kill is in the record, although
        // the typing never paused.
        int due = 0;
        for (const Typed &state : typed) {
            if (state.at + longestWaitMs + slackMs <= killedAt)
                due = state.words;
        }

        DiaryStore store(file, DatabaseKey::builtIn());
        const auto record = store.readRecovery();
        QVERIFY2(record.ok(), qPrintable(record.error().text()));
        if (!record->has_value()) {
            QCOMPARE(due, 0);
            continue;
        }
        QTextDocument body;
        QVERIFY(Rtf::read((*record)->body, body));
        const QString text = body.toPlainText();
        const int words = text.isEmpty() ? 0 : int(text.count(u' ')) + 1;
        // A state that was on the screen, whole, and no older than the one that was due.
        QCOMPARE(text, wordsUpTo(words));
        QVERIFY2(words <= typed.constLast().words, qPrintable(text));
        QVERIFY2(words >= due, qPrintable(u"kept %1 words of %2 due"_s.arg(words).arg(due)));
        QVERIFY((*record)->interrupted);
        const auto shown = std::find_if(
            typed.cbegin(), typed.cend(), [words](const Typed &t) { return t.words == words; });
        oldest = std::max(oldest, killedAt - shown->at);
        ++checked;
    }
    qInfo("%d kills, %d records checked, the oldest kept state %lld ms before its kill, %lld ms",
        kills, checked, qlonglong(oldest), qlonglong(elapsed.elapsed()));
    QVERIFY(kills >= 10);
    QVERIFY(checked >= kills / 2);
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == childSwitch)
        return typeUntilKilled(arguments[2], arguments[3].toUInt());
    KilledWriter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_KilledWriter.moc"
