/*
 * Decides when the diary is backed up and carries the backup out. diaryChanged and startIfDue
 * start a quiet backup on another thread after a change, while backUpThen and useFolder run one
 * behind a wait dialog. Each path copies folder, diary path, key and time into a Job and hands it
 * to the static run. The resulting Outcome goes to report on the interface thread. report updates
 * the last backed-up day, the last failure time and whether the failure was told, which startIfDue
 * consults. Every Job shares one mutex, so two backups of one AutoBackup never write at once.
 */
#include "app/AutoBackup.h"

#include "app/AppContext.h"
#include "app/BackgroundTask.h"
#include "app/OffThread.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "storage/BackupFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Settings section and keys: the chosen folder, and whether the same-disk warning was already
// given, stored as the text True.
const QString section = u"自动备份"_s;
const QString folderKey = u"文件夹"_s;
const QString diskToldKey = u"同盘已提醒"_s;

// A backup that failed is tried again at the first save after this many minutes.
constexpr int minutesBetweenFailures = 60;

QString shown(const QDateTime &moment)
{
    // Converted to local time before formatting, as the day checks in run and report do.
    return moment.toLocalTime().toString(u"yyyy年M月d日 HH:mm"_s);
}

std::optional<quint64> deviceOf(const QString &path)
{
    struct stat info
    {
    };
    // A path that does not exist or cannot be examined gives nothing. tellOnceAboutTheDisk treats
    // that as not the same disk.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info.st_dev;
}

} // namespace

AutoBackup::AutoBackup(AppContext &context)
    : m_context(context)
    , m_running(std::make_shared<std::mutex>())
{ }

QString AutoBackup::folder() const
{
    const QString chosen = m_context.settings().read(section, folderKey, QString());
    // An unset or empty setting means the default folder, backups in the user folder.
    return chosen.isEmpty() ? m_context.paths().userFolder() + u"/backups"_s : chosen;
}

bool AutoBackup::isDefaultFolder() const
{
    return m_context.settings().read(section, folderKey, QString()).isEmpty();
}

// Built on the interface thread, with every value the backup thread needs copied in, so run never
// touches the context. Only the mutex is shared.
AutoBackup::Job AutoBackup::job(Even even) const
{
    return { folder(), isDefaultFolder(), m_context.paths().database(), m_context.databaseKey(),
        m_context.clock().now(), even, m_running };
}

AutoBackup::Outcome AutoBackup::run(const Job &job)
{
    // Blocks while another backup of this object runs, so one behind the wait dialog starts only
    // after a quiet one ends.
    const std::lock_guard running(*job.running);
    Outcome outcome;
    // Only the folder of the program's own choosing is made: one the user chose may be on a
    // stick that is not plugged in, and would be made on the disk beneath it.
    if (job.makeFolder && !BackupFiles::makePrivateFolder(job.folder)) {
        // A folder that cannot be made counts as a failed take; newest stays empty.
        outcome.taken = BackupFiles::writeFailure(job.folder + u"/snapshots"_s, 0);
        return outcome;
    }
    const BackupStore store(job.folder);
    const QList<BackupStore::Backup> before = store.list();
    // The first listed backup is taken as the newest.
    if (!before.isEmpty())
        outcome.newest = before.first();
    // NotIfMadeToday stops here when the newest backup was made on the date of job.now. taken then
    // stays empty, which report treats as success without a new backup.
    if (job.even == Even::NotIfMadeToday && outcome.newest
        && outcome.newest->made.toLocalTime().date() == job.now.date())
        return outcome;
    outcome.taken = store.take(job.diary, job.key, job.now);
    // Pruning happens only after a successful take, and the new backup becomes the newest.
    if (outcome.taken->ok()) {
        store.prune(job.now);
        outcome.newest = **outcome.taken;
    }
    return outcome;
}

void AutoBackup::diaryChanged()
{
    m_changedSince = true;
    startIfDue();
}

void AutoBackup::startIfDue()
{
    // A diary the idle lock closed meanwhile has no key to back it up with: its next save does.
    if (!m_enabled || m_started || !m_changedSince || !m_context.isDiaryOpen())
        return;
    const QDateTime now = m_context.clock().now();
    // Skipped when today already has a backup, or when the last failure was less than 60 × 60 =
    // 3600 seconds ago. m_changedSince stays set, so a later save tries again.
    if (m_lastDay == now.date()
        || (m_lastFailure && m_lastFailure->secsTo(now) < minutesBetweenFailures * 60))
        return;
    // A save during the run sets m_changedSince again. The end handler calls startIfDue, which
    // starts another backup only if the day check and the failure pause allow it.
    m_started = true;
    m_changedSince = false;
    OffThread::run<Outcome>(
        *this,
        [job = job(Even::NotIfMadeToday)] {
            // A backup nobody waits for takes only what the windows leave of the processor.
            QThread::currentThread()->setPriority(QThread::IdlePriority);
            return run(job);
        },
        [this](const Outcome &outcome) {
            m_started = false;
            report(outcome);
            startIfDue();
        });
}

void AutoBackup::backUpThen(QWidget &owner, std::function<void()> leave)
{
    // Nothing to wait for when backups are off, or when nothing changed and no quiet backup runs.
    if (!m_enabled || (!m_changedSince && !m_started)) {
        leave();
        return;
    }
    // Nothing changed since the backup that runs: waiting for it to end is all there is to do.
    const bool changed = m_changedSince;
    // With changes, IfMadeToday backs up even when today has one. With only a quiet backup
    // running, NotIfMadeToday makes run wait on the mutex, find today's backup and take none.
    runBehindDialog(owner, changed ? Even::IfMadeToday : Even::NotIfMadeToday,
        [leave = std::move(leave)] { leave(); });
}

void AutoBackup::useFolder(QWidget &owner, const QString &chosen)
{
    m_context.settings().write(section, folderKey, chosen);
    // Forgetting the day, the failure and the told flag lets the new folder get a backup at once
    // and report a failure of its own.
    m_lastDay.reset();
    m_lastFailure.reset();
    m_failureTold = false;
    runBehindDialog(owner, Even::IfMadeToday, [this] {
        // report sets m_lastDay only when the new folder holds a backup, so the message appears
        // only then.
        if (m_lastDay)
            m_context.prompter().message(
                u"已经备份到新的文件夹“%1”。"_s.arg(QDir::toNativeSeparators(folder())));
    });
}

void AutoBackup::runBehindDialog(QWidget &owner, Even even, std::function<void()> then)
{
    // Cleared before the job is taken; a failure sets it again in report.
    m_changedSince = false;
    auto outcome = std::make_shared<Outcome>();
    BackgroundTask::start(
        owner, u"正在自动备份，请稍候……"_s,
        [job = job(even), outcome](const DiaryMaintenance::Progress &) {
            *outcome = run(job);
            // The task always reports Done: the real result travels in outcome, which the two
            // lambdas share.
            return StoreStatus(Done {});
        },
        [this, outcome, then = std::move(then)](const StoreStatus &) {
            report(*outcome);
            then();
        });
}

void AutoBackup::report(const Outcome &outcome)
{
    const QDateTime now = m_context.clock().now();
    if (outcome.newest)
        m_lastDay = outcome.newest->made.toLocalTime().date();
    // No take, because today already had a backup, counts as success.
    if (!outcome.taken || outcome.taken->ok()) {
        m_lastFailure.reset();
        m_failureTold = false;
        if (outcome.taken)
            tellOnceAboutTheDisk();
        return;
    }
    // A failure keeps the change pending and starts the one-hour pause.
    m_changedSince = true;
    m_lastFailure = now;
    // Only the first failure since the last success is told.
    if (m_failureTold)
        return;
    m_failureTold = true;
    m_context.prompter().message(
        failureMessage(outcome.taken->error(), folder(), outcome.newest, now));
}

void AutoBackup::tellOnceAboutTheDisk()
{
    const SettingsFile &settings = m_context.settings();
    // Told once only, remembered in the settings file.
    if (settings.read(section, diskToldKey, QString()) == u"True"_s)
        return;
    const std::optional<quint64> backups = deviceOf(folder());
    // Compared with the folder holding the database. When either stat fails the warning is skipped
    // and not marked as told, so a later success checks again.
    if (!backups || backups != deviceOf(QFileInfo(m_context.paths().database()).absolutePath()))
        return;
    settings.write(section, diskToldKey, u"True"_s);
    m_context.prompter().message(sameDiskMessage(folder()));
}

QString AutoBackup::failureMessage(const StoreError &error, const QString &folder,
    const std::optional<BackupStore::Backup> &newest, const QDateTime &now)
{
    QStringList lines { u"自动备份没有成功：%1"_s.arg(error.cause),
        u"备份文件夹：%1"_s.arg(QDir::toNativeSeparators(folder)),
        u"日记本没有改变，过一会儿保存日记时会再试。"_s };
    // The age line appears only when there is no backup at all, or when the newest is more than
    // seven days old.
    if (!newest)
        lines.append(u"目前还没有任何自动备份。"_s);
    else if (newest->made.daysTo(now) > 7)
        lines.append(u"最近一次自动备份是在%1，已经超过一周了。"_s.arg(shown(newest->made)));
    lines.append(u"可以在主菜单“数据工具”的“自动备份…”里查看或更换备份文件夹。"_s);
    return lines.join(u'\n');
}

QString AutoBackup::sameDiskMessage(const QString &folder)
{
    return u"日记已经自动备份到“%1”。\n\n这个文件夹和日记在同一块磁盘上：磁盘坏了，备份会和日记一起"
           u"丢失。可以在主菜单“数据工具”的“自动备份…”里把备份放到另一块磁盘、U盘或同步文件夹。"_s
               .arg(QDir::toNativeSeparators(folder));
}

QString AutoBackup::describe(const BackupStore::Backup &backup)
{
    return u"%1　%2篇日记"_s.arg(shown(backup.made)).arg(backup.entries);
}
