/*
 * Carries out the main menu's backup, restore, size and automatic-backup tools, asking and telling
 * the user through the context's prompter. Backups and restores run as BackgroundTask work behind
 * a wait dialog, and outcomeMessage words each ending. A restore may first choose among automatic
 * backups. A chosen automatic backup is written out to a temporary file beside the diary, then
 * restored like any backup file, and the file is removed once done is called. Before any restore
 * work starts, backupKey finds the key that opens the backup: first the diary's key, then the
 * built-in key, and last a password or recovery key the user types.
 */
#include "app/DataTools.h"

#include "app/AppContext.h"
#include "app/BackgroundTask.h"
#include "app/WaitCursor.h"
#include "platform/Prompter.h"
#include "storage/DiaryTemporaries.h"
#include "storage/DiaryUnlock.h"
#include "storage/RecoveryKey.h"

#include <QDir>
#include <QPointer>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace DataTools {

namespace {

// Runs work off the interface thread behind a wait dialog over owner, then calls done and says
// how it went.
void runAndReport(
    AppContext &context, QWidget &owner, const QString &label, BackgroundTask::Work work,
    const QString &success, const QString &failure, ReplacesDiary replaces,
    std::function<void()> done = [] {})
{
    // The callback holds the prompter by reference, so the context's prompter has to outlive the
    // task.
    Prompter &prompter = context.prompter();
    BackgroundTask::start(owner, label, std::move(work),
        [&prompter, success, failure, replaces, done = std::move(done)](
            const StoreStatus &outcome) {
            // done runs before the message, on success and on failure alike.
            done();
            prompter.message(outcomeMessage(outcome, success, failure, replaces));
        });
}

StoreError refusal(const QString &backup, const QString &cause)
{
    // Every refusal is of kind Failed, so outcomeMessage gives the failure line, the cause and,
    // for a restore, the note that the diary is unchanged.
    return { StoreError::Kind::Failed, backup, cause };
}

// The key a backup opens with: the diary's own, the built-in one, or the one made from the
// password the user gives for it. A file no key could open is left to the restore, which says
// what is wrong with it.
StoreResult<DatabaseKey> backupKey(AppContext &context, const QString &backup)
{
    for (const DatabaseKey &key : { context.databaseKey(), DatabaseKey::builtIn() }) {
        const StoreResult<bool> opens = DiaryUnlock::opensWith(backup, key);
        // A key is returned both when it opens the backup and when the check itself fails. For
        // example, if the diary's key cannot even test an unreadable file, that key goes on to the
        // restore, which then reports the file's fault.
        if (!opens || *opens)
            return key;
    }
    const std::optional<QString> password = context.prompter().askPassword(
        u"还原数据"_s, u"这份备份是用另一个密码加密的，请输入当时的密码或恢复密钥："_s);
    // The user cancelled the password question.
    if (!password)
        return refusal(backup, u"没有输入这份备份的密码。"_s);
    // What has the form of a recovery key is taken for one; a miscopied one may yet be a password.
    const RecoveryKey::Reading reading = RecoveryKey::read(*password);
    const StoreResult<std::optional<DatabaseKey>> key = [&] {
        // Only input read as Valid is tried as a recovery key; Mistyped and NotACode input is
        // tried as a password.
        if (reading == RecoveryKey::Reading::Valid)
            return DiaryUnlock::recoveredKey(backup, *password);
        // The wait cursor covers only the password path, while a key is derived at the context's
        // password cost.
        const WaitCursor waiting;
        return DiaryUnlock::ownKey(backup, *password, context.passwordCost());
    }();
    // The lookup itself failed, and its error goes on unchanged.
    if (!key)
        return key.error();
    // Nothing matched, and the message follows how the input read: a well-formed recovery key of
    // another backup, a miscopied one, or a wrong password.
    if (!*key) {
        switch (reading) {
        case RecoveryKey::Reading::Valid:
            return refusal(backup, u"输入的恢复密钥不是这份备份的恢复密钥。"_s);
        case RecoveryKey::Reading::Mistyped:
            return refusal(backup, RecoveryKey::miscopied());
        case RecoveryKey::Reading::NotACode:
            // NotACode leaves the switch for the wrong-password refusal below.
            break;
        }
        return refusal(backup, u"输入的密码不是这份备份的密码。"_s);
    }
    return **key;
}

const QString restoreFailure = u"还原失败"_s;

// Puts the backup in source in the diary's place behind a wait dialog over owner and says how it
// went; done is called once source is no longer needed.
void restoreFile(
    AppContext &context, QWidget &owner, const QString &source, std::function<void()> done)
{
    // The key is found before any work starts, so questions are asked on the interface thread and
    // a refusal never opens the wait dialog.
    const StoreResult<DatabaseKey> sourceKey = backupKey(context, source);
    if (!sourceKey) {
        // done is called on this early exit too, so a temporary copy is still removed.
        done();
        context.prompter().message(
            outcomeMessage(sourceKey.error(), QString(), restoreFailure, ReplacesDiary::Yes));
        return;
    }
    runAndReport(
        context, owner, u"正在还原数据，请稍候……"_s,
        [maintenance = DiaryMaintenance(context.paths().database(), context.databaseKey()), source,
            sourceKey = *sourceKey](const DiaryMaintenance::Progress &progress) {
            return maintenance.restore(source, sourceKey, progress);
        },
        u"还原成功"_s, restoreFailure, ReplacesDiary::Yes, std::move(done));
}

// An automatic backup is first written out beside the diary as a file, which then restores as a
// backup file does.
void restoreAutomatic(AppContext &context, QWidget &owner, const BackupStore::Backup &backup)
{
    const QString diary = context.paths().database();
    const std::optional<QString> copy
        = DiaryTemporaries::create(diary, DiaryTemporaries::Purpose::Restoring);
    // No temporary file could be made, so the restore is reported as failed before any work
    // starts.
    if (!copy) {
        context.prompter().message(outcomeMessage(
            StoreError { StoreError::Kind::Failed, diary, u"无法在日记的文件夹里新建文件。"_s },
            QString(), restoreFailure, ReplacesDiary::Yes));
        return;
    }
    Prompter &prompter = context.prompter();
    // The guarded pointer empties if owner is destroyed during the write-out, so no restore is
    // then started over a deleted window.
    QPointer<QWidget> window = &owner;
    BackgroundTask::start(
        owner, u"正在取出自动备份，请稍候……"_s,
        [store = context.autoBackup().store(), backup, copy = *copy](
            const DiaryMaintenance::Progress &) { return store.writeOut(backup, copy); },
        [&context, &prompter, window, copy = *copy](const StoreStatus &written) {
            const auto removeCopy = [copy] { DiaryTemporaries::remove(copy); };
            if (written && window) {
                // removeCopy is passed as done, so the copy stays until the restore no longer
                // needs it.
                restoreFile(context, *window, copy, removeCopy);
                return;
            }
            removeCopy();
            if (!written)
                prompter.message(
                    outcomeMessage(written, QString(), restoreFailure, ReplacesDiary::Yes));
        });
}

} // namespace

QString backupFilter()
{
    return u"数据文件(.mybak)|*.mybak|"_s;
}

void backUp(AppContext &context, QWidget &owner)
{
    const std::optional<QString> target
        = context.prompter().saveFile(u"数据备份到"_s, backupFilter());
    if (!target)
        return;
    runAndReport(
        context, owner, u"正在备份数据，请稍候……"_s,
        [maintenance = DiaryMaintenance(context.paths().database(), context.databaseKey()),
            target = *target](const DiaryMaintenance::Progress &progress) {
            return maintenance.backup(target, progress);
        },
        u"备份成功"_s, u"备份失败"_s, ReplacesDiary::No);
}

void restore(AppContext &context, QWidget &owner)
{
    const QList<BackupStore::Backup> automatic = context.autoBackup().store().list();
    // The list is offered only when automatic backups exist; otherwise the file dialog opens at
    // once.
    if (!automatic.isEmpty()) {
        QStringList items;
        for (const BackupStore::Backup &backup : automatic)
            items.append(AutoBackup::describe(backup));
        items.append(fromFileItem());
        const std::optional<int> chosen = context.prompter().chooseItem(
            u"还原数据"_s, u"选择一份自动备份，或者从备份文件还原："_s, items);
        if (!chosen)
            return;
        // fromFileItem is the last item, at index automatic.size(). With three backups, 0 to 2
        // restore an automatic backup and 3 falls through to the file dialog.
        if (*chosen < automatic.size()) {
            restoreAutomatic(context, owner, automatic[*chosen]);
            return;
        }
    }
    const std::optional<QString> source
        = context.prompter().openFile(u"将该数据还原"_s, backupFilter());
    if (source)
        restoreFile(context, owner, *source, [] {});
}

QString fromFileItem()
{
    return u"从备份文件还原……"_s;
}

QString outcomeMessage(const StoreStatus &outcome, const QString &success, const QString &failure,
    ReplacesDiary replaces)
{
    if (outcome.ok())
        return success;
    const StoreError &error = outcome.error();
    // A locked diary is told by its cause alone, with no failure line or note.
    if (error.kind == StoreError::Kind::Locked)
        return error.cause;
    // For a failed restore this gives three lines: the failure, the cause and the unchanged-diary
    // note.
    QStringList lines { failure, error.cause };
    if (replaces == ReplacesDiary::Yes)
        lines.append(u"日记本没有改变。"_s);
    return lines.join(u'\n');
}

void showAutomaticBackups(AppContext &context, QWidget &owner)
{
    AutoBackup &automatic = context.autoBackup();
    const BackupStore store = automatic.store();
    const QList<BackupStore::Backup> backups = store.list();
    QStringList lines { u"日记在每天第一次保存后和退出时自动备份。"_s,
        u"备份文件夹：%1"_s.arg(QDir::toNativeSeparators(automatic.folder())) };
    if (backups.isEmpty()) {
        lines.append(u"目前还没有自动备份。"_s);
    } else {
        lines.append(u"最近一次：%1"_s.arg(AutoBackup::describe(backups.first())));
        lines.append(u"共有 %1 份备份，占用 %2MB。"_s.arg(backups.size())
                         .arg(DiaryMaintenance::megabytes(store.bytesOnDisk())));
    }
    // Only a true answer goes on to choosing another folder.
    if (!context.prompter().ask(lines.join(u'\n'), u"更换文件夹…"_s, u"确定"_s))
        return;
    const std::optional<QString> chosen = context.prompter().chooseFolder(u"自动备份到"_s);
    if (chosen)
        automatic.useFolder(owner, *chosen);
}

void showSize(AppContext &context)
{
    const QString file = context.paths().database();
    // An empty size is reported as the diary file not found, with its native path.
    const std::optional<qint64> bytes = DiaryMaintenance(file, context.databaseKey()).size();
    context.prompter().message(bytes
            ? sizeMessage(*bytes) + u"\n\n"_s + context.paths().diaryPlace()
            : u"找不到日记数据文件“%1”，无法得知数据大小。"_s.arg(QDir::toNativeSeparators(file)));
}

QString sizeMessage(qint64 bytes)
{
    // The paragraphs are joined with blank lines between them.
    return QStringList(
        { u"目前数据有 "_s + DiaryMaintenance::megabytes(bytes) + u"MB"_s,
            u"Vellumine数据最大允许2048MB(2GB)"_s, u"如果仅仅记录文字,那么10MB恐怕够记一辈子了"_s,
            u"加入图片与QQ表情是数据变得庞大的根源。"_s,
            u"如果您把Vellumine当成相册使用,请务必经常查看数据大小。"_s,
            u"当数据文件在1500MB左右时,你有两种选择"_s, u"(1)停止加入图片 或者"_s,
            u"(2)把另一份Vellumine当成第二册,另起炉灶继续狂加图片"_s })
        .join(u"\n\n"_s);
}

} // namespace DataTools
