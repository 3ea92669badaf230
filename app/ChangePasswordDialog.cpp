/*
 * Changes the diary password. confirm checks the three boxes, then on another thread tries the old
 * password against the file and makes a key from the new one. change then either writes the new
 * password, when both keys are built in, or re-encrypts the diary under the new key through
 * PasswordChange. On success it remembers the password, emits keyChanged and, for a key of the
 * diary's own, recoveryKeyMade. showFor connects these signals to the context and to the recovery
 * key dialog.
 */
#include "app/ChangePasswordDialog.h"

#include "app/AppContext.h"
#include "app/OffThread.h"
#include "app/OpenDialog.h"
#include "app/PasswordChange.h"
#include "appearance/DialogColours.h"
#include "storage/DiaryStore.h"
#include "storage/DiaryUnlock.h"
#include "storage/PasswordKey.h"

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
    , m_confirm(new QPushButton(u"确定"_s, this))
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
    // The second 新密码 box is heard as what it asks for.
    m_repeated->setAccessibleName(u"再次输入新密码"_s);
    m_confirm->setObjectName(u"Command1"_s);
    auto *exitButton = new QPushButton(u"退出"_s, this);
    exitButton->setObjectName(u"Command2"_s);
    // With auto-default off, neither button becomes the default that Enter in a box would press.
    for (QPushButton *button : { m_confirm, exitButton })
        button->setAutoDefault(false);

    auto *form = new QFormLayout(this);
    form->addRow(m_status);
    form->addRow(u"旧密码"_s, m_old);
    form->addRow(u"新密码"_s, m_new);
    form->addRow(u"新密码"_s, m_repeated);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_confirm);
    buttons->addWidget(exitButton);
    form->addRow(buttons);
    setMinimumWidth(280);
    applyDialogColours(*this);

    connect(m_confirm, &QPushButton::clicked, this, &ChangePasswordDialog::confirm);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::close);
    // Lets key work that ends after the dialog closed see that and change nothing.
    connect(this, &QDialog::finished, this, [this] { m_closed = true; });
}

ChangePasswordDialog &ChangePasswordDialog::showFor(AppContext &context, QWidget &owner)
{
    auto &dialog = openDialog(new ChangePasswordDialog(AccountServices::of(context), owner),
        context.windows().changePassword);
    connect(
        &dialog, &ChangePasswordDialog::keyChanged, &dialog, [&context](const DatabaseKey &key) {
            // Before a login the key is not kept: the login makes it again from the password.
            if (context.isDiaryOpen())
                context.openDiary(key);
        });
    connect(&dialog, &ChangePasswordDialog::recoveryKeyMade, &dialog,
        [&context, &dialog](const DatabaseKey &key, RecoveryKeyDialog::Occasion occasion) {
            RecoveryKeyDialog::showFor(context, dialog, key, occasion);
        });
    return dialog;
}

void ChangePasswordDialog::confirm()
{
    // Trimmed, so leading and trailing spaces do not count. All boxes are cleared before any
    // check, so each attempt types them again.
    const QString oldPassword = m_old->text().trimmed();
    const QString newPassword = m_new->text().trimmed();
    const QString repeated = m_repeated->text().trimmed();
    for (QLineEdit *box : { m_old, m_new, m_repeated })
        box->clear();
    if (oldPassword.isEmpty() || newPassword.isEmpty() || repeated.isEmpty()) {
        m_status->setText(u"请填写完整"_s);
        return;
    }
    if (repeated != newPassword) {
        m_status->setText(u"两次输入的新密码不一样，请重新输入"_s);
        return;
    }
    // The keys are made off the interface thread; meanwhile 确定 waits for them.
    m_confirm->setEnabled(false);
    m_waiting.emplace();
    OffThread::run<Keys>(
        *this,
        [file = m_services.databaseFile, oldPassword, newPassword, cost = m_services.passwordCost] {
            // The new key is made only once the old password has opened the diary.
            Keys keys { DiaryUnlock::tryPassword(file, oldPassword, cost), std::nullopt };
            if (keys.old && keys.old->opened)
                keys.fresh = PasswordKey::fresh(newPassword, cost);
            return keys;
        },
        [this, newPassword](const Keys &keys) {
            m_confirm->setEnabled(true);
            m_waiting.reset();
            // A dialog closed meanwhile changes nothing.
            if (m_closed)
                return;
            // No text back means the re-encryption was started and reports its own status.
            if (const std::optional<QString> refused = change(keys, newPassword))
                m_status->setText(*refused);
        });
}

std::optional<QString> ChangePasswordDialog::change(const Keys &keys, const QString &newPassword)
{
    const StoreResult<DiaryUnlock::Attempt> &attempt = keys.old;
    // A failure to read the file is told first, then a wrong old password, then a new key that
    // could not be made.
    if (!attempt)
        return attempt.error().text();
    if (!attempt->opened)
        return u"旧密码错误"_s;
    const DatabaseKey &oldKey = attempt->opened->key;
    const std::optional<DatabaseKey> &newKey = keys.fresh;
    if (!newKey)
        return u"内存不足，无法由新密码算出日记的密钥。"_s;
    QString confirmation = u"新密码为  "_s + newPassword + u"  请牢记"_s;
    // The login box is filled from the keeper of secrets only for a diary under a key of its own,
    // and only with the password that opens it now.
    const std::optional<QString> remembered
        = attempt->opened->account.rememberPassword && !newKey->isBuiltIn()
        ? std::optional(newPassword)
        : std::nullopt;
    // Both keys built in means the file stays under the same key and only the stored password
    // changes.
    if (oldKey.isBuiltIn() && newKey->isBuiltIn()) {
        // Back to the initial password: the key stays the built-in one.
        if (const StoreStatus stored
            = DiaryStore(m_services.databaseFile, oldKey).writePassword(newPassword);
            !stored)
            return stored.error().text();
        // remembered is always empty here, because the new key is built in.
        m_services.remembered.keep(remembered, m_services.prompter);
        return confirmation;
    }
    if (!newKey->isBuiltIn())
        confirmation += u"\n"_s + PasswordChange::forgottenPasswordWarning();
    // The diary goes under a new key, and the recovery key that was its old key opens it no more.
    if (!oldKey.isBuiltIn())
        confirmation += u"\n"_s + PasswordChange::oldRecoveryKeyWarning();
    // The outcome is handled in the callback, which sets the status text itself.
    PasswordChange::reencrypt(*this, m_services.databaseFile, oldKey, *newKey,
        u"正在用新密码重新加密日记，请稍候……"_s,
        [this, key = *newKey, renewed = !oldKey.isBuiltIn(), confirmation, remembered](
            const StoreStatus &outcome) {
            if (!outcome) {
                m_status->setText(outcome.error().text());
                return;
            }
            m_services.remembered.keep(remembered, m_services.prompter);
            // showFor's handler opens the diary with this key only if a login has opened it.
            emit keyChanged(key);
            m_status->setText(confirmation);
            // A built-in key gets no recovery key. It is Renewed when the old key was the diary's
            // own, and First otherwise.
            if (!key.isBuiltIn())
                emit recoveryKeyMade(key,
                    renewed ? RecoveryKeyDialog::Occasion::Renewed
                            : RecoveryKeyDialog::Occasion::First);
        });
    return std::nullopt;
}
