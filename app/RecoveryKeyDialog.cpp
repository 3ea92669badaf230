/*
 * Shows and prints a recovery key. Either showFor is given a key directly, or askAndShow first
 * asks for the password and derives the diary's own key on another thread. The dialog keeps a
 * sheet holding the code, the diary's path and today's date, and uses it both for the large
 * on-screen code and for printing. The prompter it is given asks for a printer and reports a
 * failed print.
 */
#include "app/RecoveryKeyDialog.h"

#include "app/AppContext.h"
#include "app/OffThread.h"
#include "appearance/DialogColours.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "storage/DiaryUnlock.h"
#include "storage/RecoveryKey.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Asked, like any value the switch does not return for, falls through to the plain heading.
QString headingFor(RecoveryKeyDialog::Occasion occasion)
{
    switch (occasion) {
    case RecoveryKeyDialog::Occasion::First:
        return u"日记现在用您自己的密码加密。这是它的恢复密钥："_s;
    case RecoveryKeyDialog::Occasion::Renewed:
        return u"密码已修改：以前打印或抄下的恢复密钥已不能再打开日记。这是新的恢复密钥："_s;
    case RecoveryKeyDialog::Occasion::Asked:
        break;
    }
    return u"这是您日记的恢复密钥："_s;
}

} // namespace

RecoveryKeyDialog &RecoveryKeyDialog::showFor(
    AppContext &context, QWidget &owner, const DatabaseKey &key, Occasion occasion)
{
    // The sheet's date is the clock's current date, so a printed sheet records the day it was
    // made.
    auto *dialog = new RecoveryKeyDialog(context.prompter(),
        { RecoveryKey::code(key), context.paths().database(), context.clock().now().date() },
        occasion, owner);
    // The dialog deletes itself when it closes, and open() returns at once instead of waiting for
    // an answer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return *dialog;
}

void RecoveryKeyDialog::askAndShow(AppContext &context, QWidget &owner)
{
    Prompter &prompter = context.prompter();
    // A diary still under the built-in key has no recovery key, so the user is told how to get one
    // and nothing is asked.
    if (context.databaseKey().isBuiltIn()) {
        prompter.message(u"日记还在用初始密码，没有恢复密钥。用“修改密码”设置您自己的密码之后，"
                         "程序就会给您恢复密钥。"_s);
        return;
    }
    const std::optional<QString> password
        = prompter.askPassword(u"恢复密钥"_s, u"请输入日记的密码："_s);
    // A cancelled password prompt ends everything quietly.
    if (!password)
        return;
    // The guard lets the finishing step skip the dialog when the owner has been deleted by the
    // time the result arrives.
    QPointer<QWidget> over(&owner);
    // Deriving the key with the diary's password cost runs off the interface thread. Because the
    // job is owned by owner, deleting owner makes the job wait for the work to end and report
    // nothing.
    OffThread::run<StoreResult<std::optional<DatabaseKey>>>(
        owner,
        [file = context.paths().database(), password = *password, cost = context.passwordCost()] {
            return DiaryUnlock::ownKey(file, password, cost);
        },
        [&context, over](const StoreResult<std::optional<DatabaseKey>> &key) {
            // There are three outcomes: a read error is reported with its own text, no key means
            // the password was wrong, and a key opens the dialog over the owner.
            if (!key)
                context.prompter().message(key.error().text());
            else if (!*key)
                context.prompter().message(u"密码错误，不能显示恢复密钥。"_s);
            else if (over)
                showFor(context, *over, **key, Occasion::Asked);
        });
}

RecoveryKeyDialog::RecoveryKeyDialog(
    Prompter &prompter, RecoveryKeySheet::Sheet sheet, Occasion occasion, QWidget &owner)
    : QDialog(&owner)
    , m_prompter(prompter)
    , m_sheet(std::move(sheet))
{
    setObjectName(u"Dialog11"_s);
    setWindowTitle(u"恢复密钥"_s);
    setAccessibleName(windowTitle());

    auto *heading = new QLabel(headingFor(occasion), this);
    heading->setObjectName(u"Label1"_s);
    heading->setWordWrap(true);
    auto *code = new QLabel(RecoveryKeySheet::inLines(m_sheet.code), this);
    code->setObjectName(u"Label2"_s);
    code->setFont(RecoveryKeySheet::codeFont(16));
    code->setAlignment(Qt::AlignCenter);
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    code->setAccessibleName(u"恢复密钥"_s);
    code->setMargin(12);
    auto *explanation = new QLabel(RecoveryKeySheet::explanation(), this);
    explanation->setObjectName(u"Label3"_s);
    explanation->setWordWrap(true);
    auto *printButton = new QPushButton(u"打印…"_s, this);
    printButton->setObjectName(u"Command1"_s);
    auto *closeButton = new QPushButton(u"关闭"_s, this);
    closeButton->setObjectName(u"Command2"_s);
    // Neither button becomes the default, so pressing Enter clicks neither of them.
    for (QPushButton *button : { printButton, closeButton })
        button->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(code);
    layout->addWidget(explanation);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    setMinimumWidth(480);
    applyDialogColours(*this);
    // The code sits on white, whatever colours the dialog takes.
    setBackgroundColour(*code, Qt::white);

    connect(printButton, &QPushButton::clicked, this, &RecoveryKeyDialog::print);
    // close() goes through WA_DeleteOnClose, so the close button deletes the dialog.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

void RecoveryKeyDialog::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // A false answer from choosePrinter leaves the dialog as it was, with no message.
    if (!m_prompter.choosePrinter(printer))
        return;
    if (!RecoveryKeySheet::print(printer, m_sheet))
        m_prompter.message(u"打印失败：无法在所选的打印机上打印恢复密钥。"_s);
}
