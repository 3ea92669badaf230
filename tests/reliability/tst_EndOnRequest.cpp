#include "app/AppContext.h"
#include "app/MenuHost.h"
#include "app/SingleInstance.h"
#include "app/WriterLauncher.h"
#include "format/Rtf.h"
#include "platform/Clock.h"
#include "platform/QtPrompter.h"
#include "platform/RichTextBox.h"
#include "platform/TerminationSignals.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"
#include "support/FakeSecretStore.h"
#include "support/RecordingSoundPlayer.h"
#include "support/ScriptedPrompter.h"
#include "support/TempAppFolder.h"
#include "writer/WriterWindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

// A logout, a shutdown or a closed terminal asks the program to end with a signal: it ends as its
// own exit command ends it, with its normal exit, keeping what was being written and leaving no
// socket behind.
namespace {

const QString writeSwitch = u"--write-until-asked-to-end"_s;
const QString title = u"下班前"_s;
const QString body = u"还没写完，电脑就要关了"_s;

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Where the program is when it is asked to end.
enum class Scene {
    Writer, // in the writer, with unsaved text
    Dialog, // in the font dialog over that writer
    Question, // asked whether to take back the text kept from an earlier run
};

// The program as main() puts it together, in scene.
int writeUntilAskedToEnd(const QString &folder, Scene scene)
{
    ScriptedPrompter scripted;
    QtPrompter dialogs;
    SystemClock clock;
    RecordingSoundPlayer sound;
    FakeSecretStore secrets;
    AppPaths paths(folder);
    SingleInstance instance(paths.userFolder());
    if (instance.claim() != SingleInstance::Claim::First)
        return 2;
    AppContext context(std::move(paths),
        scene == Scene::Question ? static_cast<Prompter &>(dialogs) : scripted, secrets, clock,
        sound);
    MenuHost menuHost(context);
    TerminationSignals termination;
    QObject::connect(
        &termination, &TerminationSignals::requested, &menuHost, &MenuHost::endOnRequest);
    // From the program's loop, as a command runs.
    QTimer::singleShot(0, [&] {
        // Said from the loop of the dialog or question, once it is on screen.
        QTimer::singleShot(0, [] { say("ready"); });
        WriterWindow &writer = WriterLauncher::showWriter(context, WriterMode::New);
        if (scene == Scene::Question)
            return;
        writer.findChild<QLineEdit *>(u"Text2"_s)->insert(title);
        writer.body().insertPlainText(body);
        if (scene == Scene::Dialog)
            dialogs.chooseFont({ u"宋体"_s, 12 });
    });
    return QApplication::exec();
}

// The program's socket in tmp, where it listens for later starts.
QStringList sockets(const QTemporaryDir &tmp)
{
    return QDir(tmp.path()).entryList({ u"vellumine-*"_s }, QDir::System);
}

void startIn(QProcess &process, const QTemporaryDir &tmp, const QString &program,
    const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TMPDIR"_s, tmp.path());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
}

// Asks process to end with signal and checks that it ended as the program ends by itself, its
// socket in tmp gone.
void askToEnd(QProcess &process, int signal, const QTemporaryDir &tmp)
{
    QVERIFY(::kill(pid_t(process.processId()), signal) == 0);
    QVERIFY(process.waitForFinished(10'000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(sockets(tmp), QStringList());
}

} // namespace

class EndOnRequest : public QObject
{
    Q_OBJECT

private slots:
    void programEndsInOrder_data();
    void programEndsInOrder();
    void unsavedWritingIsKept_data();
    void unsavedWritingIsKept();
};

void EndOnRequest::programEndsInOrder_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// The real program, at its cover.
void EndOnRequest::programEndsInOrder()
{
    QFETCH(int, signal);
    TempAppFolder folder;
    QTemporaryDir tmp;
    const QString program = folder.paths().folder() + u"/vellumine"_s;
    QVERIFY(QFile::copy(QStringLiteral(VELLUMINE_PROGRAM), program));
    QProcess running;
    startIn(running, tmp, program, {});
    QTRY_COMPARE_WITH_TIMEOUT(sockets(tmp).size(), 1, 30'000);
    askToEnd(running, signal, tmp);
}

void EndOnRequest::unsavedWritingIsKept_data()
{
    QTest::addColumn<int>("scene");
    QTest::newRow("in the writer") << int(Scene::Writer);
    // Its loop returns first, as if cancelled, before the books are left.
    QTest::newRow("in a dialog over the writer") << int(Scene::Dialog);
    // Answered as proposed: the text comes back into the writer, and is kept again.
    QTest::newRow("asked to take back earlier text") << int(Scene::Question);
}

void EndOnRequest::unsavedWritingIsKept()
{
    QFETCH(int, scene);
    TempAppFolder folder;
    QTemporaryDir tmp;
    if (scene == int(Scene::Question)) {
        QTextDocument kept(body);
        RecoveryRecord earlier;
        earlier.interrupted = true;
        earlier.title = title;
        earlier.body = Rtf::write(kept);
        QVERIFY(DiaryStore(folder.paths().database(), DatabaseKey::builtIn())
                    .writeRecovery(earlier)
                    .ok());
    }
    QProcess writing;
    startIn(writing, tmp, QCoreApplication::applicationFilePath(),
        { writeSwitch, folder.paths().folder(), QString::number(scene) });
    QVERIFY(writing.waitForReadyRead(30'000));
    QCOMPARE(writing.readLine(), QByteArray("ready\n"));
    // Long before the writer's pause would have kept it.
    askToEnd(writing, SIGTERM, tmp);
    if (QTest::currentTestFailed())
        return;

    const StoreResult<std::optional<RecoveryRecord>> kept
        = DiaryStore(folder.paths().database(), DatabaseKey::builtIn()).readRecovery();
    QVERIFY2(kept.ok(), qPrintable(kept.error().text()));
    QVERIFY(kept->has_value());
    QCOMPARE((*kept)->title, title);
    QTextDocument document;
    QVERIFY(Rtf::read((*kept)->body, document));
    QCOMPARE(document.toPlainText(), body);
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == writeSwitch)
        return writeUntilAskedToEnd(arguments[2], Scene(arguments[3].toInt()));
    EndOnRequest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_EndOnRequest.moc"
