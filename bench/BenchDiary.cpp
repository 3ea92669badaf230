#include "bench/BenchDiary.h"

#include "bench/BenchPicture.h"
#include "format/RtfHex.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryMaintenance.h"
#include "storage/DiaryStore.h"
#include "storage/DiaryTemporaries.h"
#include "storage/DiaryUnlock.h"
#include "storage/FullTextIndex.h"
#include "storage/PasswordKey.h"
#include "storage/Sqlite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

#include <fcntl.h>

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

// A page of text and a picture of about 1 MB under it, written as the editor writes pictures.
QByteArray pictureBody(QRandomGenerator &random, int index)
{
    constexpr int side = 590;
    constexpr int twipsPerPixel = 15;
    QByteArray text = body(random, 2048);
    text.chop(1);
    text += "\\par {\\pict\\pngblip\\picw" + QByteArray::number(side) + "\\pich"
        + QByteArray::number(side) + "\\picwgoal" + QByteArray::number(side * twipsPerPixel)
        + "\\pichgoal" + QByteArray::number(side * twipsPerPixel) + '\n';
    RtfHex::append(text, BenchPicture::picture(side, quint32(index)));
    return text + "}}";
}

void fill(const QString &path)
{
    DiaryStore store(path, DatabaseKey::builtIn());
    if (!store.readAccount().ok()
        || !store.writeCategories({ u"生活"_s, u"工作"_s, u"学习"_s }).ok())
        qFatal("cannot create the diary");

    Sqlite::Connection connection;
    if (!connection.open(path, DatabaseKey::builtIn(), false))
        qFatal("cannot open the diary");
    Sqlite::Transaction transaction(connection, Sqlite::Transaction::Kind::Write);
    // Filled past the store, so the index is built afterwards, as for a diary from before it.
    if (!connection.execute("DROP TABLE entry_words"))
        qFatal("cannot fill the diary");
    QRandomGenerator random(2007);
    const QStringList categories = { QString(), u"生活"_s, u"工作"_s, u"学习"_s };
    // Some 9 500 seconds apart on average, so that the last entry is written 30 years later.
    QDateTime moment(QDate(1996, 1, 1), QTime(8, 0));
    for (int i = 0; i < entryCount; ++i) {
        moment = moment.addSecs(7200 + random.bounded(4534));
        // The newest entry, on which the reader opens, is a picture entry marked 常用.
        const bool last = i == entryCount - 1;
        const QByteArray text
            = i % 100 == 99 ? pictureBody(random, i) : body(random, 2048 + random.bounded(8192));
        Sqlite::Statement insert(connection,
            "INSERT INTO book1 (rs1, rs2, rs3, rs6, rs7, rs8, rs9, rs10) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        insert.bind(1, text)
            .bind(2, moment.toString(u"yyyy年MM月dd日"_s))
            .bind(3, moment.toString(u"HH:mm:ss"_s))
            .bind(4, u"晴"_s)
            .bind(5, title(random, i))
            .bind(6, moment.toString(u"yyyyMMddHHmmss"_s))
            .bind(7, categories[random.bounded(categories.size())])
            .bind(8, last || random.bounded(10) == 0 ? u"1"_s : u"0"_s);
        if (!insert.run())
            qFatal("insert failed");
    }
    if (!transaction.commit())
        qFatal("commit failed");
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
    return fromEnv.isEmpty() ? QDir::tempPath() + u"/vellumine-lifetime"_s
                             : QString::fromLocal8Bit(fromEnv);
}

QString databasePath()
{
    return folder() + u"/user/user.dbf"_s;
}

QString protectedFolder()
{
    return folder() + u"/protected"_s;
}

QString protectedDatabasePath()
{
    return protectedFolder() + u"/user/user.dbf"_s;
}

QString password()
{
    return u"鲸落之年"_s;
}

QByteArray body(QRandomGenerator &random, int bytes)
{
    QByteArray text(bytes, ' ');
    // Words of seven letters from each random number (a letter each takes too long for 2.7 GB),
    // so that lines break between words as they do in what people write.
    for (qsizetype i = 0; i < text.size(); i += 8) {
        quint64 bits = random.generate64();
        for (qsizetype j = i; j < std::min(i + 7, text.size()); ++j, bits >>= 8)
            text[j] = char('a' + (bits & 0xff) % 26);
    }
    return "{\\rtf1\\ansi " + text + "}";
}

// The program builds a diary's full-text index at its first login, so the diaries the benchmarks
// read have theirs, as a user's has from then on.
void ensureIndex(const QString &path, const DatabaseKey &key)
{
    if (!FullTextIndex::build(path, key))
        qFatal("cannot build the full-text index");
}

void ensure()
{
    if (QFile::exists(databasePath())) {
        ensureIndex(databasePath(), DatabaseKey::builtIn());
        return;
    }
    QDir().mkpath(folder() + u"/user"_s);
    // Filled under another name, so that a run cut short leaves no diary that looks complete.
    const QString filling = databasePath() + u".filling"_s;
    QFile::remove(filling);
    QFile::remove(filling + u"-journal"_s);
    fill(filling);
    if (!QFile::rename(filling, databasePath()))
        qFatal("cannot move the filled diary into place");
}

void ensureProtected()
{
    ensure();
    if (QFile::exists(protectedDatabasePath())) {
        const auto key = DiaryUnlock::ownKey(protectedDatabasePath(), password());
        if (!key || !*key)
            qFatal("cannot open the diary under a password");
        ensureIndex(protectedDatabasePath(), **key);
        return;
    }
    QDir().mkpath(protectedFolder() + u"/user"_s);
    // Made under another name, as the diary is filled, and through a backup, which keeps writers
    // of the diary out while it copies.
    const QString making = protectedDatabasePath() + u".making"_s;
    DiaryTemporaries::remove(making);
    DiaryTemporaries::removeLeftovers(making);
    const std::optional<DatabaseKey> key = PasswordKey::fresh(password());
    if (!key || !DiaryMaintenance(databasePath(), DatabaseKey::builtIn()).backup(making)
        || !DiaryMaintenance(making, DatabaseKey::builtIn()).reencrypt(*key)
        || !QFile::rename(making, protectedDatabasePath()))
        qFatal("cannot make the diary under a password");
}

void evictFromPageCache()
{
    // Written pages are on the disk once their transaction has committed, so every page of the
    // file is clean and can be dropped.
    QFile file(databasePath());
    if (!file.open(QIODevice::ReadOnly)
        || ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED) != 0)
        qFatal("cannot drop the diary from the page cache");
}

} // namespace BenchDiary
