#include "app/DataTools.h"

#include "app/AppContext.h"
#include "app/BackgroundTask.h"
#include "app/WaitCursor.h"
#include "platform/Prompter.h"
#include "storage/DiaryUnlock.h"
#include "storage/RecoveryKey.h"

#include <QDir>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace DataTools {

namespace {

// Runs work off the interface thread behind a wait dialog over owner, then says how it went.
void runAndReport(AppContext &context, QWidget &owner, const QString &label,
    BackgroundTask::Work work, const QString &success, const QString &failure,
    ReplacesDiary replaces)
{
    Prompter &prompter = context.prompter();
    BackgroundTask::start(owner, label, std::move(work),
        [&prompter, success, failure, replaces](const StoreStatus &outcome) {
            prompter.message(outcomeMessage(outcome, success, failure, replaces));
        });
}

StoreError refusal(const QString &backup, const QString &cause)
{
    return { StoreError::Kind::Failed, backup, cause };
}

// The key a backup opens with: the diary's own, the built-in one, or the one made from the
// password the user gives for it. A file no key could open is left to the restore, which says
// what is wrong with it.
StoreResult<DatabaseKey> backupKey(AppContext &context, const QString &backup)
{
    for (const DatabaseKey &key : { context.databaseKey(), DatabaseKey::builtIn() }) {
        const StoreResult<bool> opens = DiaryUnlock::opensWith(backup, key);
        if (!opens || *opens)
            return key;
    }
    const std::optional<QString> password = context.prompter().askPassword(
        u"还原数据"_s, u"这份备份是用另一个密码加密的，请输入当时的密码或恢复密钥："_s);
    if (!password)
        return refusal(backup, u"没有输入这份备份的密码。"_s);
    // What has the form of a recovery key is taken for one; a miscopied one may yet be a password.
    const RecoveryKey::Reading reading = RecoveryKey::read(*password);
    const StoreResult<std::optional<DatabaseKey>> key = [&] {
        if (reading == RecoveryKey::Reading::Valid)
            return DiaryUnlock::recoveredKey(backup, *password);
        const WaitCursor waiting;
        return DiaryUnlock::ownKey(backup, *password, context.passwordCost());
    }();
    if (!key)
        return key.error();
    if (!*key) {
        switch (reading) {
        case RecoveryKey::Reading::Valid:
            return refusal(backup, u"输入的恢复密钥不是这份备份的恢复密钥。"_s);
        case RecoveryKey::Reading::Mistyped:
            return refusal(backup, RecoveryKey::miscopied());
        case RecoveryKey::Reading::NotACode:
            break;
        }
        return refusal(backup, u"输入的密码不是这份备份的密码。"_s);
    }
    return **key;
}

const QString restoreFailure = u"还原失败"_s;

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
    const std::optional<QString> source
        = context.prompter().openFile(u"将该数据还原"_s, backupFilter());
    if (!source)
        return;
    const StoreResult<DatabaseKey> sourceKey = backupKey(context, *source);
    if (!sourceKey) {
        context.prompter().message(
            outcomeMessage(sourceKey.error(), QString(), restoreFailure, ReplacesDiary::Yes));
        return;
    }
    runAndReport(
        context, owner, u"正在还原数据，请稍候……"_s,
        [maintenance = DiaryMaintenance(context.paths().database(), context.databaseKey()),
            source = *source, sourceKey = *sourceKey](const DiaryMaintenance::Progress &progress) {
            return maintenance.restore(source, sourceKey, progress);
        },
        u"还原成功"_s, restoreFailure, ReplacesDiary::Yes);
}

QString outcomeMessage(const StoreStatus &outcome, const QString &success, const QString &failure,
    ReplacesDiary replaces)
{
    if (outcome.ok())
        return success;
    const StoreError &error = outcome.error();
    if (error.kind == StoreError::Kind::Locked)
        return error.cause;
    QStringList lines { failure, error.cause };
    if (replaces == ReplacesDiary::Yes)
        lines.append(u"日记本没有改变。"_s);
    return lines.join(u'\n');
}

void showSize(AppContext &context)
{
    const QString file = context.paths().database();
    const std::optional<qint64> bytes = DiaryMaintenance(file, context.databaseKey()).size();
    context.prompter().message(bytes
            ? sizeMessage(*bytes)
            : u"找不到日记数据文件“%1”，无法得知数据大小。"_s.arg(QDir::toNativeSeparators(file)));
}

QString sizeMessage(qint64 bytes)
{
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
