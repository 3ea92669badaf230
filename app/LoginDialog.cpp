/*
 * Shows the non-modal login dialog over the cover, opens the diary with a password, and handles
 * recovery. showFor keeps at most one dialog and wires its signals to the context. On loggedIn it
 * opens the diary, sets up the search index unless the file is closed to writing, and enters the
 * book. confirm tries the typed password, off the interface thread when the diary has its own key.
 * conclude then picks the outcome: wrong password, refusal on the sixth press, plain login, or
 * encryption under the password first. recover checks a recovery key and re-encrypts the diary
 * under a new password. whileBusy disables the buttons during each background step and drops
 * results once the dialog has closed.
 */
#include "app/LoginDialog.h"

#include "app/AppContext.h"
#include "app/ChangePasswordDialog.h"
#include "app/OffThread.h"
#include "app/PasswordChange.h"
#include "app/ReaderLauncher.h"
#include "app/RecoveryOffer.h"
#include "app/RememberedPassword.h"
#include "app/SearchIndexSetup.h"
#include "app/WriterLauncher.h"
#include "appearance/ClickableLabel.h"
#include "appearance/DialogColours.h"
#include "platform/Prompter.h"
#include "storage/DiaryStore.h"
#include "storage/DiaryUnlock.h"
#include "storage/PasswordKey.h"
#include "storage/RecoveryKey.h"
#include "storage/Sqlite.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every press of 确定 counts, right or wrong. The count is reset by load and after the limit is
// reached.
constexpr int attemptLimit = 6;

// The reader in place of the cover and the login, and a writer cut short offered back.
void enterBook(AppContext &context)
{
    ReaderLauncher::showReader(context);
    const ProgramWindows &windows = context.windows();
    // The reader is already shown before the cover, the login and any password-change dialog are
    // closed.
    for (const QPointer<QWidget> &window :
        { windows.cover, windows.login, windows.changePassword }) {
        if (window)
            window->close();
    }
    // A writer open when the program was cut short: its text is offered back at once.
    if (const std::optional<RecoveryRecord> kept
        = RecoveryOffer::ask(context, RecoveryOffer::When::Login))
        WriterLauncher::showRecoveredWriter(context, *kept);
}

// A diary the user closed to writing is theirs to keep as it is: the book opens to be read, and
// nothing at login writes to it.
QString readOnlyNotice(const QString &databaseFile)
{
    return u"日记数据文件“%1”是只读的，本程序不会改动它：您可以阅读、搜索、导出和备份日记，"
           u"但不能写新日记，也不能修改或删除日记。\n要在这本日记里写作，请先退出程序，"
           u"让这个文件可写（例如 chmod u+w），再重新登录。"_s.arg(
               QDir::toNativeSeparators(databaseFile));
}

} // namespace

LoginDialog &LoginDialog::showFor(AppContext &context, QWidget &cover)
{
    // Null when no login dialog is open, since closing one deletes it.
    auto *open = qobject_cast<LoginDialog *>(context.windows().login.data());
    if (!open) {
        open = new LoginDialog(AccountServices::of(context), cover);
        context.windows().login = open;
        // Each connection uses the dialog as its context, so these handlers end with the dialog.
        connect(open, &LoginDialog::changePasswordRequested, open,
            [&context, open] { ChangePasswordDialog::showFor(context, *open); });
        connect(open, &LoginDialog::sortOrderLoaded, open,
            [&context](SortOrder order) { context.setSortOrder(order); });
        connect(open, &LoginDialog::loggedIn, open,
            [&context, open](
                const DatabaseKey &key, std::optional<RecoveryKeyDialog::Occasion> offer) {
                context.openDiary(key);
                const QString diary = context.paths().database();
                // For a read-only file the search index is never set up and the book opens
                // straight away, so nothing is written at login.
                if (Sqlite::isClosedToWriting(diary)) {
                    context.prompter().message(readOnlyNotice(diary));
                    enterBook(context);
                    return;
                }
                // The recovery-key dialog is offered only once the reader exists to own it.
                SearchIndexSetup::ensure(context, *open, [&context, key, offer] {
                    enterBook(context);
                    if (offer && context.windows().reader)
                        RecoveryKeyDialog::showFor(context, *context.windows().reader, key, *offer);
                });
            });
    }
    open->show();
    open->raise();
    open->activateWindow();
    return *open;
}

LoginDialog::LoginDialog(AccountServices services, QWidget &cover)
    : QDialog(&cover)
    , m_services(services)
    , m_password(new QLineEdit(this))
    , m_remember(new QCheckBox(u"记住密码"_s, this))
    , m_confirm(new QPushButton(u"确定"_s, this))
    , m_change(new ClickableLabel(u"修改密码"_s, this))
    , m_forgot(new ClickableLabel(u"忘记密码…"_s, this))
    , m_hint(new QLabel(this))
{
    setObjectName(u"Dialog"_s);
    setWindowTitle(u"登陆"_s);
    setAccessibleName(windowTitle());
    setModal(false);
    // Esc, the close command and the program closing it all end this dialog; the next "打开"
    // loads a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    // m_closed lets whileBusy drop a result that arrives after the dialog has finished.
    connect(this, &QDialog::finished, this, [this] {
        m_closed = true;
        deleteLater();
    });
    setupControls();
    applyDialogColours(*this);
    // Without the diary there is nothing to log in to: the message says why and the cover stays.
    if (!load())
        QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
}

void LoginDialog::setupControls()
{
    m_password->setObjectName(u"Text1"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(u"lineedit-password-character: 42"_s); // shown as "*"
    m_password->setAccessibleName(u"密码"_s);
    m_remember->setObjectName(u"Check1"_s);
    m_confirm->setObjectName(u"Command1"_s);
    // Enter means nothing here: the user presses "确定".
    m_confirm->setAutoDefault(false);
    m_hint->setObjectName(u"Label3"_s);
    m_change->setObjectName(u"Label2"_s);
    m_change->setCursor(Qt::PointingHandCursor);
    m_forgot->setObjectName(u"Label4"_s);
    m_forgot->setCursor(Qt::PointingHandCursor);
    m_forgot->setAccessibleName(u"忘记密码"_s);

    // Rows: hint 0, password 1, remember and change 2, forgot 3, confirm 4.
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_hint, 0, 0, 1, 2);
    layout->addWidget(m_password, 1, 0, 1, 2);
    layout->addWidget(m_remember, 2, 0);
    layout->addWidget(m_change, 2, 1, Qt::AlignRight);
    layout->addWidget(m_forgot, 3, 1, Qt::AlignRight);
    layout->addWidget(m_confirm, 4, 0, 1, 2, Qt::AlignHCenter);
    setMinimumWidth(260);

    connect(m_confirm, &QPushButton::clicked, this, &LoginDialog::confirm);
    connect(m_change, &ClickableLabel::clicked, this, &LoginDialog::changePasswordRequested);
    connect(m_forgot, &ClickableLabel::clicked, this, &LoginDialog::recover);
    // Tab goes through the dialog as it reads, top to bottom.
    setTabOrder(m_remember, m_change);
    setTabOrder(m_change, m_forgot);
    setTabOrder(m_forgot, m_confirm);
}

bool LoginDialog::load()
{
    // Each fresh load gives the user the full number of attempts again.
    m_failedAttempts = 0;
    const StoreResult<DiaryUnlock::Protection> protection
        = DiaryUnlock::protectionOf(m_services.databaseFile);
    if (!protection) {
        m_services.prompter.message(protection.error().text());
        return false;
    }
    // Under the diary's own key, the password field is filled from the separately remembered
    // password. The account record is read only for a diary under the built-in key.
    if (*protection == DiaryUnlock::Protection::OwnKey) {
        const std::optional<QString> remembered = m_services.remembered.read();
        m_password->setText(remembered.value_or(QString()));
        m_remember->setChecked(remembered.has_value());
        return true;
    }
    const StoreResult<AccountRecord> account = m_services.store.readAccount();
    if (!account) {
        m_services.prompter.message(account.error().text());
        return false;
    }
    m_password->setText(account->rememberPassword ? account->password : QString());
    m_remember->setChecked(account->rememberPassword);
    // The hint appears only while the stored password is still the initial one.
    if (account->password == PasswordKey::initialPassword()) {
        m_hint->setText(u"初始密码为 574 "_s);
        m_password->setAccessibleDescription(m_hint->text().trimmed());
    }
    return true;
}

void LoginDialog::confirm()
{
    // Counted before any check, so a press whose attempt fails to read the file still uses up a
    // try.
    ++m_failedAttempts;
    const QString typed = m_password->text().trimmed();
    const bool remember = m_remember->isChecked();
    const StoreResult<DiaryUnlock::Protection> protection
        = DiaryUnlock::protectionOf(m_services.databaseFile);
    // Only making the key from a password takes long enough to keep off the interface thread.
    if (!protection || *protection == DiaryUnlock::Protection::BuiltInKey) {
        // A protection that could not be read also comes here, so conclude shows whatever
        // tryPassword returns.
        conclude(DiaryUnlock::tryPassword(m_services.databaseFile, typed, m_services.passwordCost),
            typed, remember);
        return;
    }
    whileBusy<StoreResult<DiaryUnlock::Attempt>>(
        [file = m_services.databaseFile, typed, cost = m_services.passwordCost] {
            return DiaryUnlock::tryPassword(file, typed, cost);
        },
        [this, typed, remember](const StoreResult<DiaryUnlock::Attempt> &attempt) {
            conclude(attempt, typed, remember);
        });
}

template <typename Result>
void LoginDialog::whileBusy(
    std::function<Result()> work, std::function<void(const Result &)> finish)
{
    setBusy(true);
    OffThread::run<Result>(
        *this, std::move(work), [this, finish = std::move(finish)](const Result &result) {
            setBusy(false);
            // A dialog closed meanwhile logs nobody in.
            if (!m_closed)
                finish(result);
        });
}

void LoginDialog::setBusy(bool busy)
{
    m_confirm->setEnabled(!busy);
    m_change->setEnabled(!busy);
    m_forgot->setEnabled(!busy);
    if (busy)
        m_waiting.emplace();
    else
        m_waiting.reset();
}

void LoginDialog::conclude(
    const StoreResult<DiaryUnlock::Attempt> &attempt, const QString &typed, bool remember)
{
    if (!attempt) {
        m_services.prompter.message(attempt.error().text());
        return;
    }
    const std::optional<DiaryUnlock::Opened> &opened = attempt->opened;
    // True when the diary opened under a key derived from a password rather than the built-in key.
    const bool protectedByPassword = opened && !opened->key.isBuiltIn();
    // True when the diary is still under the built-in key although its account password is no
    // longer the initial one. Such a diary is encrypted under that password before login.
    const bool unprotectedOwnPassword = opened && opened->key.isBuiltIn()
        && opened->account.password != PasswordKey::initialPassword();
    const bool closedToWriting = Sqlite::isClosedToWriting(m_services.databaseFile);
    if (opened) {
        // Only a change is written, and a diary that takes no writing, as on a full disk, still
        // opens for reading.
        if (remember != opened->account.rememberPassword && !closedToWriting) {
            if (const StoreStatus stored
                = DiaryStore(m_services.databaseFile, opened->key).writeRememberPassword(remember);
                !stored)
                m_services.prompter.message(
                    stored.error().text() + u"\n“记住密码”的选择没有保存，日记照常打开。"_s);
        }
        // Only a diary under its own key keeps the password in the remembered store; a built-in
        // diary keeps the choice in its account record.
        if (protectedByPassword)
            m_services.remembered.keep(
                remember ? std::optional(typed) : std::nullopt, m_services.prompter);
        emit sortOrderLoaded(opened->account.sortOrder);
    }
    // The sixth press never logs in, even with the right password: a guard against guessing.
    if (m_failedAttempts >= attemptLimit) {
        m_services.prompter.message(u"请不要尝试登陆他人账号!"_s);
        m_failedAttempts = 0;
        close();
    } else if (!opened) {
        // The initial-password hint replaces "密码错误!" when the attempt reports that the initial
        // password applies.
        m_hint->setText(attempt->initialPassword ? u"初始密码为 574"_s : u"密码错误!"_s);
    } else if (unprotectedOwnPassword && !closedToWriting) {
        // Encryption is skipped for a read-only file, which then logs in under the built-in key.
        protectAndLogIn(typed, remember);
    } else {
        emit loggedIn(opened->key, std::nullopt);
    }
}

void LoginDialog::protectAndLogIn(const QString &password, bool remember)
{
    whileBusy<std::optional<DatabaseKey>>(
        [password, cost = m_services.passwordCost] { return PasswordKey::fresh(password, cost); },
        [this, password, remember](const std::optional<DatabaseKey> &key) {
            // With no key from PasswordKey::fresh, the user logs in under the built-in key and the
            // diary stays as it was.
            if (key)
                reencryptAndLogIn(*key, password, remember);
            else
                emit loggedIn(DatabaseKey::builtIn(), std::nullopt);
        });
}

void LoginDialog::reencryptAndLogIn(const DatabaseKey &key, const QString &password, bool remember)
{
    // Re-encrypts from the built-in key to the new key behind a wait dialog; the callback gets the
    // outcome.
    PasswordChange::reencrypt(*this, m_services.databaseFile, DatabaseKey::builtIn(), key,
        u"正在用您的密码加密日记，请稍候……"_s,
        [this, key, password, remember](const StoreStatus &outcome) {
            if (!outcome) {
                // The diary is as it was and opens as before; the next login tries again.
                m_services.prompter.message(outcome.error().text()
                    + u"\n日记没有改变，仍可照常使用，下次登录时会再试一次。"_s);
                emit loggedIn(DatabaseKey::builtIn(), std::nullopt);
                return;
            }
            if (remember)
                m_services.remembered.keep(password, m_services.prompter);
            m_services.prompter.message(
                u"为了保护您的日记，日记数据文件已改用您的密码加密：不知道密码，谁也无法读取它。"_s
                + PasswordChange::forgottenPasswordWarning());
            // The First occasion makes the login handler show the recovery-key dialog over the
            // reader once the book is open.
            emit loggedIn(key, RecoveryKeyDialog::Occasion::First);
        });
}

void LoginDialog::recover()
{
    Prompter &prompter = m_services.prompter;
    const StoreResult<DiaryUnlock::Protection> protection
        = DiaryUnlock::protectionOf(m_services.databaseFile);
    if (!protection) {
        prompter.message(protection.error().text());
        return;
    }
    // A diary under the built-in key has no recovery key, so the user is told and nothing is
    // asked.
    if (*protection == DiaryUnlock::Protection::BuiltInKey) {
        prompter.message(u"这本日记还没有用您自己的密码加密，所以没有恢复密钥。"_s);
        return;
    }
    const std::optional<QString> typed
        = prompter.askText(u"忘记密码"_s, u"请输入您打印或抄下的恢复密钥："_s);
    if (!typed)
        return;
    // A slip of the hand is told apart from a key that does not fit before any file is tried.
    if (RecoveryKey::read(*typed) != RecoveryKey::Reading::Valid) {
        prompter.message(RecoveryKey::miscopied());
        return;
    }
    const StoreResult<std::optional<DatabaseKey>> recovered
        = DiaryUnlock::recoveredKey(m_services.databaseFile, *typed);
    if (!recovered) {
        prompter.message(recovered.error().text());
        return;
    }
    // An empty result means the key is well formed but does not open this diary.
    if (!*recovered) {
        prompter.message(u"这个恢复密钥打不开这本日记：它属于另一本日记，或者在后来修改密码时"
                         "已经失效。日记没有改变。"_s);
        return;
    }
    recoverWith(**recovered);
}

void LoginDialog::recoverWith(const DatabaseKey &recovered)
{
    Prompter &prompter = m_services.prompter;
    const std::optional<QString> first
        = prompter.askPassword(u"忘记密码"_s, u"恢复密钥正确。请输入新密码："_s);
    if (!first)
        return;
    const std::optional<QString> second
        = prompter.askPassword(u"忘记密码"_s, u"请再输入一次新密码："_s);
    if (!second)
        return;
    // Both entries are trimmed before comparing. For example, " abc" and "abc " both become "abc"
    // and match.
    const QString password = first->trimmed();
    if (password.isEmpty() || second->trimmed() != password) {
        prompter.message(password.isEmpty() ? u"新密码不能为空。日记没有改变。"_s
                                            : u"两次输入的新密码不一样。日记没有改变。"_s);
        return;
    }
    whileBusy<std::optional<DatabaseKey>>(
        [password, cost = m_services.passwordCost] { return PasswordKey::fresh(password, cost); },
        [this, recovered, password](const std::optional<DatabaseKey> &key) {
            if (key)
                replaceKeyAndLogIn(recovered, *key, password);
            else
                m_services.prompter.message(
                    u"内存不足，无法由新密码算出日记的密钥。日记没有改变。"_s);
        });
}

void LoginDialog::replaceKeyAndLogIn(
    const DatabaseKey &recovered, const DatabaseKey &key, const QString &password)
{
    // Re-encrypts from the recovered key to the new key; on failure the old recovery key stays
    // valid.
    PasswordChange::reencrypt(*this, m_services.databaseFile, recovered, key,
        u"正在用新密码重新加密日记，请稍候……"_s, [this, key, password](const StoreStatus &outcome) {
            Prompter &prompter = m_services.prompter;
            if (!outcome) {
                prompter.message(outcome.error().text() + u"\n日记没有改变，恢复密钥仍然有效。"_s);
                return;
            }
            // The account is read again under the new key to get the remember choice and the sort
            // order.
            const StoreResult<AccountRecord> account
                = DiaryStore(m_services.databaseFile, key).readAccount();
            if (!account) {
                prompter.message(account.error().text());
                return;
            }
            // A password remembered was the forgotten one: the new one takes its place.
            m_services.remembered.keep(account->rememberPassword && !key.isBuiltIn()
                    ? std::optional(password)
                    : std::nullopt,
                prompter);
            QString told = u"密码已改为新密码。"_s + PasswordChange::oldRecoveryKeyWarning();
            // A built-in key gets no new recovery key, so login then passes no occasion and no
            // recovery-key dialog shows.
            if (!key.isBuiltIn())
                told += u"请收好接着给您的新恢复密钥。"_s;
            prompter.message(told);
            emit sortOrderLoaded(account->sortOrder);
            emit loggedIn(key,
                key.isBuiltIn() ? std::nullopt
                                : std::optional(RecoveryKeyDialog::Occasion::Renewed));
        });
}
