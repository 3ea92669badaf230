#pragma once

#include "app/AccountServices.h"
#include "storage/DatabaseKey.h"
#include "storage/EntryRecord.h"

#include <QDialog>

class AppContext;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The password dialog between the cover and the reader (Dialog, "登陆"). It is modeless, so the
// cover stays usable while it is open.
class LoginDialog : public QDialog
{
    Q_OBJECT

public:
    // The dialog that is open, brought to the front, or a fresh one owned by the cover.
    static LoginDialog &showFor(AppContext &context, QWidget &cover);

    LoginDialog(AccountServices services, QWidget &cover);

    int failedAttempts() const { return m_failedAttempts; }

signals:
    // The right password was typed, even on the press that does not log in.
    void sortOrderLoaded(SortOrder order);
    // The diary opens with key.
    void loggedIn(const DatabaseKey &key);
    void changePasswordRequested();

private:
    void setupControls();
    bool load();
    void confirm();
    // A diary from before diaries had keys of their own, whose password is not the initial one,
    // is put under the key of its password before the book opens.
    void protectAndLogIn(const QString &password, bool remember);

    AccountServices m_services;
    QLineEdit *m_password;
    QCheckBox *m_remember;
    QPushButton *m_confirm;
    QLabel *m_hint;
    qint16 m_failedAttempts = 0;
};
