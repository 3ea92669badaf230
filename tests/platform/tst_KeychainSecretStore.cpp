#include "platform/KeychainSecretStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>

using namespace Qt::Literals::StringLiterals;

// The store against a real Secret Service: gnome-keyring's daemon on a private session bus of the
// test's own, its keyring created and unlocked with a password given on its standard input, in a
// home of the test's own, so that nothing of the machine's user is read or changed. Qt Keychain
// and libsecret settle on a bus and a keeper once per process, so the store runs in children of
// this test, each in the surroundings of its case.
namespace {

const QString storeSwitch = u"--store"_s;
const QString secretsName = u"org.freedesktop.secrets"_s;

// How long a call may take: one answered at once, and one that waits for a silent keeper, which is
// given five seconds (a timer may fire a little early).
constexpr qint64 promptMs = 1000;
constexpr qint64 patienceMs = 4500;

// A bus that knows no services of the machine's, so nothing answers on it unless the test starts
// it; its socket is made in the folder %1.
const char busConfiguration[] = "<busconfig>\n"
                                "  <type>session</type>\n"
                                "  <listen>unix:dir=%1</listen>\n"
                                "  <policy context=\"default\">\n"
                                "    <allow send_destination=\"*\"/>\n"
                                "    <allow receive_sender=\"*\"/>\n"
                                "    <allow own=\"*\"/>\n"
                                "  </policy>\n"
                                "</busconfig>\n";

// Neither the bus nor the keeper outlives a test that is killed.
void endWithTest(QProcess &process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void stop(QProcess &process)
{
    process.terminate();
    process.waitForFinished();
}

void print(const QString &line)
{
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

// Runs the steps of a child: read NAME, write NAME SECRET, remove NAME, stop PID, resume PID, and
// await NAME, which reads until something is kept under NAME, as an overdue answer lets it. Each
// answer is a line: the milliseconds it took, a tab, and what it was.
int runStore(QStringList steps)
{
    KeychainSecretStore store;
    const auto answer = [](const QElapsedTimer &clock, const QString &text) {
        print(QString::number(clock.elapsed()) + u'\t' + text);
    };
    const auto found = [](const std::optional<QString> &secret) {
        return secret ? u"found "_s + *secret : u"nothing"_s;
    };
    while (!steps.isEmpty()) {
        const QString step = steps.takeFirst();
        QElapsedTimer clock;
        clock.start();
        if (step == u"read")
            answer(clock, found(store.read(steps.takeFirst())));
        else if (step == u"write") {
            const QString name = steps.takeFirst();
            answer(clock, store.write(name, steps.takeFirst()) ? u"true"_s : u"false"_s);
        } else if (step == u"remove")
            answer(clock, store.remove(steps.takeFirst()) ? u"true"_s : u"false"_s);
        else if (step == u"stop" || step == u"resume")
            ::kill(steps.takeFirst().toInt(), step == u"stop" ? SIGSTOP : SIGCONT);
        else if (step == u"await") {
            const QString name = steps.takeFirst();
            const QDeadlineTimer deadline(10'000);
            std::optional<QString> secret = store.read(name);
            while (!secret && !deadline.hasExpired()) {
                QTest::qWait(20);
                secret = store.read(name);
            }
            answer(clock, found(secret));
        } else
            return 2;
    }
    return 0;
}

struct Answers
{
    QStringList texts;
    QList<qint64> times;
};

} // namespace

class KeychainSecretStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void answersAtOnceWithoutKeeper_data();
    void answersAtOnceWithoutKeeper();
    void keepsSecretsInTheKeeper();
    void silentKeeperCountsAsNone();

private:
    // Starts a private bus in its own folder under the test's; its address.
    QString startBus(QProcess &bus, const QString &name);
    // The surroundings of a child: the test's home and runtime folder, and the bus at address, or
    // no bus at all when address is empty.
    QProcessEnvironment environment(const QString &address) const;
    // Runs the steps in a child with env; what it answered.
    static Answers run(const QProcessEnvironment &env, const QStringList &steps);

    QTemporaryDir m_root;
    QProcess m_bus;
    QProcess m_keeper;
    QString m_address;
};

QString KeychainSecretStoreTest::startBus(QProcess &bus, const QString &name)
{
    const QString folder = m_root.filePath(name);
    QFile configuration(folder + u"/bus.conf"_s);
    if (!QDir().mkpath(folder) || !configuration.open(QIODevice::WriteOnly)
        || configuration.write(QString::fromUtf8(busConfiguration).arg(folder).toUtf8()) < 0)
        return {};
    configuration.close();
    // The bus starts no services, but it is given the test's home all the same.
    bus.setProcessEnvironment(environment({}));
    endWithTest(bus);
    bus.start(u"dbus-daemon"_s,
        { u"--nofork"_s, u"--print-address=1"_s, u"--config-file="_s + configuration.fileName() });
    if (!bus.waitForReadyRead(10'000))
        return {};
    return QString::fromUtf8(bus.readLine().trimmed());
}

QProcessEnvironment KeychainSecretStoreTest::environment(const QString &address) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a display there is no starting a bus for the X session either.
    for (const QString &name :
        { u"DBUS_SESSION_BUS_ADDRESS"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s })
        env.remove(name);
    if (!address.isEmpty())
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
    env.insert(u"HOME"_s, m_root.filePath(u"home"_s));
    env.insert(u"XDG_DATA_HOME"_s, m_root.filePath(u"home/data"_s));
    env.insert(u"XDG_CONFIG_HOME"_s, m_root.filePath(u"home/config"_s));
    env.insert(u"XDG_CACHE_HOME"_s, m_root.filePath(u"home/cache"_s));
    // Where a bus of the user's session would be found without an address.
    env.insert(u"XDG_RUNTIME_DIR"_s, m_root.filePath(u"runtime"_s));
    return env;
}

Answers KeychainSecretStoreTest::run(const QProcessEnvironment &env, const QStringList &steps)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList { storeSwitch } + steps);
    Answers answers;
    if (!child.waitForFinished(30'000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0)
        return answers;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        answers.times.append(line.left(tab).toLongLong());
        answers.texts.append(QString::fromUtf8(line.mid(tab + 1)));
    }
    return answers;
}

void KeychainSecretStoreTest::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(QDir().mkpath(m_root.filePath(u"home"_s)));
    QVERIFY(QDir().mkpath(m_root.filePath(u"runtime"_s)));
    QVERIFY(QFile::setPermissions(
        m_root.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    m_address = startBus(m_bus, u"bus"_s);
    QVERIFY2(!m_address.isEmpty(),
        "no private bus: dbus-daemon is installed by scripts/install-deps.sh");
    m_keeper.setProcessEnvironment(environment(m_address));
    endWithTest(m_keeper);
    m_keeper.start(
        u"gnome-keyring-daemon"_s, { u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s });
    QVERIFY2(m_keeper.waitForStarted(10'000),
        "no keeper: gnome-keyring is installed by scripts/install-deps.sh");
    // The keyring's password; the keyring is made with it and stays unlocked.
    m_keeper.write("test password");
    QVERIFY(m_keeper.waitForBytesWritten());
    m_keeper.closeWriteChannel();

    QDBusConnection bus = QDBusConnection::connectToBus(m_address, u"keeper check"_s);
    QVERIFY(bus.isConnected());
    QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(secretsName), 10'000);
}

void KeychainSecretStoreTest::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(u"keeper check"_s);
    stop(m_keeper);
    stop(m_bus);
}

void KeychainSecretStoreTest::answersAtOnceWithoutKeeper_data()
{
    QTest::addColumn<bool>("withBus");
    QTest::newRow("no session bus") << false;
    QTest::newRow("a session bus without a keeper") << true;
}

void KeychainSecretStoreTest::answersAtOnceWithoutKeeper()
{
    QFETCH(bool, withBus);
    QProcess bus;
    const QString address = withBus ? startBus(bus, u"empty-bus"_s) : QString();
    QCOMPARE(address.isEmpty(), !withBus);

    const Answers answers = run(environment(address),
        { u"write"_s, u"password"_s, u"日记的密码"_s, u"read"_s, u"password"_s, u"remove"_s,
            u"password"_s });
    QCOMPARE(answers.texts, QStringList({ u"false"_s, u"nothing"_s, u"false"_s }));
    for (qint64 ms : answers.times)
        QVERIFY2(ms < promptMs, qPrintable(u"took %1 ms"_s.arg(ms)));
    stop(bus);
}

void KeychainSecretStoreTest::keepsSecretsInTheKeeper()
{
    const QProcessEnvironment env = environment(m_address);
    // Written by one program, found by the next: the secrets live in the keeper.
    Answers answers = run(env,
        { u"read"_s, u"password"_s, u"write"_s, u"password"_s, u"记住的密码 one"_s, u"write"_s,
            u"other"_s, u"另一个"_s });
    QCOMPARE(answers.texts, QStringList({ u"nothing"_s, u"true"_s, u"true"_s }));

    answers = run(env,
        { u"read"_s, u"password"_s, u"write"_s, u"password"_s, u"新的密码！"_s, u"read"_s,
            u"password"_s, u"remove"_s, u"password"_s, u"read"_s, u"password"_s, u"remove"_s,
            u"password"_s, u"read"_s, u"other"_s });
    QCOMPARE(answers.texts,
        QStringList({ u"found 记住的密码 one"_s, u"true"_s, u"found 新的密码！"_s, u"true"_s,
            u"nothing"_s, u"true"_s, u"found 另一个"_s }));

    answers = run(env, { u"remove"_s, u"other"_s, u"read"_s, u"other"_s });
    QCOMPARE(answers.texts, QStringList({ u"true"_s, u"nothing"_s }));
}

void KeychainSecretStoreTest::silentKeeperCountsAsNone()
{
    const QString keeper = QString::number(m_keeper.processId());
    // The keeper is stopped after the first write, so the read waits for it in vain; the write
    // after it answers at once instead of waiting behind that read, and, reported as failed, it
    // must not land later either. Woken again, the keeper answers the read late, and the store is
    // heard again.
    const Answers answers = run(environment(m_address),
        { u"write"_s, u"password"_s, u"第一个"_s, u"stop"_s, keeper, u"read"_s, u"password"_s,
            u"write"_s, u"password"_s, u"第二个"_s, u"resume"_s, keeper, u"await"_s, u"password"_s,
            u"remove"_s, u"password"_s });
    ::kill(m_keeper.processId(), SIGCONT);
    QCOMPARE(answers.texts,
        QStringList({ u"true"_s, u"nothing"_s, u"false"_s, u"found 第一个"_s, u"true"_s }));
    QVERIFY2(answers.times[1] >= patienceMs && answers.times[1] < 2 * patienceMs,
        qPrintable(u"the silent keeper was given %1 ms"_s.arg(answers.times[1])));
    QVERIFY2(
        answers.times[2] < promptMs, qPrintable(u"the write waited %1 ms"_s.arg(answers.times[2])));
}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 2 && arguments[1] == storeSwitch)
        return runStore(arguments.mid(2));
    KeychainSecretStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_KeychainSecretStore.moc"
