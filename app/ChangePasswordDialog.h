#pragma once

#include "app/AccountServices.h"
#include "app/RecoveryKeyDialog.h"
#include "app/WaitCursor.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryUnlock.h"

#include <QDialog>

#include <optional>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;

// Changes the diary's one password (Dialog1, "修改密码"); modal over the login dialog or the
// main menu, and open until the user leaves it.
class ChangePasswordDialog : public QDialog
{
    Q_OBJECT

public:
    // Opens the dialog over its owner without blocking; it deletes itself when it closes.
    static ChangePasswordDialog &showFor(AppContext &context, QWidget &owner);

    ChangePasswordDialog(AccountServices services, QWidget &owner);

signals:
    // The diary opens with key from now on.
    void keyChanged(const DatabaseKey &key);
    // The diary's recovery key, which the change has made, is to be shown.
    void recoveryKeyMade(const DatabaseKey &key, RecoveryKeyDialog::Occasion occasion);

private:
    // What the old password opens, and the key of the new one once the old one is right.
    struct Keys
    {
        StoreResult<DiaryUnlock::Attempt> old;
        std::optional<DatabaseKey> fresh;
    };

    void confirm();
    // What the status line says when the change cannot start; nothing once it has started.
    std::optional<QString> change(const Keys &keys, const QString &newPassword);

    AccountServices m_services;
    QLabel *m_status;
    QLineEdit *m_old;
    QLineEdit *m_new;
    QLineEdit *m_repeated;
    QPushButton *m_confirm;
    std::optional<WaitCursor> m_waiting;
    bool m_closed = false;
};
