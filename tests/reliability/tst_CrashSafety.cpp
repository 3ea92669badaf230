#include "platform/Clock.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "support/CheckedDiary.h"
#include "writer/EntrySaver.h"
#include "writer/WriterFields.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <random>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// A child process saves entries the way the writer does until it is killed without warning; the
// parent then checks that the diary is whole and holds every entry whose save had returned.
namespace {

const QString childSwitch = u"--save-until-killed"_s;
constexpr int poolSize = 48;
// Enough kills to catch a save that can be torn: a diary whose journal was off or kept in memory
// was damaged by the 49th kill at the latest, in 24 runs. The soak run sets VELLUMINE_KILLS to
// many more.
constexpr int defaultKills = 100;

int killCount()
{
    bool given = false;
    const int kills = qEnvironmentVariableIntValue("VELLUMINE_KILLS", &given);
    return given && kills > 0 ? kills : defaultKills;
}

QDate dateOf(int number)
{
    return QDate(2000, 1, 1).addDays(number);
}

QString keyOf(int number)
{
    return dateOf(number).toString(u"yyyyMMdd"_s) + u"080000"_s;
}

// Bodies from a few hundred bytes to about 64 KB, so that saves change whole chains of pages.
QByteArray bodyOf(int number, int version)
{
    const quint32 mixed = quint32(number) * 2654435761u ^ quint32(version) * 40503u;
    const int length = 200 + int(mixed % 65000u);
    QByteArray body
        = "{\\rtf1\\ansi " + QByteArray::number(number) + '/' + QByteArray::number(version) + ' ';
    const char letter = char('a' + (number + version) % 26);
    body.append(length, letter);
    return body + '}';
}

WriterFields fieldsOf(int number, int version)
{
    return { u"晴"_s, QString::number(number) + u'/' + QString::number(version),
        number % 3 == 0 ? u"生活"_s : QString(), number % 2 == 0,
        dateOf(number).toString(u"yyyy年MM月dd日"_s), u"08:00:00"_s, bodyOf(number, version) };
}

void report(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    // Unbuffered, so that what was reported before the kill is in the pipe.
    if (::write(STDOUT_FILENO, text.constData(), size_t(text.size())) != text.size())
        std::exit(3);
}

int saveUntilKilled(const QString &file, int next, unsigned seed)
{
    DiaryStore store(file, DatabaseKey::builtIn());
    SystemClock clock;
    EntrySaver saver(store, clock);
    std::mt19937 random(seed);
    report("ready");
    for (;;) {
        const bool insert = next < poolSize && (next == 0 || random() % 2 == 0);
        const int number = insert ? next : int(random() % unsigned(next));
        int version = 0;
        if (!insert) {
            const auto found = store.findEntry(keyOf(number));
            if (!found || !*found)
                return 2;
            version = (*found)->title.section(u'/', 1).toInt() + 1;
        }
        const SaveResult saved = saver.saveEntry(insert ? u"保存往事"_s : u"保存修改"_s,
            insert ? QString() : keyOf(number), u"text"_s, fieldsOf(number, version));
        if (saved.kind != SaveResult::Kind::Saved) {
            report("refused " + saved.message.toUtf8());
            return 1;
        }
        report(QByteArray::number(number) + ' ' + QByteArray::number(version));
        if (insert)
            ++next;
    }
}

struct Row
{
    QString title;
    QByteArray body;
    QString key;
};

} // namespace

class CrashSafety : public QObject
{
    Q_OBJECT

private slots:
    void killedSavesLoseNothingReturned();

private:
    // The diary's rows by entry number, after checking that the file is whole.
    QHash<int, Row> checkedRows(const QString &file);
};

QHash<int, Row> CrashSafety::checkedRows(const QString &file)
{
    QHash<int, Row> rows;
    const std::unique_ptr<Sqlite::Connection> connection = openCheckedDiary(file);
    if (!connection)
        return rows;
    Sqlite::Statement select(*connection, "SELECT rs7, rs1, rs8 FROM book1");
    while (select.step() == Sqlite::Statement::Step::Row) {
        const int number = select.text(0).section(u'/', 0, 0).toInt();
        if (rows.contains(number)) {
            QTest::qFail(qPrintable(u"two rows of entry "_s + select.text(0)), __FILE__, __LINE__);
            return rows;
        }
        rows.insert(number, { select.text(0), select.bytes(1), select.text(2) });
    }
    return rows;
}

void CrashSafety::killedSavesLoseNothingReturned()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkpath(u"user"_s));
    const QString file = folder.filePath(u"user/user.dbf"_s);
    QVERIFY(DiaryStore(file, DatabaseKey::builtIn()).readAccount().ok());
    QHash<int, int> confirmed; // entry number → the version its last returned save stored
    std::mt19937 random(20261212);
    QElapsedTimer elapsed;
    elapsed.start();
    const int kills = killCount();
    for (int kill = 0; kill < kills; ++kill) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
            { childSwitch, file, QString::number(confirmed.size()), QString::number(random()) });
        QVERIFY(child.waitForReadyRead(10'000));
        QCOMPARE(child.readLine(), QByteArray("ready\n"));
        // Killed at a random moment of its saves, once the first has returned: the moments
        // before it, opening the file, write nothing.
        QVERIFY(child.canReadLine() || child.waitForReadyRead(10'000));
        QThread::usleep(random() % 25'000);
        child.kill();
        QVERIFY(child.waitForFinished(10'000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QHash<int, int> returned;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> fields = line.split(' ');
            QVERIFY2(fields.size() == 2 && fields[0] != "refused", line.constData());
            returned.insert(fields[0].toInt(), fields[1].toInt());
        }
        const QHash<int, Row> rows = checkedRows(file);
        if (QTest::currentTestFailed())
            return;
        for (auto entry = returned.cbegin(); entry != returned.cend(); ++entry)
            confirmed.insert(entry.key(), entry.value());
        for (auto entry = confirmed.cbegin(); entry != confirmed.cend(); ++entry)
            QVERIFY2(rows.contains(entry.key()), qPrintable(u"lost entry %1"_s.arg(entry.key())));
        for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
            const int version = row->title.section(u'/', 1).toInt();
            // The save in flight at the kill may have landed whole, never in part.
            QVERIFY2(version == confirmed.value(row.key(), 0)
                    || version == confirmed.value(row.key(), -1) + 1,
                qPrintable(row->title));
            QCOMPARE(row->body, bodyOf(row.key(), version));
            QCOMPARE(row->key, keyOf(row.key()));
            confirmed.insert(row.key(), version);
        }
    }
    qInfo("%d kills, %lld entries, %lld ms", kills, qlonglong(confirmed.size()),
        qlonglong(elapsed.elapsed()));
}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 5 && arguments[1] == childSwitch)
        return saveUntilKilled(arguments[2], arguments[3].toInt(), arguments[4].toUInt());
    CrashSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CrashSafety.moc"
