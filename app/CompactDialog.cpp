/*
 * Shows the advice to read before a compaction and, on 确定, runs the compaction off the interface
 * thread through BackgroundTask. showFor builds the DiaryMaintenance from the context's database
 * path and key, then opens the dialog through openDialog with the context's compact slot. When the
 * work ends, finish words the outcome through DataTools::outcomeMessage, shows it with the
 * prompter and closes the dialog, whether the compaction succeeded or failed.
 */
#include "app/CompactDialog.h"

#include "app/AppContext.h"
#include "app/BackgroundTask.h"
#include "app/DataTools.h"
#include "app/OpenDialog.h"
#include "appearance/DialogColours.h"
#include "platform/Prompter.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

CompactDialog::CompactDialog(DiaryMaintenance maintenance, Prompter &prompter, QWidget &owner)
    : QDialog(&owner)
    , m_maintenance(std::move(maintenance))
    , m_prompter(prompter)
    , m_ok(new QPushButton(u"确定"_s, this))
    , m_cancel(new QPushButton(u"取消"_s, this))
{
    setObjectName(u"Dialog4"_s);
    setWindowTitle(u"忠告"_s);
    setAccessibleName(windowTitle());
    setModal(true);
    auto *text = new QPlainTextEdit(advice().join(u'\n'), this);
    text->setObjectName(u"Text1"_s);
    text->setReadOnly(true);
    text->setAccessibleName(windowTitle());
    m_ok->setObjectName(u"OKButton"_s);
    m_cancel->setObjectName(u"CancelButton"_s);
    // With neither button auto-default, Enter in the dialog does not press 确定 and so cannot start
    // a compaction by itself.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    resize(470, 380);
    applyDialogColours(*this);
    // Gives the text box the window colour as its base, so the advice reads as part of the dialog
    // rather than as a field to type in.
    QPalette paper = text->palette();
    paper.setColor(QPalette::Base, paper.color(QPalette::Window));
    text->setPalette(paper);

    connect(m_ok, &QPushButton::clicked, this, &CompactDialog::compact);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CompactDialog &CompactDialog::showFor(AppContext &context, QWidget &owner)
{
    DiaryMaintenance maintenance(context.paths().database(), context.databaseKey());
    return openDialog(new CompactDialog(std::move(maintenance), context.prompter(), owner),
        context.windows().compact);
}

QStringList CompactDialog::advice()
{
    return { u"执行本操作前，请仔细阅读下面文字。"_s, QString(), u"压缩数据的好处有："_s,
        u"（1）极大程度的减少数据占用的硬盘空间,非常可观。"_s,
        u"（2）在一定程度上具有优化数据执行效率的作用。"_s, QString(), u"压缩数据的风险："_s,
        u"    压缩过程中如遇停电，则可能会引起数据损坏。特别是数"_s,
        u"据庞大，压缩需要一定时间的时候。"_s, QString(), u"忠告："_s,
        u"（1）如果数据文件\"user.dbf\"不是很大，请不要执行本操作。"_s,
        u"（2）执行本操作前，务必先进行数据备份。"_s,
        u"（3）备份文件请另外保存一份在别的磁盘或U盘上。万一数据"_s,
        u"损坏，可以用菜单“数据工具”里的“还原数据”选择备份文件，"_s,
        u"把日记恢复到备份时的样子。"_s, u" "_s, u"点击确定将压缩数据，点击取消将退出操作"_s };
}

void CompactDialog::compact()
{
    // Disabled before the work starts, so a second click cannot start a second compaction and 取消
    // cannot close the dialog while the work runs.
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    // Shared with the work, which may outlive the dialog.
    auto mergeSkipped = std::make_shared<std::optional<StoreError>>();
    BackgroundTask::start(
        *this, u"正在压缩数据，请稍候……"_s,
        [maintenance = m_maintenance, mergeSkipped](const DiaryMaintenance::Progress &) {
            // The pointer lets compact leave a StoreError in the shared optional. The result
            // callback reads it only after the work has returned.
            return maintenance.compact({}, mergeSkipped.get());
        },
        [this, mergeSkipped](const StoreStatus &outcome) { finish(outcome, *mergeSkipped); });
}

void CompactDialog::finish(
    const StoreStatus &outcome, const std::optional<StoreError> &mergeSkipped)
{
    QString message = DataTools::outcomeMessage(outcome, u"压缩数据成功"_s,
        u"压缩数据失败,如果出现运行错误，请还原您的备份。"_s, DataTools::ReplacesDiary::Yes);
    // The note about the index is added only to a success; a failure shows the failure message
    // alone.
    if (outcome.ok() && mergeSkipped)
        message += u"\n全文搜索的索引这次没有整理，搜索不受影响：%1"_s.arg(mergeSkipped->cause);
    m_prompter.message(message);
    // Closes after the message, whatever the outcome.
    close();
}
