#pragma once

#include "storage/BackupFormat.h"
#include "storage/StoreError.h"

#include <QFile>
#include <QString>

#include <memory>
#include <unordered_map>
#include <unordered_set>

// The pages of every backup in one folder, each stored once: what is there, the page a hash
// names, and new packs of pages that no backup held before.
class BackupPages
{
public:
    using PageSet = std::unordered_set<BackupFormat::PageHash, BackupFormat::PageHashHasher>;

    // folder is the backup folder's `pages` folder.
    explicit BackupPages(QString folder);
    ~BackupPages();
    BackupPages(const BackupPages &) = delete;
    BackupPages &operator=(const BackupPages &) = delete;

    // Reads every finished pack's index. An index that is damaged or of another page size is
    // passed over: its pages count as missing, and a later backup stores them again. A page
    // stored twice is read from the newer pack, which was written after the older was found
    // damaged.
    void load(int pageBytes);
    bool contains(const BackupFormat::PageHash &hash) const;

    // Puts page into the pack this run writes, unless a pack holds it already.
    StoreStatus add(const BackupFormat::PageHash &hash, const char *page);
    // Makes the pack written since the last call one that counts: its pages reach the disk, then
    // its index, each under its final name only once whole.
    StoreStatus finishPack();

    enum class Check {
        // The page's hash is computed again.
        Hash,
        // The engine's own check of every page it decrypts stands in for the hash, which would
        // double the time a backup is read back in.
        Cipher,
    };
    // Reads the page hash names into buffer and checks that it is still that page.
    StoreStatus read(const BackupFormat::PageHash &hash, char *buffer, Check check = Check::Hash);
    // Counts the pages of the packs where read found a damaged page as missing, so that they are
    // stored again; false when read found none.
    bool forgetDamaged();

    // Removes the packs of which fewer than half the pages are in referenced, once their pages
    // that are have been stored in a new pack, and what killed runs left. Only what is older than
    // a day at now: another computer may be writing it into a shared folder right now.
    void removeUnreferenced(const PageSet &referenced, const QDateTime &now);

private:
    struct Place
    {
        int pack;
        qint64 offset;
    };

    StoreStatus append(const BackupFormat::PageHash &hash, const char *page);
    QFile *openPack(int pack);
    StoreError failure(const QString &file, const QString &cause) const;

    QString m_folder;
    int m_pageBytes = 0;
    QStringList m_packs; // the file names of the packs, without their ending
    QList<qsizetype> m_packPages;
    std::unordered_map<BackupFormat::PageHash, Place, BackupFormat::PageHashHasher> m_places;
    std::unordered_map<int, std::unique_ptr<QFile>> m_open;
    std::unordered_set<int> m_damaged;

    // The pack being written and the hashes of its pages, in order.
    std::unique_ptr<QFile> m_writing;
    QString m_writingName;
    QList<BackupFormat::PageHash> m_written;
};
