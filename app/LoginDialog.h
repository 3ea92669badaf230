#pragma once

#include "app/AccountServices.h"
#include "app/RecoveryKeyDialog.h"
#include "app/WaitCursor.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryUnlock.h"
#include "storage/EntryRecord.h"

#include <QDialog>

#include <functional>
#include <optional>

class AppContext;
class ClickableLabel;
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
    // The diary opens with key; its recovery key is shown once the book is open, when offer says
    // so.
    void loggedIn(const DatabaseKey &key, std::optional<RecoveryKeyDialog::Occasion> offer);
    void changePasswordRequested();

private:
    void setupControls();
    bool load();
    void confirm();
    // Makes a key off the interface thread; meanwhile 确定 and 修改密码 wait for it.
    template <typename Result>
    void whileBusy(std::function<Result()> work, std::function<void(const Result &)> finish);
    void setBusy(bool busy);
    void conclude(
        const StoreResult<DiaryUnlock::Attempt> &attempt, const QString &typed, bool remember);
    // A diary from before diaries had keys of their own, whose password is not the initial one,
    // is put under the key of its password before the book opens.
    void protectAndLogIn(const QString &password, bool remember);
    void reencryptAndLogIn(const DatabaseKey &key, const QString &password, bool remember);
    // The way in for whoever forgot the password: the recovery key, then a new password.
    void recover();
    void recoverWith(const DatabaseKey &recovered);
    void replaceKeyAndLogIn(
        const DatabaseKey &recovered, const DatabaseKey &key, const QString &password);

    AccountServices m_services;
    QLineEdit *m_password;
    QCheckBox *m_remember;
    QPushButton *m_confirm;
    ClickableLabel *m_change;
    ClickableLabel *m_forgot;
    QLabel *m_hint;
    std::optional<WaitCursor> m_waiting;
    bool m_closed = false;
    qint16 m_failedAttempts = 0;
};
