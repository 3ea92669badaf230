#pragma once

#include "storage/BackupStore.h"

#include <QDate>
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class AppContext;
class QWidget;

// Backs the diary up by itself, so that a dead disk or a deleted folder does not take it: after
// the first save of a day, on a thread of its own so that typing and page turns never wait, and
// at 退出 when something was saved since. The backups go to the folder the user chose, else to
// `backups` in the user folder. A failure is told once, until a backup succeeds again, and is
// tried again at a save an hour later.
class AutoBackup : public QObject
{
public:
    explicit AutoBackup(AppContext &context);

    // Tests of other things leave the backups off; the program has them on.
    void setEnabled(bool enabled) { m_enabled = enabled; }

    QString folder() const;
    bool isDefaultFolder() const;
    BackupStore store() const { return BackupStore(folder()); }
    // From now on backups go to chosen, which exists; the first of them is made at once behind a
    // wait dialog over owner.
    void useFolder(QWidget &owner, const QString &chosen);

    // An entry was saved or deleted.
    void diaryChanged();
    // Whether a backup that a save started runs now.
    bool isRunning() const { return m_started; }
    // Calls leave, after a backup behind a wait dialog over owner when the diary changed since
    // the last one.
    void backUpThen(QWidget &owner, std::function<void()> leave);

    // What the user is told about a backup to folder that failed, newest being the newest.
    static QString failureMessage(const StoreError &error, const QString &folder,
        const std::optional<BackupStore::Backup> &newest, const QDateTime &now);
    // What the user is told once when the backups are on the diary's own disk.
    static QString sameDiskMessage(const QString &folder);
    // A backup as a list shows it: when it was made and what it holds.
    static QString describe(const BackupStore::Backup &backup);

private:
    enum class Even { IfMadeToday, NotIfMadeToday };
    // What a backup needs, copied for the thread it runs on.
    struct Job
    {
        QString folder;
        bool makeFolder;
        QString diary;
        DatabaseKey key;
        QDateTime now;
        Even even;
        std::shared_ptr<std::mutex> running;
    };
    struct Outcome
    {
        // Nothing when the newest backup was already of today.
        std::optional<StoreResult<BackupStore::Backup>> taken;
        std::optional<BackupStore::Backup> newest;
    };
    // Starts a backup when the diary changed on a day that has none yet, unless one runs: its end
    // looks again.
    void startIfDue();
    Job job(Even even) const;
    static Outcome run(const Job &job);
    void runBehindDialog(QWidget &owner, Even even, std::function<void()> then);
    void report(const Outcome &outcome);
    void tellOnceAboutTheDisk();

    AppContext &m_context;
    bool m_enabled = true;
    // Held by a backup while it runs, so that one behind the wait dialog waits for it.
    std::shared_ptr<std::mutex> m_running;
    bool m_started = false;
    bool m_changedSince = false;
    std::optional<QDate> m_lastDay;
    std::optional<QDateTime> m_lastFailure;
    bool m_failureTold = false;
};
