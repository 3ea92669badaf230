#include "app/ChangePasswordDialog.h"

#include "app/AppContext.h"
#include "app/OpenDialog.h"
#include "appearance/DialogColours.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

ChangePasswordDialog::ChangePasswordDialog(AccountServices services, QWidget &owner)
    : QDialog(&owner)
    , m_services(services)
    , m_status(new QLabel(this))
    , m_old(new QLineEdit(this))
    , m_new(new QLineEdit(this))
    , m_repeated(new QLineEdit(this))
{
    setObjectName(u"Dialog1"_s);
    setWindowTitle(u"修改密码"_s);
    setAccessibleName(windowTitle());
    setModal(true);
    m_status->setObjectName(u"Label4"_s);
    m_status->setWordWrap(true);
    m_old->setObjectName(u"Text1"_s);
    m_new->setObjectName(u"Text2"_s);
    m_repeated->setObjectName(u"Text3"_s);
    auto *confirmButton = new QPushButton(u"确定"_s, this);
    confirmButton->setObjectName(u"Command1"_s);
    auto *exitButton = new QPushButton(u"退出"_s, this);
    exitButton->setObjectName(u"Command2"_s);
    for (QPushButton *button : { confirmButton, exitButton })
        button->setAutoDefault(false);

    auto *form = new QFormLayout(this);
    form->addRow(m_status);
    form->addRow(u"旧密码"_s, m_old);
    form->addRow(u"新密码"_s, m_new);
    form->addRow(u"新密码"_s, m_repeated);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(confirmButton);
    buttons->addWidget(exitButton);
    form->addRow(buttons);
    setMinimumWidth(280);
    applyDialogColours(*this);

    connect(confirmButton, &QPushButton::clicked, this, &ChangePasswordDialog::confirm);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::close);
}

ChangePasswordDialog &ChangePasswordDialog::showFor(AppContext &context, QWidget &owner)
{
    return openDialog(new ChangePasswordDialog({ context.store(), context.prompter() }, owner),
        context.windows().changePassword);
}

void ChangePasswordDialog::confirm()
{
    m_status->setText(
        change(m_old->text().trimmed(), m_new->text().trimmed(), m_repeated->text().trimmed()));
    for (QLineEdit *box : { m_old, m_new, m_repeated })
        box->clear();
}

QString ChangePasswordDialog::change(
    const QString &oldPassword, const QString &newPassword, const QString &repeated)
{
    if (oldPassword.isEmpty() || newPassword.isEmpty() || repeated.isEmpty())
        return u"请填写完整"_s;
    if (repeated != newPassword)
        return u"两次输入的新密码不一样，请重新输入"_s;
    const StoreResult<AccountRecord> account = m_services.store.readAccount();
    if (!account)
        return account.error().text();
    if (account->password != oldPassword)
        return u"旧密码错误"_s;
    if (const StoreStatus stored = m_services.store.writePassword(newPassword); !stored)
        return stored.error().text();
    return u"新密码为  "_s + newPassword + u"  请牢记"_s;
}
