#include "storage/DatabaseKey.h"
#include "storage/DiaryFileCheck.h"
#include "storage/DiaryStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Random bytes never pass the pages' authentication, so the input is also read as a plain
// database and encrypted with the diary's key: that reaches the checks of tables and rows.
bool encryptAsDiary(const QString &plain, const QString &diary)
{
    if (!writeFile(diary, QByteArray()))
        return false;
    sqlite3 *db = nullptr;
    bool done = sqlite3_open_v2(plain.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        == SQLITE_OK;
    const QByteArray attach = "ATTACH DATABASE '" + diary.toUtf8() + "' AS diary KEY \"x'"
        + DatabaseKey::rawHex() + "'\"; PRAGMA diary.cipher_page_size = 16384;"
        + "SELECT sqlcipher_export('diary'); DETACH DATABASE diary;";
    done = done && sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

} // namespace

// A backup the check accepts must be a diary the program can use in full.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    DiaryFileCheck::checkBytes(bytes);

    QTemporaryDir folder;
    const QString plain = folder.filePath(u"plain.db"_s);
    const QString diary = folder.filePath(u"user.dbf"_s);
    if (!writeFile(plain, bytes) || !encryptAsDiary(plain, diary))
        return 0;
    if (!DiaryFileCheck::checkFile(diary))
        return 0;
    DiaryStore store(diary);
    if (!store.readAccount() || !store.readDraft() || !store.readCategories()
        || !store.listEntries(EntryList::all(SortOrder::Ascending))
        || !store.listEntries(EntryList::frequent(SortOrder::Descending))
        || !store.listEntries(EntryList::search(u"一"_s, SortOrder::Ascending)))
        std::abort();
    return 0;
}
