#include "storage/DatabaseKey.h"
#include "storage/DiaryFileCheck.h"
#include "storage/DiaryMaintenance.h"
#include "storage/DiaryStore.h"
#include "support/PlainDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// A backup that restore accepts must be a diary the program can use in full.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    DiaryFileCheck::checkBytes(bytes, DatabaseKey::builtIn());

    QTemporaryDir folder;
    const QString plain = folder.filePath(u"plain.db"_s);
    const QString diary = folder.filePath(u"user.dbf"_s);
    // Random bytes never pass the pages' authentication, so the input is also read as a plain
    // database and encrypted with the diary's key: that reaches the checks of tables and rows.
    if (!writeFile(plain, bytes) || !encryptAsDiary(plain, diary))
        return 0;
    const QString restored = folder.filePath(u"user/user.dbf"_s);
    if (!QDir(folder.path()).mkpath(u"user"_s)
        || !DiaryMaintenance(restored, DatabaseKey::builtIn())
                .restore(diary, DatabaseKey::builtIn()))
        return 0;
    DiaryStore store(restored, DatabaseKey::builtIn());
    const auto mustWork = [](const auto &result) {
        if (!result) {
            std::fprintf(stderr, "accepted, then: %s\n", qPrintable(result.error().text()));
            std::abort();
        }
    };
    mustWork(store.readAccount());
    mustWork(store.readDraft());
    mustWork(store.readCategories());
    mustWork(store.listEntries(EntryList::all(SortOrder::Ascending)));
    mustWork(store.listEntries(EntryList::frequent(SortOrder::Descending)));
    mustWork(store.listEntries(EntryList::search(u"一"_s, SortOrder::Ascending)));
    return 0;
}
