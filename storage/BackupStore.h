#pragma once

#include "storage/DatabaseKey.h"
#include "storage/StoreError.h"

#include <QDateTime>
#include <QList>
#include <QString>

class BackupPages;
class DiaryPages;

// The automatic backups of a diary in one folder: each a complete diary as it was at one moment,
// encrypted as the diary is (its pages are copied as they are on disk), the pages that did not
// change since an earlier backup stored only once. A backup counts only once it has been read
// back from the folder and opened with the diary's key, its pages checked and its entries
// counted; until then, and whatever happens to the run, it is not listed.
class BackupStore
{
public:
    struct Backup
    {
        QString file; // the snapshot's file
        QDateTime made; // in UTC
        qint64 entries = 0;
    };

    // folder is the backup folder, which must exist: one on a stick that is not plugged in is
    // never made afresh on the disk beneath it.
    explicit BackupStore(QString folder);

    // Backs up the diary as it is now: pages are read while saves go on, and read again until no
    // save came in between. now is the moment the backup is said to be made.
    StoreResult<Backup> take(
        const QString &databaseFile, const DatabaseKey &key, const QDateTime &now) const;
    // The backups that count, the newest first.
    QList<Backup> list() const;
    // Writes the diary backup held out as a file at target, which the restore then checks and
    // puts in the diary's place.
    StoreStatus writeOut(const Backup &backup, const QString &target) const;
    // Removes the backups the history no longer keeps at now, and the pages only they held.
    void prune(const QDateTime &now) const;

    // The bytes the backups take on the disk.
    qint64 bytesOnDisk() const;
    const QString &folder() const { return m_folder; }

private:
    StoreResult<Backup> takeWith(const QString &databaseFile, DiaryPages &diary, BackupPages &store,
        const DatabaseKey &key, const QDateTime &now) const;
    static StoreStatus verify(
        const QString &snapshotFile, BackupPages &store, const DatabaseKey &key, qint64 entries);
    QString snapshots() const;
    QString pages() const;

    QString m_folder;
};
