#include "bench/BenchDiary.h"

#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace BenchDiary {

namespace {

QString title(QRandomGenerator &random, int index)
{
    static const QStringList words = { u"春天"_s, u"工作"_s, u"朋友"_s, u"读书"_s, u"旅行"_s,
        u"雨"_s, u"家"_s, u"学习"_s, u"散步"_s, u"电影"_s };
    QString text = words[random.bounded(words.size())] + words[random.bounded(words.size())];
    if (random.bounded(3) == 0)
        text.prepend(commonWord());
    if (index == 10 || index == 50000 || index == 99000)
        text.append(rareWord());
    return text;
}

} // namespace

QString rareWord()
{
    return u"鲸落"_s;
}
QString commonWord()
{
    return u"今天"_s;
}

QString folder()
{
    const QByteArray fromEnv = qgetenv("VELLUMINE_BENCH_DIR");
    return fromEnv.isEmpty() ? QDir::tempPath() + u"/vellumine-bench"_s
                             : QString::fromLocal8Bit(fromEnv);
}

QString databasePath()
{
    return folder() + u"/user/user.dbf"_s;
}

QByteArray body(QRandomGenerator &random, int bytes)
{
    QByteArray text(bytes, ' ');
    for (char &c : text)
        c = char('a' + random.bounded(26));
    return "{\\rtf1\\ansi " + text + "}";
}

void ensure()
{
    if (QFile::exists(databasePath()))
        return;
    QDir().mkpath(folder() + u"/user"_s);
    DiaryStore store(databasePath());
    if (!store.readAccount().ok())
        qFatal("cannot create the diary");

    Sqlite::Connection connection;
    if (!connection.open(databasePath(), DatabaseKey::rawHex(), false))
        qFatal("cannot open the diary");
    Sqlite::Transaction transaction(connection, Sqlite::Transaction::Kind::Write);
    QRandomGenerator random(2007);
    const QStringList categories = { QString(), u"生活"_s, u"工作"_s, u"学习"_s };
    QDateTime moment(QDate(1990, 1, 1), QTime(8, 0));
    for (int i = 0; i < entryCount; ++i) {
        moment = moment.addSecs(3600 * 3 + random.bounded(3600));
        const int size = i % 100 == 99 ? (1 << 20) : 2048 + random.bounded(8192);
        Sqlite::Statement insert(connection,
            "INSERT INTO book1 (rs1, rs2, rs3, rs6, rs7, rs8, rs9, rs10) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        insert.bind(1, body(random, size))
            .bind(2, moment.toString(u"yyyy年MM月dd日"_s))
            .bind(3, moment.toString(u"HH:mm:ss"_s))
            .bind(4, u"晴"_s)
            .bind(5, title(random, i))
            .bind(6, moment.toString(u"yyyyMMddHHmmss"_s))
            .bind(7, categories[random.bounded(categories.size())])
            .bind(8, random.bounded(10) == 0 ? u"1"_s : u"0"_s);
        if (!insert.run())
            qFatal("insert failed");
    }
    if (!transaction.commit())
        qFatal("commit failed");
}

} // namespace BenchDiary
