#include "app/DataTools.h"

#include "app/AppContext.h"
#include "app/BackgroundTask.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace DataTools {

namespace {

using Copy
    = StoreStatus (DiaryMaintenance::*)(const QString &, const DiaryMaintenance::Progress &) const;

// Nothing happens when the file dialog was cancelled.
void copyAndReport(AppContext &context, QWidget &owner, const std::optional<QString> &file,
    Copy copy, const QString &label, const QString &success, const QString &failure)
{
    if (!file)
        return;
    const DiaryMaintenance maintenance(context.paths().database(), context.databaseKey());
    Prompter &prompter = context.prompter();
    BackgroundTask::start(
        owner, label,
        [maintenance, copy, path = *file](const DiaryMaintenance::Progress &progress) {
            return (maintenance.*copy)(path, progress);
        },
        [&prompter, success, failure](const StoreStatus &outcome) {
            prompter.message(outcomeMessage(outcome, success, failure));
        });
}

} // namespace

QString backupFilter()
{
    return u"数据文件(.mybak)|*.mybak|"_s;
}

void backUp(AppContext &context, QWidget &owner)
{
    copyAndReport(context, owner, context.prompter().saveFile(u"数据备份到"_s, backupFilter()),
        &DiaryMaintenance::backup, u"正在备份数据，请稍候……"_s, u"备份成功"_s, u"备份失败"_s);
}

void restore(AppContext &context, QWidget &owner)
{
    copyAndReport(context, owner, context.prompter().openFile(u"将该数据还原"_s, backupFilter()),
        &DiaryMaintenance::restore, u"正在还原数据，请稍候……"_s, u"还原成功"_s, u"还原失败"_s);
}

QString outcomeMessage(const StoreStatus &outcome, const QString &success, const QString &failure)
{
    if (outcome.ok())
        return success;
    return outcome.error().kind == StoreError::Kind::Locked ? outcome.error().cause : failure;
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
