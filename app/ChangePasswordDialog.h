#pragma once

#include "app/AccountServices.h"
#include "storage/DatabaseKey.h"

#include <QDialog>

class AppContext;
class QLabel;
class QLineEdit;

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

private:
    void confirm();
    // What the status line says when the change cannot start; nothing once it has started.
    std::optional<QString> change(
        const QString &oldPassword, const QString &newPassword, const QString &repeated);

    AccountServices m_services;
    QLabel *m_status;
    QLineEdit *m_old;
    QLineEdit *m_new;
    QLineEdit *m_repeated;
};
