#include "storage/DatabaseKey.h"
#include "storage/DiaryFileCheck.h"
#include "storage/DiaryMaintenance.h"
#include "storage/DiaryStore.h"
#include "storage/DiaryTemporaries.h"
#include "storage/DiaryUnlock.h"
#include "storage/PasswordKey.h"
#include "storage/QueryCatalogue.h"
#include "storage/Sqlite.h"
#include "support/CheapPasswordCost.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <ctime>
#include <map>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// A child process changes a diary's password back and forth until it is killed without warning
// at a random moment of the work; the parent then checks that a whole diary is in place under
// exactly one of the two passwords: the one it had, or the one it was being given.
namespace {

const QString childSwitch = u"--reencrypt-until-killed"_s;
constexpr int killCount = 30;
// Kills are spread over this many times the length of one change, counted from its start, so
// that some land after its end, between two changes.
constexpr double killSpan = 1.2;

QString password(int which)
{
    return which == 0 ? u"春眠不觉晓"_s : u"夜来风雨声"_s;
}

// Microseconds of the system's monotonic clock, which the parent and the child share.
qint64 now()
{
    timespec time {};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    return qint64(time.tv_sec) * 1'000'000 + time.tv_nsec / 1000;
}

void sleepUntil(qint64 micros)
{
    const timespec until { time_t(micros / 1'000'000), long(micros % 1'000'000) * 1000 };
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) { }
}

void report(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    // Unbuffered, so that what was reported before the kill is in the pipe.
    if (::write(STDOUT_FILENO, text.constData(), size_t(text.size())) != text.size())
        std::exit(3);
}

// The keys go to the child ready-made: deriving them there would cost half a second a child.
QString hexOf(const DatabaseKey &key)
{
    const DatabaseKey::EngineText text = key.engineText();
    return QString::fromLatin1(text.view().mid(2, text.size() - 3)); // inside x'…'
}

DatabaseKey keyFromHex(const QString &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    DatabaseKey::Raw raw {};
    DatabaseKey::Salt salt {};
    if (bytes.size() != qsizetype(raw.size() + salt.size()))
        std::exit(2);
    std::copy_n(bytes.constData(), raw.size(), raw.begin());
    std::copy_n(bytes.constData() + raw.size(), salt.size(), salt.begin());
    return { raw, salt };
}

int reencryptUntilKilled(const QString &file, const std::array<DatabaseKey, 2> &keys)
{
    const StoreResult<bool> first = DiaryUnlock::opensWith(file, keys[0]);
    if (!first) {
        report("failed " + first.error().text().toUtf8());
        return 1;
    }
    int current = *first ? 0 : 1;
    report("ready " + QByteArray::number(current));
    for (;;) {
        const int next = 1 - current;
        report("begin " + QByteArray::number(next) + ' ' + QByteArray::number(now()));
        const StoreStatus changed = DiaryMaintenance(file, keys[current]).reencrypt(keys[next]);
        if (!changed) {
            report("failed " + changed.error().text().toUtf8());
            return 1;
        }
        current = next;
        report("changed " + QByteArray::number(current));
    }
}

// What the child reported: the key the diary had after its last finished change, and the key
// of a change it had begun since.
struct ChildLog
{
    int current = -1;
    std::optional<int> pending;
    qint64 beganAt = 0;
    QByteArray failure;

    // Takes in one line of the child's; the word it starts with.
    QByteArray take(const QByteArray &line)
    {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        const QByteArray &word = fields[0];
        if (word == "failed") {
            failure = line;
        } else if (word == "ready" && fields.size() == 2) {
            current = fields[1].toInt();
        } else if (word == "begin" && fields.size() == 3) {
            pending = fields[1].toInt();
            beganAt = fields[2].toLongLong();
        } else if (word == "changed" && fields.size() == 2) {
            current = fields[1].toInt();
            pending.reset();
        }
        return word;
    }

    // Reads the child's lines until one starts with word; false when the child failed, ended or
    // fell silent.
    bool readUntil(QProcess &child, const QByteArray &word)
    {
        for (;;) {
            while (!child.canReadLine()) {
                if (!child.waitForReadyRead(30'000))
                    return false;
            }
            if (take(child.readLine()) == word)
                return true;
            if (!failure.isEmpty())
                return false;
        }
    }
};

// Where in the work of a change the kill landed, told by the files it left.
enum class Phase {
    // Outside the file work: between two changes, or taking the diary's lock.
    Between,
    // The new file was made but nothing written to it yet.
    Starting,
    // Part of the diary copied into the new file.
    Exporting,
    // The new file is complete: being let go of, checked, or about to be renamed.
    Exported,
    // Renamed over the diary, before the child could tell.
    Renamed,
};
constexpr int phaseCount = int(Phase::Renamed) + 1;
constexpr std::array phaseNames
    = { "between changes", "starting", "copying", "checking the copy", "renamed unreported" };

// The diary's entries, in key order, with bodies of a few kilobytes and, now and then, a large
// one that makes copying the diary take a while.
std::map<QString, QByteArray> makeEntries()
{
    QRandomGenerator random(20261214);
    std::map<QString, QByteArray> entries;
    for (int i = 0; i < 300; ++i) {
        const qsizetype length = i % 20 == 0 ? 400'000 : random.bounded(200, 6000);
        QByteArray text(length, Qt::Uninitialized);
        for (char &c : text)
            c = char('a' + random.bounded(26));
        entries.emplace(u"20260101%1"_s.arg(i, 6, 10, QChar(u'0')), "{\\rtf1 " + text + '}');
    }
    return entries;
}

} // namespace

class KilledReencryption : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void diaryIsWholeUnderOnePassword();

private:
    QString userFolder() const { return m_folder.filePath(u"user"_s); }
    QString diary() const { return m_folder.filePath(u"user/user.dbf"_s); }
    // Everything in the user folder besides the diary.
    QStringList besideDiary() const;
    // Given which of the two keys opens the diary.
    Phase phaseOfKill(const ChildLog &log, int opens) const;
    // Finds which of the two keys opens the diary, and checks the diary whole.
    void checkDiary(const ChildLog &log, int &opens) const;

    QTemporaryDir m_folder;
    std::map<QString, QByteArray> m_entries;
    std::vector<DatabaseKey> m_keys;
    // How long the last change in this process took, by which the next kill is timed.
    qint64 m_changeMicros = 0;
};

void KilledReencryption::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir(m_folder.path()).mkpath(u"user"_s));
    for (int which : { 0, 1 }) {
        const std::optional<DatabaseKey> key
            = PasswordKey::fresh(password(which), cheapPasswordCost());
        QVERIFY(key);
        m_keys.push_back(*key);
    }
    m_entries = makeEntries();
    QVERIFY(DiaryStore(diary(), DatabaseKey::builtIn()).readAccount().ok());
    {
        // One transaction for all, which spares a few hundred synchronous commits.
        Sqlite::Connection connection;
        QVERIFY(connection.open(diary(), DatabaseKey::builtIn(), false));
        Sqlite::Transaction adding(connection, Sqlite::Transaction::Kind::Write);
        for (const auto &[key, body] : m_entries) {
            Sqlite::Statement insert(connection, QueryCatalogue::insertEntry);
            insert.bind(1, body).bind(2, u"2026年01月01日"_s).bind(3, u"10:00:00"_s);
            insert.bind(4, u"晴"_s).bind(5, key).bind(6, key).bind(7, QString()).bind(8, u"0"_s);
            QVERIFY(insert.run());
        }
        QVERIFY(adding.commit());
    }
    QElapsedTimer change;
    change.start();
    QVERIFY(DiaryMaintenance(diary(), DatabaseKey::builtIn()).reencrypt(m_keys[0]).ok());
    m_changeMicros = change.nsecsElapsed() / 1000;
}

QStringList KilledReencryption::besideDiary() const
{
    QStringList files = QDir(userFolder()).entryList(QDir::Files | QDir::Hidden);
    files.removeOne(u"user.dbf"_s);
    return files;
}

Phase KilledReencryption::phaseOfKill(const ChildLog &log, int opens) const
{
    QStringList temporaries = besideDiary();
    const qsizetype journals
        = temporaries.removeIf([](const QString &name) { return name.endsWith(u"-journal"_s); });
    if (temporaries.isEmpty())
        return opens == log.current ? Phase::Between : Phase::Renamed;
    const QString temporary = QDir(userFolder()).filePath(temporaries.constFirst());
    if (journals > 0)
        return Phase::Exporting;
    if (QFileInfo(temporary).size() == 0)
        return Phase::Starting;
    // Without a journal, a file that passes the check is the whole copy; what fails it was cut
    // short.
    return log.pending && DiaryFileCheck::checkFile(temporary, m_keys[*log.pending]).ok()
        ? Phase::Exported
        : Phase::Exporting;
}

void KilledReencryption::checkDiary(const ChildLog &log, int &opens) const
{
    // The keys the two passwords had when the diary was given them: exactly one may open it.
    opens = -1;
    for (int which : { 0, 1 }) {
        const StoreResult<bool> opened = DiaryUnlock::opensWith(diary(), m_keys[which]);
        QVERIFY2(opened.ok(), qPrintable(opened.error().text()));
        if (!*opened)
            continue;
        QVERIFY2(opens < 0, "both passwords open the diary");
        opens = which;
    }
    QVERIFY2(opens >= 0, "neither password opens the diary");
    QVERIFY2(opens == log.current || opens == log.pending,
        qPrintable(
            u"the diary has the key of password %1, the child had reported %2"_s.arg(opens).arg(
                log.current)));
    // And the way in at login, from the password and the salt the file carries, finds that key.
    const StoreResult<DiaryUnlock::Attempt> login
        = DiaryUnlock::tryPassword(diary(), password(opens), cheapPasswordCost());
    QVERIFY2(login.ok(), qPrintable(login.error().text()));
    QVERIFY(login->opened && login->opened->key.sameAs(m_keys[opens]));

    const StoreStatus whole = DiaryFileCheck::checkFile(diary(), m_keys[opens]);
    QVERIFY2(whole.ok(), qPrintable(whole.error().text()));

    Sqlite::Connection connection;
    QVERIFY(connection.open(diary(), m_keys[opens], false));
    Sqlite::Statement rows(connection, "SELECT rs8, rs1 FROM book1 ORDER BY rs8");
    auto expected = m_entries.cbegin();
    for (; rows.step() == Sqlite::Statement::Step::Row; ++expected) {
        QVERIFY2(expected != m_entries.cend(), "an entry too many");
        QCOMPARE(rows.text(0), expected->first);
        QVERIFY2(rows.bytes(1) == expected->second, qPrintable(expected->first));
    }
    QVERIFY2(expected == m_entries.cend(), "entries lost");
}

void KilledReencryption::diaryIsWholeUnderOnePassword()
{
    QRandomGenerator random(20261215);
    QElapsedTimer elapsed;
    elapsed.start();
    std::array<int, phaseCount> phases {};
    qint64 longestChange = 0;
    int kills = 0;
    for (; kills < killCount && elapsed.elapsed() < 100'000; ++kills) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
            { childSwitch, diary(), hexOf(m_keys[0]), hexOf(m_keys[1]) });
        ChildLog log;
        QVERIFY2(log.readUntil(child, "begin"),
            (log.failure.isEmpty() ? child.readAllStandardError() : log.failure).constData());
        const double fraction = (kills + random.generateDouble()) / killCount * killSpan;
        sleepUntil(log.beganAt + qint64(fraction * double(m_changeMicros)));
        child.kill();
        QVERIFY(child.waitForFinished(10'000));
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (!line.isEmpty())
                log.take(line);
        }
        QVERIFY2(log.failure.isEmpty(), log.failure.constData());

        int opens = -1;
        checkDiary(log, opens);
        if (QTest::currentTestFailed())
            return;
        const Phase phase = phaseOfKill(log, opens);
        ++phases[int(phase)];
        // The rename takes the new file away: while it stands beside the diary, the diary is
        // the one it was.
        if (phase == Phase::Starting || phase == Phase::Exporting || phase == Phase::Exported)
            QCOMPARE(opens, log.current);

        // The next change, with what the kill left still beside the diary, and then a start-up's
        // clearing up.
        QElapsedTimer change;
        change.start();
        const StoreStatus changed
            = DiaryMaintenance(diary(), m_keys[opens]).reencrypt(m_keys[1 - opens]);
        m_changeMicros = change.nsecsElapsed() / 1000;
        QVERIFY2(changed.ok(), qPrintable(changed.error().text()));
        QVERIFY(DiaryUnlock::opensWith(diary(), m_keys[1 - opens]).value());
        longestChange = std::max(longestChange, m_changeMicros);
        DiaryTemporaries::removeLeftovers(diary());
        QCOMPARE(besideDiary().join(u' '), QString());
    }
    QStringList landed;
    for (int phase = 0; phase < phaseCount; ++phase)
        landed.append(u"%1 %2"_s.arg(phases[phase]).arg(QLatin1String(phaseNames[phase])));
    qInfo("%d kills: %s; a change after a kill took up to %lld ms; %lld ms in all", kills,
        qPrintable(landed.join(u", "_s)), qlonglong(longestChange / 1000),
        qlonglong(elapsed.elapsed()));
    QVERIFY(kills >= 10);
    // Kills that miss the work prove nothing about it.
    QVERIFY(phases[int(Phase::Exporting)] + phases[int(Phase::Exported)] >= kills / 4);
}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 5 && arguments[1] == childSwitch)
        return reencryptUntilKilled(
            arguments[2], { keyFromHex(arguments[3]), keyFromHex(arguments[4]) });
    KilledReencryption test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_KilledReencryption.moc"
