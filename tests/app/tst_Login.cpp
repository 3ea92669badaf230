/*
 * Drives the diary program's login through its real widgets. The cover opens a login dialog, a
 * typed password is confirmed, and either the reader window appears or a hint or message says why
 * not. Each test builds a Program on a fresh application folder and seeds entries or a password
 * through the store. Some tests first re-encrypt the diary under a key made from a password with
 * protect. The tests then press widgets by object name and check the store, the diary file's
 * bytes, the fake secrets keeper and the messages the scripted prompter collected. Results that
 * arrive later are awaited with the QTRY_ macros rather than checked at once.
 */
#include "app/AppContext.h"
#include "app/ChangePasswordDialog.h"
#include "app/CoverWindow.h"
#include "app/LoginDialog.h"
#include "app/RecoveryKeyDialog.h"
#include "appearance/ClickableLabel.h"
#include "format/Rtf.h"
#include "storage/DiaryMaintenance.h"
#include "storage/DiaryUnlock.h"
#include "storage/PasswordKey.h"
#include "storage/RecoveryKey.h"
#include "storage/Sqlite.h"
#include "support/CheapPasswordCost.h"
#include "support/FullDisk.h"
#include "support/TempAppFolder.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A program on a fresh application folder, started on its cover. Its keys are made cheaply
// unless it is told to make them as the shipped program does.
class Program : public TestProgram
{
public:
    // The cover is built on the context in the initializer list, and the cost is set before
    // anything can make a key, so every key the test derives uses it. Only
    // existingDiaryIsProtectedAtLogin passes the shipped cost.
    explicit Program(const PasswordKey::Cost &cost = cheapPasswordCost())
        : cover(new CoverWindow(context))
    {
        context.setPasswordCost(cost);
        cover->show();
    }

    // Reads the login window from the context's window registry. qobject_cast yields null both
    // when no login dialog is registered and when the registered one is gone, which is what the
    // tests poll for after a login or Esc.
    LoginDialog *login() { return qobject_cast<LoginDialog *>(context.windows().login); }

    LoginDialog &open()
    {
        // Clicking the cover's Label5 is what opens the login dialog. A second click while it is
        // open hands back the same dialog (see openAgainShowsTheSameDialogAndEscClosesIt).
        cover->findChild<ClickableLabel *>(u"Label5"_s)->click();
        LoginDialog *dialog = login();
        // Q_ASSERT only acts in debug builds. unusableDiaryKeepsTheCoverUsable expects no dialog,
        // so it clicks the label itself instead of calling open.
        Q_ASSERT(dialog);
        return *dialog;
    }

    // The body is the title as plain text written out as RTF, and the date and time strings are
    // fixed. The last argument is the frequent flag: in
    // correctPasswordOpensTheReaderOnItsFrequentList, only the entry with "1" shows in the
    // reader's frequent list.
    static EntryRecord entry(const QString &key, const QString &title, const QString &frequent)
    {
        QTextDocument body;
        body.setPlainText(title);
        return { Rtf::write(body), u"2026年12月12日"_s, u"10:00:00"_s, u"晴"_s, title, key,
            QString(), frequent };
    }

    void addEntry(const QString &key, const QString &title, const QString &frequent)
    {
        // QVERIFY in a helper returns only from the helper, so a failed insert is recorded while
        // the calling test goes on.
        QVERIFY(context.store().insertEntry(entry(key, title, frequent)).ok());
    }

    // The book and the diary's key go, as when the idle lock falls; the cover comes back.
    void logOut()
    {
        // Deleting the reader through its guarded pointer clears the registry entry, and
        // closeDiary drops the key. A new cover is needed because a successful login deletes the
        // old one.
        delete context.windows().reader.data();
        context.closeDiary();
        cover = new CoverWindow(context);
        cover->show();
    }

    // A guarded pointer, so it turns null when a login closes the cover; several tests assert
    // exactly that.
    QPointer<CoverWindow> cover;
};

// findChild searches all descendants by object name. The assert makes a renamed widget fail at the
// lookup rather than on a null dereference, in debug builds.
template <typename T> T &child(QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    Q_ASSERT(found);
    return *found;
}

// Pressing Return in the dialog does nothing, so confirming takes a click on Command1. The text is
// passed as given; the dialog trims it, as the password "  574 " in
// correctPasswordOpensTheReaderOnItsFrequentList shows.
void enter(LoginDialog &dialog, const QString &password)
{
    child<QLineEdit>(dialog, u"Text1"_s).setText(password);
    child<QPushButton>(dialog, u"Command1"_s).click();
}

// Label3 holds one of three texts: the initial-password hint while the diary still has that
// password, the wrong-password hint after a failed try on a changed password, and nothing once the
// diary has a password of its own.
QString hint(LoginDialog &dialog)
{
    return child<QLabel>(dialog, u"Label3"_s).text();
}

// Whether password opens the program's diary file.
bool opens(Program &program, const QString &password)
{
    // Goes straight to the file with the program's cost, bypassing the open store. It returns
    // false both when the attempt fails to run and when the password is wrong.
    const StoreResult<DiaryUnlock::Attempt> attempt = DiaryUnlock::tryPassword(
        program.folder.paths().database(), password, program.context.passwordCost());
    return attempt && attempt->opened;
}

// Puts a fresh diary under a password of its own, as the change of password does: its key.
std::optional<DatabaseKey> protect(Program &program, const QString &password)
{
    // A fresh key has a salt of its own. The diary is then re-encrypted from the built-in key, so
    // this assumes the diary is still on it.
    const std::optional<DatabaseKey> key
        = PasswordKey::fresh(password, program.context.passwordCost());
    // The key is handed back only when both the account read and the re-encryption succeed;
    // callers QVERIFY the result.
    if (program.context.store().readAccount().ok()
        && DiaryMaintenance(program.folder.paths().database(), DatabaseKey::builtIn())
               .reencrypt(*key)
               .ok())
        return key;
    return std::nullopt;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array. Tests compare two snapshots to prove a login left
    // the file's bytes alone.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The recovery key dialog on screen, if there is one.
RecoveryKeyDialog *keyDialog()
{
    // Only visible top-level widgets count, so a recovery key dialog that was closed reads as
    // absent. changeOfPasswordOffersANewRecoveryKey relies on this after pressing Command2.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"Dialog11"_s && window->isVisible())
            return qobject_cast<RecoveryKeyDialog *>(window);
    }
    return nullptr;
}

// The code the dialog shows, as one line.
QString shownCode(RecoveryKeyDialog &dialog)
{
    // The label breaks the code over lines; joining them with '-' turns "ABCDE\nFGHIJ" into
    // "ABCDE-FGHIJ". That is the form the tests compare with RecoveryKey::code and hand to
    // DiaryUnlock::recoveredKey.
    return child<QLabel>(dialog, u"Label2"_s).text().replace(u'\n', u'-');
}

// Text1 takes the old password, Text2 the new one and Text3 its repetition; Command1 confirms. The
// dialog empties all three boxes after each confirmation, whatever the outcome.
void changePasswordIn(ChangePasswordDialog &dialog, const QString &oldPassword,
    const QString &newPassword, const QString &repeated)
{
    child<QLineEdit>(dialog, u"Text1"_s).setText(oldPassword);
    child<QLineEdit>(dialog, u"Text2"_s).setText(newPassword);
    child<QLineEdit>(dialog, u"Text3"_s).setText(repeated);
    child<QPushButton>(dialog, u"Command1"_s).click();
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies named rows that the slot of the
// same name reads with QFETCH, so the test runs once per row.
class LoginTest : public QObject
{
    Q_OBJECT

private slots:
    void firstStartShowsTheInitialHint();
    void correctPasswordOpensTheReaderOnItsFrequentList();
    void rememberedPasswordIsFilledIn_data();
    void rememberedPasswordIsFilledIn();
    void wrongPasswordKeepsTheDialog_data();
    void wrongPasswordKeepsTheDialog();
    void sixthPressNeverLogsIn();
    void openAgainShowsTheSameDialogAndEscClosesIt();
    void changePassword_data();
    void changePassword();
    void changedPasswordRejectsTheRememberedOne();
    void changedPasswordIsTheRememberedOne_data();
    void changedPasswordIsTheRememberedOne();
    void keyIsMadeWhileTheWindowsGoOn();
    void fullDiskStillOpensTheBookForReading_data();
    void fullDiskStillOpensTheBookForReading();
    void readOnlyDiaryOpensUnchangedAndSaysSo_data();
    void readOnlyDiaryOpensUnchangedAndSaysSo();
    void ownPasswordProtectsTheOpenDiary();
    void existingDiaryIsProtectedAtLogin();
    void diaryFromBeforeTheIndexGetsItAtLogin();
    void rememberedPasswordOfProtectedDiary_data();
    void rememberedPasswordOfProtectedDiary();
    void unusableDiaryKeepsTheCoverUsable();
    void recoveryKeyReplacesAForgottenPassword();
    void recoveryToTheInitialPassword();
    void refusedRecoveryChangesNothing_data();
    void refusedRecoveryChangesNothing();
    void changeOfPasswordOffersANewRecoveryKey_data();
    void changeOfPasswordOffersANewRecoveryKey();
};

// On a fresh folder the dialog is a non-modal child of the cover, with an empty box that hides
// what is typed and an unticked Check1. The hint ends with a blank here, whereas after a wrong try
// it has none (wrongPasswordKeepsTheDialog), and both comparisons are exact.
void LoginTest::firstStartShowsTheInitialHint()
{
    Program program;
    LoginDialog &dialog = program.open();
    QCOMPARE(dialog.windowTitle(), u"登陆"_s);
    QCOMPARE(dialog.parentWidget(), program.cover.data());
    QVERIFY(!dialog.isModal());
    QCOMPARE(child<QLineEdit>(dialog, u"Text1"_s).text(), QString());
    QCOMPARE(child<QLineEdit>(dialog, u"Text1"_s).echoMode(), QLineEdit::Password);
    QVERIFY(!child<QCheckBox>(dialog, u"Check1"_s).isChecked());
    QCOMPARE(hint(dialog), u"初始密码为 574 "_s);
    QCOMPARE(child<QLabel>(dialog, u"Label2"_s).text(), u"修改密码"_s);
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(222, 222, 197));
    QCOMPARE(child<QPushButton>(dialog, u"Command1"_s).palette().color(QPalette::Button),
        QColor(222, 222, 197));
}

// Two entries are stored and only the second has the frequent flag, so the reader's first slot
// must show it and the second slot must stay empty.
void LoginTest::correctPasswordOpensTheReaderOnItsFrequentList()
{
    Program program;
    program.addEntry(u"20261201090000"_s, u"平常的一天"_s, u"0"_s);
    program.addEntry(u"20261202090000"_s, u"常用的一篇"_s, u"1"_s);

    enter(program.open(), u"  574 "_s);

    QWidget *reader = program.context.windows().reader;
    QVERIFY(reader);
    QCOMPARE(reader->objectName(), u"Form3"_s);
    QVERIFY(reader->isVisible());
    // The cover and the dialog go away after the reader is shown, not in the same call, so these
    // checks poll.
    QTRY_VERIFY(!program.cover);
    QTRY_VERIFY(!program.login());
    QVERIFY(child<ClickableLabel>(*reader, u"my(0)"_s).text().contains(u"常用的一篇"_s));
    QCOMPARE(child<ClickableLabel>(*reader, u"my(1)"_s).text(), QString());
    QVERIFY(program.prompter.messages().isEmpty());
}

void LoginTest::rememberedPasswordIsFilledIn_data()
{
    QTest::addColumn<bool>("remember");
    QTest::newRow("ticked") << true;
    QTest::newRow("unticked") << false;
}

// The stored flag starts opposite to the box the test ticks, so the login must write the new
// choice. A stand-alone dialog built on the same services then reads back both the filled-in
// password and the tick.
void LoginTest::rememberedPasswordIsFilledIn()
{
    QFETCH(bool, remember);
    Program program;
    QVERIFY(program.context.store().writeRememberPassword(!remember).ok());
    LoginDialog &dialog = program.open();
    child<QCheckBox>(dialog, u"Check1"_s).setChecked(remember);
    enter(dialog, u"574"_s);
    QTRY_VERIFY(!program.login());

    QWidget owner;
    LoginDialog next(AccountServices::of(program.context), owner);
    QCOMPARE(child<QLineEdit>(next, u"Text1"_s).text(), remember ? u"574"_s : QString());
    QCOMPARE(child<QCheckBox>(next, u"Check1"_s).isChecked(), remember);
}

void LoginTest::wrongPasswordKeepsTheDialog_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expectedHint");
    // While the stored password is still the initial one, a wrong try shows the initial-password
    // hint, without the trailing blank of the first start.
    QTest::newRow("initial password") << u"574"_s << u"初始密码为 574"_s;
    QTest::newRow("changed password") << u"秘密"_s << u"密码错误!"_s;
}

// A wrong password keeps the dialog, the typed text and the cover, and opens no reader. The hint
// depends on whether the stored password is still the initial one.
void LoginTest::wrongPasswordKeepsTheDialog()
{
    QFETCH(QString, stored);
    QFETCH(QString, expectedHint);
    Program program;
    QVERIFY(program.context.store().writePassword(stored).ok());
    LoginDialog &dialog = program.open();
    enter(dialog, u"5744"_s);
    QCOMPARE(hint(dialog), expectedHint);
    QCOMPARE(child<QLineEdit>(dialog, u"Text1"_s).text(), u"5744"_s);
    QVERIFY(dialog.isVisible());
    QVERIFY(program.cover);
    QVERIFY(!program.context.windows().reader);
}

void LoginTest::sixthPressNeverLogsIn()
{
    Program program;
    // Ascending is stored first, so the comparison at the end shows that the refused press still
    // read the order from the store.
    QVERIFY(program.context.store().writeSortOrder(SortOrder::Ascending).ok());
    LoginDialog &dialog = program.open();
    // Five wrong presses bring no message. The sixth press is refused even with the right
    // password, and the dialog closes with a message.
    for (int press = 1; press <= 5; ++press)
        enter(dialog, u"wrong"_s);
    QVERIFY(program.prompter.messages().isEmpty());
    child<QCheckBox>(dialog, u"Check1"_s).setChecked(true);
    enter(dialog, u"574"_s);

    QCOMPARE(program.prompter.messages(), QStringList { u"请不要尝试登陆他人账号!"_s });
    QTRY_VERIFY(!program.login());
    QVERIFY(!program.context.windows().reader);
    QVERIFY(program.cover && program.cover->isVisible());
    // The right password on that press still stored the flag and loaded the order.
    QVERIFY(program.context.store().readAccount()->rememberPassword);
    QCOMPARE(program.context.sortOrder(), SortOrder::Ascending);

    // The count of failed presses belongs to the dialog, so a newly opened one starts at zero and
    // logs in.
    LoginDialog &fresh = program.open();
    QCOMPARE(fresh.failedAttempts(), 0);
    enter(fresh, u"574"_s);
    QVERIFY(program.context.windows().reader);
}

void LoginTest::openAgainShowsTheSameDialogAndEscClosesIt()
{
    Program program;
    LoginDialog &dialog = program.open();
    enter(dialog, u"wrong"_s);
    // Reopening while the dialog is up returns the very same object, and its count of failed
    // presses stays at one.
    QCOMPARE(&program.open(), &dialog);
    QCOMPARE(dialog.failedAttempts(), 1);

    // Enter means nothing in the dialog; Esc closes it.
    QTest::keyClick(&child<QLineEdit>(dialog, u"Text1"_s), Qt::Key_Return);
    QCOMPARE(dialog.failedAttempts(), 1);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTRY_VERIFY(!program.login());
    // After Esc the old dialog is gone, so this open builds a new one with a count of zero.
    QCOMPARE(program.open().failedAttempts(), 0);
}

void LoginTest::changePassword_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("status");
    // stored is the password that must open the diary afterwards: the new one on success, the
    // initial 574 when the change is refused.
    QTest::addColumn<QString>("stored");

    const QString warning = u"\n忘记密码时只有恢复密钥能打开日记，此外再无办法。"_s;
    QTest::newRow("changed") << u"574"_s << u"abc"_s << u"abc"_s
                             << u"新密码为  abc  请牢记"_s + warning << u"abc"_s;
    // Blanks are trimmed from the old password and from both new ones, so " 日记 " matches "日记". The
    // status then shows the trimmed password with two blanks on each side.
    QTest::newRow("blanks around") << u" 574 "_s << u" 日记 "_s << u"日记"_s
                                   << u"新密码为  日记  请牢记"_s + warning << u"日记"_s;
    // Going back to the initial password adds no warning about forgetting it, unlike the first two
    // rows.
    QTest::newRow("back to the initial one")
        << u"574"_s << u"574"_s << u"574"_s << u"新密码为  574  请牢记"_s << u"574"_s;
    QTest::newRow("wrong old") << u"575"_s << u"abc"_s << u"abc"_s << u"旧密码错误"_s << u"574"_s;
    QTest::newRow("old empty") << u"  "_s << u"abc"_s << u"abc"_s << u"请填写完整"_s << u"574"_s;
    // An empty box is reported before the old password is checked, so the wrong old password here
    // never shows.
    QTest::newRow("empty before wrong old")
        << u"575"_s << QString() << u"abc"_s << u"请填写完整"_s << u"574"_s;
    QTest::newRow("new passwords differ")
        << u"574"_s << u"abc"_s << u"abd"_s << u"两次输入的新密码不一样，请重新输入"_s << u"574"_s;
}

// The dialog is shown over the cover, without a login, and is modal. Each row checks the cleared
// boxes, the status text, which password opens the file, and that the dialog stays until Command2
// closes it.
void LoginTest::changePassword()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, repeated);
    QFETCH(QString, status);
    QFETCH(QString, stored);

    Program program;
    ChangePasswordDialog &dialog = ChangePasswordDialog::showFor(program.context, *program.cover);
    QCOMPARE(dialog.windowTitle(), u"修改密码"_s);
    QVERIFY(dialog.isModal());
    changePasswordIn(dialog, oldPassword, newPassword, repeated);

    for (const QString &box : { u"Text1"_s, u"Text2"_s, u"Text3"_s })
        QCOMPARE(child<QLineEdit>(dialog, box).text(), QString());
    // The status comes after the keys are made, so it is polled.
    QTRY_COMPARE(child<QLabel>(dialog, u"Label4"_s).text(), status);
    const QString diary = program.folder.paths().database();
    QVERIFY(opens(program, stored));
    // The built-in key opens the diary exactly while its password is the initial one.
    QCOMPARE(DiaryUnlock::opensWith(diary, DatabaseKey::builtIn()).value(), stored == u"574"_s);
    QVERIFY(dialog.isVisible());
    child<QPushButton>(dialog, u"Command2"_s).click();
    QTRY_VERIFY(!program.context.windows().changePassword);
}

void LoginTest::changedPasswordRejectsTheRememberedOne()
{
    Program program;
    QVERIFY(program.context.store().writeRememberPassword(true).ok());
    LoginDialog &dialog = program.open();
    // With the remember flag stored, the initial password is filled in before anything is typed.
    QCOMPARE(child<QLineEdit>(dialog, u"Text1"_s).text(), u"574"_s);

    // Label2 of the login dialog opens the change of password as that dialog's child and registers
    // it with the context.
    child<ClickableLabel>(dialog, u"Label2"_s).click();
    auto *change = qobject_cast<ChangePasswordDialog *>(program.context.windows().changePassword);
    QVERIFY(change);
    QCOMPARE(change->parentWidget(), &dialog);
    changePasswordIn(*change, u"574"_s, u"新的"_s, u"新的"_s);
    QTRY_VERIFY(child<QLabel>(*change, u"Label4"_s).text().startsWith(u"新密码为"_s));
    change->close();

    // The filled-in text is not refreshed after the change, so confirming it must fail and the new
    // password must be typed.
    QCOMPARE(child<QLineEdit>(dialog, u"Text1"_s).text(), u"574"_s);
    child<QPushButton>(dialog, u"Command1"_s).click();
    QTRY_COMPARE(hint(dialog), u"密码错误!"_s);
    enter(dialog, u"新的"_s);
    QTRY_VERIFY(program.context.windows().reader);

    QWidget owner;
    LoginDialog next(AccountServices::of(program.context), owner);
    // Once the diary has a password of its own, a new dialog shows no hint at all.
    QCOMPARE(hint(next), QString());
}

// With 记住密码 ticked, a change of password through the main menu leaves the keeper of secrets
// the new password and nothing else; the initial password is never kept there.
void LoginTest::changedPasswordIsTheRememberedOne_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("newPassword");
    // kept lists the values the fake secrets keeper must hold after the change: the new password
    // only when it is remembered and is not the initial one.
    QTest::addColumn<QStringList>("kept");

    QTest::newRow("from the initial password")
        << u"574"_s << true << u"新的"_s << QStringList { u"新的"_s };
    QTest::newRow("from a password of its own")
        << u"旧的"_s << true << u"新的"_s << QStringList { u"新的"_s };
    QTest::newRow("back to the initial one") << u"旧的"_s << true << u"574"_s << QStringList();
    QTest::newRow("not remembered") << u"旧的"_s << false << u"新的"_s << QStringList();
}

void LoginTest::changedPasswordIsTheRememberedOne()
{
    QFETCH(QString, oldPassword);
    QFETCH(bool, remember);
    QFETCH(QString, newPassword);
    QFETCH(QStringList, kept);
    Program program;
    // Rows with an old password of their own protect the diary first, so the login below opens a
    // protected file.
    if (oldPassword != u"574"_s)
        QVERIFY(protect(program, oldPassword));
    LoginDialog &dialog = program.open();
    child<QCheckBox>(dialog, u"Check1"_s).setChecked(remember);
    enter(dialog, oldPassword);
    QTRY_VERIFY(program.context.windows().reader);

    ChangePasswordDialog &change
        = ChangePasswordDialog::showFor(program.context, *program.context.windows().reader);
    changePasswordIn(change, oldPassword, newPassword, newPassword);
    QTRY_VERIFY(child<QLabel>(change, u"Label4"_s).text().startsWith(u"新密码为"_s));
    QCOMPARE(program.secrets.secrets.values(), kept);

    // A logout and a fresh dialog show what the next start would see: the new password filled in
    // and ticked only when it was remembered.
    program.logOut();
    LoginDialog &next = program.open();
    QCOMPARE(child<QLineEdit>(next, u"Text1"_s).text(), remember ? newPassword : QString());
    QCOMPARE(child<QCheckBox>(next, u"Check1"_s).isChecked(), remember);
    if (!remember)
        return;
    // Confirming the filled-in text must open the diary with no message, so the kept password
    // really is the new one.
    child<QPushButton>(next, u"Command1"_s).click();
    QTRY_VERIFY(program.context.windows().reader);
    QVERIFY(program.context.isDiaryOpen());
    QVERIFY(program.prompter.messages().isEmpty());
}

// Making the key of a protected diary holds up no window, and the dialog takes no second 确定
// nor 修改密码 until the key is made; closed meanwhile, it goes without logging in.
void LoginTest::keyIsMadeWhileTheWindowsGoOn()
{
    Program program;
    QVERIFY(protect(program, u"心里话"_s));
    LoginDialog &closing = program.open();
    // Esc comes right after confirming, before the key is made, so the key being made must not
    // open the reader or the diary.
    enter(closing, u"心里话"_s);
    QTest::keyClick(&closing, Qt::Key_Escape);
    QTRY_VERIFY(!program.login());
    QVERIFY(!program.context.windows().reader);
    QVERIFY(!program.context.isDiaryOpen());

    LoginDialog &dialog = program.open();
    auto &confirm = child<QPushButton>(dialog, u"Command1"_s);
    // "心里" is a wrong prefix of the password. While it is being checked, both Command1 and the
    // change-of-password label are disabled.
    enter(dialog, u"心里"_s);
    QVERIFY(!confirm.isEnabled());
    QVERIFY(!child<ClickableLabel>(dialog, u"Label2"_s).isEnabled());
    // A mouse click on a disabled button is not delivered, so the count of failed presses stays at
    // one.
    QTest::mouseClick(&confirm, Qt::LeftButton);
    QCOMPARE(dialog.failedAttempts(), 1);
    QTRY_COMPARE(hint(dialog), u"密码错误!"_s);
    QVERIFY(confirm.isEnabled());
    QVERIFY(child<ClickableLabel>(dialog, u"Label2"_s).isEnabled());

    enter(dialog, u"心里话"_s);
    // Right after confirming, the reader is not up yet; it appears once the key is made, which the
    // next check polls for.
    QVERIFY(!program.context.windows().reader);
    QTRY_VERIFY(program.context.windows().reader);
    // The open key must carry the salt stored in the file; otherwise reopening or compacting the
    // diary would not match.
    QCOMPARE(program.context.databaseKey().salt(),
        PasswordKey::saltOf(program.folder.paths().database()));
    QVERIFY(program.prompter.messages().isEmpty());
}

// A login writes only what it changes, and on a disk with no room for that it still opens the
// book for reading; saving then says why it cannot.
void LoginTest::fullDiskStillOpensTheBookForReading_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("rememberBefore");
    QTest::addColumn<bool>("remember");

    // Each row gives the password, the stored remember flag and the box the user ticks. Only the
    // third row changes the flag, so only it has anything to write at login.
    QTest::newRow("nothing to write") << u"574"_s << true << true;
    QTest::newRow("own password, nothing to write") << u"心里话"_s << false << false;
    QTest::newRow("记住密码 changed") << u"574"_s << false << true;
}

void LoginTest::fullDiskStillOpensTheBookForReading()
{
    QFETCH(QString, password);
    QFETCH(bool, rememberBefore);
    QFETCH(bool, remember);
    Program program;
    program.addEntry(u"20261201090000"_s, u"雨夜"_s, u"1"_s);
    QVERIFY(program.context.store().writeRememberPassword(rememberBefore).ok());
    if (password != u"574"_s)
        QVERIFY(protect(program, password));

    // full lives until the end of the test, so it covers both the login and the later insert.
    const FullDisk full;
    LoginDialog &dialog = program.open();
    child<QCheckBox>(dialog, u"Check1"_s).setChecked(remember);
    enter(dialog, password);

    QTRY_VERIFY(program.context.windows().reader);
    const QString diary = program.folder.paths().database();
    const QString noRoom
        = u"无法使用日记数据文件“%1”：磁盘已满，无法写入。"_s.arg(QDir::toNativeSeparators(diary));
    // A message comes only when the tick differs from the stored flag. It joins the no-room text
    // with a note that the choice was not saved and the diary opened as usual.
    QCOMPARE(program.prompter.messages(),
        remember == rememberBefore
            ? QStringList()
            : QStringList { noRoom + u"\n“记住密码”的选择没有保存，日记照常打开。"_s });
    QWidget &reader = *program.context.windows().reader;
    QVERIFY(child<ClickableLabel>(reader, u"my(0)"_s).text().contains(u"雨夜"_s));
    // The flag on file is still the old one, because the write was refused.
    QCOMPARE(program.context.store().readAccount()->rememberPassword, rememberBefore);
    const StoreStatus saved = program.context.store().insertEntry(
        Program::entry(u"20261202090000"_s, u"写不下"_s, u"0"_s));
    QVERIFY(!saved.ok());
    // The failed save reports the same no-room text the login showed.
    QCOMPARE(saved.error().text(), noRoom);
}

void LoginTest::readOnlyDiaryOpensUnchangedAndSaysSo_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("mode");

    // Each case holds what a login would otherwise write: the 记住密码 choice changed, the
    // full-text index to build and, with a password of its own, the encryption under it.
    QTest::newRow("initial password, 0400") << u"574"_s << 0400;
    QTest::newRow("own password, 0444") << u"旧的"_s << 0444;
}

// Stores the password in the account instead of protecting the file, and drops the full-text index
// table through a connection on the built-in key. A login would then have to re-encrypt the file,
// build the index and save the tick. The file is made read-only before the login.
void LoginTest::readOnlyDiaryOpensUnchangedAndSaysSo()
{
    QFETCH(QString, password);
    QFETCH(int, mode);
    Program program;
    program.addEntry(u"20261201090000"_s, u"雨夜"_s, u"1"_s);
    if (password != u"574"_s)
        QVERIFY(program.context.store().writePassword(password).ok());
    const QString diary = program.folder.paths().database();
    {
        Sqlite::Connection connection;
        QVERIFY(connection.open(diary, DatabaseKey::builtIn(), false));
        QVERIFY(connection.execute("DROP TABLE entry_words"));
    }
    // The store lets go of the file before its mode changes and before the bytes are recorded, so
    // the snapshot is the closed file.
    program.context.store().disconnect();
    QVERIFY(::chmod(QFile::encodeName(diary).constData(), mode) == 0);
    const QByteArray before = contentsOf(diary);

    LoginDialog &dialog = program.open();
    child<QCheckBox>(dialog, u"Check1"_s).setChecked(true);
    enter(dialog, password);

    QTRY_VERIFY(program.context.windows().reader);
    // Exactly one message, naming the file as read-only, and the reader still opens on the
    // existing entry.
    QCOMPARE(program.prompter.messages().size(), 1);
    QVERIFY(program.prompter.messages().first().startsWith(
        u"日记数据文件“%1”是只读的"_s.arg(QDir::toNativeSeparators(diary))));
    QWidget &reader = *program.context.windows().reader;
    QVERIFY(child<ClickableLabel>(reader, u"my(0)"_s).text().contains(u"雨夜"_s));
    // A full-text search still finds the entry although the index table was dropped and the file
    // was not written.
    QVERIFY(program.context.store()
                .listEntries(EntryList::fullText(u"雨夜"_s, SortOrder::Ascending))
                ->size()
        == 1);
    const StoreStatus saved = program.context.store().insertEntry(
        Program::entry(u"20261202090000"_s, u"写不进"_s, u"0"_s));
    QVERIFY(!saved.ok());
    QCOMPARE(saved.error().kind, StoreError::Kind::ReadOnly);
    // The store is disconnected before the bytes are compared, so the comparison sees the file as
    // closed.
    program.context.store().disconnect();
    QCOMPARE(contentsOf(diary), before);
    // Value-initialized so that every field starts at zero before stat fills it.
    struct stat info
    {
    };
    QVERIFY(::stat(QFile::encodeName(diary).constData(), &info) == 0);
    // Only the permission bits are compared, so the mode set before the login must be intact.
    QCOMPARE(int(info.st_mode & 0777), mode);
}

void LoginTest::ownPasswordProtectsTheOpenDiary()
{
    // Logs in on the initial password, then changes to a password of its own from the reader. The
    // open store must go on working under the new key.
    Program program;
    program.addEntry(u"20261201090000"_s, u"第一篇"_s, u"0"_s);
    enter(program.open(), u"574"_s);
    QWidget *reader = program.context.windows().reader;
    QVERIFY(reader);
    ChangePasswordDialog &dialog = ChangePasswordDialog::showFor(program.context, *reader);
    changePasswordIn(dialog, u"574"_s, u"心里话"_s, u"心里话"_s);
    // The keys are made off the interface thread, and 确定 waits for them.
    QVERIFY(!child<QPushButton>(dialog, u"Command1"_s).isEnabled());
    QTRY_VERIFY(child<QLabel>(dialog, u"Label4"_s).text().startsWith(u"新密码为  心里话"_s));

    // The open book goes on with the new key, and nothing else opens the file.
    const QString diary = program.folder.paths().database();
    // After the change neither the built-in key nor the old password opens the file; only the new
    // password does.
    QVERIFY(!DiaryUnlock::opensWith(diary, DatabaseKey::builtIn()).value());
    QVERIFY(opens(program, u"心里话"_s));
    QVERIFY(!opens(program, u"574"_s));
    QCOMPARE(PasswordKey::saltOf(diary), program.context.databaseKey().salt());
    // The insert goes through the same store that was open before the change, and the listing
    // finds both entries.
    program.addEntry(u"20261202090000"_s, u"第二篇"_s, u"0"_s);
    QCOMPARE(program.context.store().listEntries(EntryList::all(SortOrder::Ascending))->size(), 2);
    // The diary keeps no password inside: its key is the proof.
    QCOMPARE(program.context.store().readAccount()->password, QString());
    // Compaction writes a new file, which must carry the salt the password's key was made with.
    QVERIFY(DiaryMaintenance(diary, program.context.databaseKey()).compact().ok());
    QVERIFY(opens(program, u"心里话"_s));

    QWidget owner;
    // A new dialog has no hint, and the initial password now gets the wrong-password hint.
    LoginDialog next(AccountServices::of(program.context), owner);
    QCOMPARE(hint(next), QString());
    enter(next, u"574"_s);
    QTRY_COMPARE(hint(next), u"密码错误!"_s);
}

// On the shipped cost of making keys, as every diary of the program's is protected.
void LoginTest::existingDiaryIsProtectedAtLogin()
{
    // Starts from a diary that keeps its password in the account, on the built-in key. The login
    // must move it to a key made from that password, report it once, clear the stored password
    // and, with the box ticked, hand the password to the keeper.
    Program program(PasswordKey::Cost::shipped());
    program.addEntry(u"20261201090000"_s, u"旧日记"_s, u"0"_s);
    QVERIFY(program.context.store().writePassword(u"旧的"_s).ok());
    LoginDialog &dialog = program.open();
    // Because the account holds a password of its own, the dialog shows no hint.
    QCOMPARE(hint(dialog), QString());
    child<QCheckBox>(dialog, u"Check1"_s).setChecked(true);
    enter(dialog, u"旧的"_s);

    QTRY_VERIFY(program.context.windows().reader);
    QCOMPARE(program.prompter.messages().size(), 1);
    QVERIFY(program.prompter.messages().first().contains(u"已改用您的密码加密"_s));
    const QString diary = program.folder.paths().database();
    QVERIFY(!DiaryUnlock::opensWith(diary, DatabaseKey::builtIn()).value());
    QVERIFY(opens(program, u"旧的"_s));
    QVERIFY(program.context.isDiaryOpen());
    QCOMPARE(program.context.store().listEntries(EntryList::all(SortOrder::Ascending))->size(), 1);
    QCOMPARE(program.context.store().readAccount()->password, QString());
    // The keeper stores passwords under the diary's absolute path.
    QCOMPARE(program.secrets.secrets.value(QFileInfo(diary).absoluteFilePath()), u"旧的"_s);
}

void LoginTest::diaryFromBeforeTheIndexGetsItAtLogin()
{
    Program program;
    program.addEntry(u"20261201090000"_s, u"断桥残雪"_s, u"1"_s);
    const QString diary = program.folder.paths().database();
    {
        // A separate connection on the built-in key drops the index table, which leaves the diary
        // as one made before the index existed.
        Sqlite::Connection connection;
        QVERIFY(connection.open(diary, DatabaseKey::builtIn(), false));
        QVERIFY(connection.execute("DROP TABLE entry_words"));
    }
    QVERIFY(!program.context.store().searchIndexes()->complete());
    // The login rebuilds the index without a message. A search for part of a title, "残雪" inside
    // "断桥残雪", then finds the entry.
    enter(program.open(), u"574"_s);

    QTRY_VERIFY(program.context.windows().reader);
    QVERIFY(program.context.store().searchIndexes()->complete());
    QVERIFY(program.prompter.messages().isEmpty());
    const auto found
        = program.context.store().listEntries(EntryList::fullText(u"残雪"_s, SortOrder::Ascending));
    QCOMPARE(found->size(), 1);
}

void LoginTest::rememberedPasswordOfProtectedDiary_data()
{
    QTest::addColumn<bool>("available");
    QTest::newRow("a keeper of secrets") << true;
    QTest::newRow("none") << false;
}

// Runs with and without an available keeper. Two ticked logins show that the missing keeper is
// reported only once, and a last unticked login must empty the keeper.
void LoginTest::rememberedPasswordOfProtectedDiary()
{
    QFETCH(bool, available);
    Program program;
    program.secrets.available = available;
    QVERIFY(protect(program, u"心里话"_s));
    QWidget owner;
    // Each call builds its own dialog on the program's services and waits for one loggedIn signal.
    // The dialog is destroyed when the lambda returns.
    const auto loginTicked = [&](bool remember) {
        LoginDialog dialog(AccountServices::of(program.context), owner);
        QSignalSpy loggedIn(&dialog, &LoginDialog::loggedIn);
        child<QCheckBox>(dialog, u"Check1"_s).setChecked(remember);
        enter(dialog, u"心里话"_s);
        QTRY_COMPARE(loggedIn.size(), 1);
    };
    loginTicked(true);
    loginTicked(true);

    LoginDialog next(AccountServices::of(program.context), owner);
    QCOMPARE(child<QLineEdit>(next, u"Text1"_s).text(), available ? u"心里话"_s : QString());
    QCOMPARE(child<QCheckBox>(next, u"Check1"_s).isChecked(), available);
    // The desktop without a keeper is told once, and the password is in no file of the program.
    QCOMPARE(program.prompter.messages(),
        available
            ? QStringList()
            : QStringList {
                u"无法记住密码：这个桌面没有可用的密码保管服务（Secret Service）。下次登录时请重新输入密码。"_s });
    // The password's UTF-8 bytes must appear in no file of the user folder, whether or not a
    // keeper was there.
    for (const QString &file : QDir(program.folder.paths().userFolder()).entryList(QDir::Files))
        QVERIFY(!TempAppFolder::readFile(program.folder.paths().userFolder() + u'/' + file)
                     .contains(u"心里话"_s.toUtf8()));

    loginTicked(false);
    QVERIFY(program.secrets.secrets.isEmpty());
}

void LoginTest::unusableDiaryKeepsTheCoverUsable()
{
    Program program;
    // 40000 bytes of 'x' stand in for a diary that cannot be opened.
    const QByteArray damaged(40000, 'x');
    program.folder.writeFile(program.folder.paths().database(), damaged);

    // Clicks the cover's label directly, because open would assert on a dialog that is expected
    // not to stay.
    program.cover->findChild<ClickableLabel *>(u"Label5"_s)->click();
    QCOMPARE(program.prompter.messages().size(), 1);
    const QString message = program.prompter.messages().first();
    QVERIFY2(message.contains(QDir::toNativeSeparators(program.folder.paths().database())),
        qPrintable(message));
    QTRY_VERIFY(!program.login());
    QVERIFY(program.cover && program.cover->isVisible());
    // The damaged file is left byte for byte as it was.
    QCOMPARE(TempAppFolder::readFile(program.folder.paths().database()), damaged);
}

// Who forgot the password types the recovery key as copied by hand, sets a new password and is in:
// the diary holds its entries, only the new password and the new recovery key open it, and a
// remembered password is the new one.
void LoginTest::recoveryKeyReplacesAForgottenPassword()
{
    Program program;
    program.addEntry(u"20261201090000"_s, u"第一篇"_s, u"0"_s);
    program.addEntry(u"20261202090000"_s, u"第二篇"_s, u"0"_s);
    const std::optional<DatabaseKey> oldKey = protect(program, u"忘了的"_s);
    QVERIFY(oldKey);
    const QString oldCode = RecoveryKey::code(*oldKey);
    {
        // This earlier login ticks 记住密码, so the keeper holds the forgotten password before
        // recovery. The dialog is destroyed when the scope ends.
        LoginDialog earlier(AccountServices::of(program.context), *program.cover);
        QSignalSpy loggedIn(&earlier, &LoginDialog::loggedIn);
        child<QCheckBox>(earlier, u"Check1"_s).setChecked(true);
        enter(earlier, u"忘了的"_s);
        QTRY_COMPARE(loggedIn.size(), 1);
    }

    LoginDialog &dialog = program.open();
    auto &forgot = child<ClickableLabel>(dialog, u"Label4"_s);
    QCOMPARE(forgot.text(), u"忘记密码…"_s);
    // The "forgot" link takes Tab focus and answers the Space key, which is how it is pressed
    // below.
    QVERIFY(forgot.focusPolicy() & Qt::TabFocus);
    // The prompter answers in queue order: the recovery key as typed text, then the new password
    // and its repetition. The key is lowercased with blanks for hyphens, and the repetition has
    // blanks around it, so both must be normalized.
    program.prompter.queueText(oldCode.toLower().replace(u'-', u' '));
    program.prompter.queuePassword(u"新的"_s);
    program.prompter.queuePassword(u" 新的 "_s);
    QTest::keyClick(&forgot, Qt::Key_Space);

    QTRY_VERIFY(program.context.windows().reader);
    QCOMPARE(program.prompter.prompts().first(),
        (ScriptedPrompter::Prompt { ScriptedPrompter::Dialog::Text, u"忘记密码"_s,
            u"请输入您打印或抄下的恢复密钥："_s, {} }));
    QCOMPARE(program.prompter.messages(),
        QStringList {
            u"密码已改为新密码。以前的恢复密钥已不能再打开日记。请收好接着给您的新恢复密钥。"_s });
    RecoveryKeyDialog *shown = keyDialog();
    QVERIFY(shown);
    QVERIFY(shown->isModal());
    QVERIFY(child<QLabel>(*shown, u"Label1"_s).text().contains(u"以前打印或抄下的恢复密钥"_s));
    const QString newCode = shownCode(*shown);
    // The code shown must be the recovery code of the key the open diary now uses.
    QCOMPARE(newCode, RecoveryKey::code(program.context.databaseKey()));

    const QString diary = program.folder.paths().database();
    QVERIFY(opens(program, u"新的"_s));
    QVERIFY(!opens(program, u"忘了的"_s));
    // The old code no longer recovers the key, while the new one does.
    QCOMPARE(DiaryUnlock::recoveredKey(diary, oldCode).value(), std::nullopt);
    QVERIFY(DiaryUnlock::recoveredKey(diary, newCode).value());
    QCOMPARE(program.context.store().listEntries(EntryList::all(SortOrder::Ascending))->size(), 2);
    // The remembered password was replaced: the keeper holds only the new one.
    QCOMPARE(program.secrets.secrets.values(), QStringList { u"新的"_s });

    shown->close();
    program.logOut();
    LoginDialog &next = program.open();
    QCOMPARE(child<QLineEdit>(next, u"Text1"_s).text(), u"新的"_s);
    child<QPushButton>(next, u"Command1"_s).click();
    QTRY_VERIFY(program.context.windows().reader);
}

// The initial password may be chosen again: the diary goes back to the built-in key, which has
// no recovery key to offer.
void LoginTest::recoveryToTheInitialPassword()
{
    Program program;
    const std::optional<DatabaseKey> oldKey = protect(program, u"忘了的"_s);
    QVERIFY(oldKey);
    // The code is queued exactly as RecoveryKey::code returns it, then the initial password twice.
    program.prompter.queueText(RecoveryKey::code(*oldKey));
    program.prompter.queuePassword(u"574"_s);
    program.prompter.queuePassword(u"574"_s);
    child<ClickableLabel>(program.open(), u"Label4"_s).click();

    QTRY_VERIFY(program.context.windows().reader);
    QCOMPARE(program.prompter.messages(),
        QStringList { u"密码已改为新密码。以前的恢复密钥已不能再打开日记。"_s });
    // The message lacks the sentence about a new recovery key, no key dialog is shown, and the
    // open key is the built-in one.
    QVERIFY(!keyDialog());
    QVERIFY(program.context.databaseKey().isBuiltIn());
    QVERIFY(opens(program, u"574"_s));
}

void LoginTest::refusedRecoveryChangesNothing_data()
{
    QTest::addColumn<bool>("ownPassword");
    // "code" for the diary's recovery key, "other" for another diary's.
    QTest::addColumn<std::optional<QString>>("typed");
    // passwords are queued for the new-password prompts. An empty list leaves those prompts
    // unanswered, as in the last row.
    QTest::addColumn<QStringList>("passwords");
    QTest::addColumn<QStringList>("messages");

    const QStringList same { u"新的"_s, u"新的"_s };
    const QStringList miscopied { u"恢复密钥有误，请检查是否抄错。"_s };
    // Without a password of its own there is no key to derive a code from, so nothing is queued
    // for the key prompt and only the explanation appears.
    QTest::newRow("initial password")
        << false << std::optional<QString>() << same
        << QStringList { u"这本日记还没有用您自己的密码加密，所以没有恢复密钥。"_s };
    QTest::newRow("a character miscopied")
        << true << std::optional(u"code with its first character changed"_s) << same << miscopied;
    QTest::newRow("a group left out")
        << true << std::optional(u"code without its last group"_s) << same << miscopied;
    QTest::newRow("not a code") << true << std::optional(u"忘了的"_s) << same << miscopied;
    QTest::newRow("another diary's key")
        << true << std::optional(u"other"_s) << same
        << QStringList {
               u"这个恢复密钥打不开这本日记：它属于另一本日记，或者在后来修改密码时已经失效。日记没有改变。"_s
           };
    QTest::newRow("new passwords differ")
        << true << std::optional(u"code"_s) << QStringList { u"新的"_s, u"新地"_s }
        << QStringList { u"两次输入的新密码不一样。日记没有改变。"_s };
    QTest::newRow("new password empty")
        << true << std::optional(u"code"_s) << QStringList { u" "_s, u" "_s }
        << QStringList { u"新密码不能为空。日记没有改变。"_s };
    // With no typed code nothing is queued for the key prompt, and cancelling brings no message.
    QTest::newRow("cancelled at the key")
        << true << std::optional<QString>() << same << QStringList();
    QTest::newRow("cancelled at the new password")
        << true << std::optional(u"code"_s) << QStringList() << QStringList();
}

void LoginTest::refusedRecoveryChangesNothing()
{
    QFETCH(bool, ownPassword);
    QFETCH(std::optional<QString>, typed);
    QFETCH(QStringList, passwords);
    QFETCH(QStringList, messages);
    Program program;
    program.addEntry(u"20261201090000"_s, u"第一篇"_s, u"0"_s);
    std::optional<DatabaseKey> key;
    if (ownPassword) {
        key = protect(program, u"忘了的"_s);
        QVERIFY(key);
    }
    // Turns the row's label into the text typed at the key prompt. For "code" it stays the diary's
    // own recovery code.
    if (typed && key) {
        QString code = RecoveryKey::code(*key);
        if (*typed == u"code with its first character changed"_s)
            code[0] = code[0] == u'A' ? u'B' : u'A';
        else if (*typed == u"code without its last group"_s)
            code.chop(6);
        else if (*typed == u"other"_s)
            code = RecoveryKey::code(*PasswordKey::fresh(u"忘了的"_s, cheapPasswordCost()));
        else if (*typed != u"code"_s)
            code = *typed;
        program.prompter.queueText(code);
    }
    for (const QString &password : passwords)
        program.prompter.queuePassword(password);
    // A byte snapshot taken before the dialog opens. Every refused row must leave the file exactly
    // as it was.
    const QByteArray before = TempAppFolder::readFile(program.folder.paths().database());

    LoginDialog &dialog = program.open();
    child<ClickableLabel>(dialog, u"Label4"_s).click();
    QCOMPARE(program.prompter.messages(), messages);
    // After a refusal the dialog still accepts Command1, and no reader was opened.
    QVERIFY(child<QPushButton>(dialog, u"Command1"_s).isEnabled());
    QVERIFY(!program.context.windows().reader);
    QCOMPARE(TempAppFolder::readFile(program.folder.paths().database()), before);
}

// Every change of password puts the diary under a new key: the recovery key shown before stops
// working, which the user is told, and the new one is shown at once; the initial password has
// none.
void LoginTest::changeOfPasswordOffersANewRecoveryKey_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("status");
    // An empty heading means no recovery key dialog is expected, as when returning to the initial
    // password.
    QTest::addColumn<QString>("heading");

    const QString forgotten = u"\n忘记密码时只有恢复密钥能打开日记，此外再无办法。"_s;
    const QString oldKeyGone = u"\n以前的恢复密钥已不能再打开日记。"_s;
    QTest::newRow("the first password of one's own")
        << u"574"_s << u"心里话"_s << u"新密码为  心里话  请牢记"_s + forgotten
        << u"日记现在用您自己的密码加密。这是它的恢复密钥："_s;
    QTest::newRow("from one's own to another")
        << u"旧的"_s << u"新的"_s << u"新密码为  新的  请牢记"_s + forgotten + oldKeyGone
        << u"密码已修改：以前打印或抄下的恢复密钥已不能再打开日记。这是新的恢复密钥："_s;
    QTest::newRow("back to the initial one")
        << u"旧的"_s << u"574"_s << u"新密码为  574  请牢记"_s + oldKeyGone << QString();
}

void LoginTest::changeOfPasswordOffersANewRecoveryKey()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, status);
    QFETCH(QString, heading);
    Program program;
    std::optional<QString> oldCode;
    // For an old password of its own, the diary is protected first and that key's code is kept, to
    // check afterwards that it stopped working.
    if (oldPassword != u"574"_s)
        oldCode = RecoveryKey::code(*protect(program, oldPassword));
    LoginDialog &login = program.open();
    // The change is made from the login dialog, not from the reader, so no login happens in this
    // test.
    child<ClickableLabel>(login, u"Label2"_s).click();
    auto *change = qobject_cast<ChangePasswordDialog *>(program.context.windows().changePassword);
    QVERIFY(change);
    changePasswordIn(*change, oldPassword, newPassword, newPassword);
    QTRY_COMPARE(child<QLabel>(*change, u"Label4"_s).text(), status);

    RecoveryKeyDialog *shown = keyDialog();
    // A key dialog is on screen exactly when the row expects a heading.
    QCOMPARE(shown != nullptr, !heading.isEmpty());
    const QString diary = program.folder.paths().database();
    if (oldCode)
        QCOMPARE(DiaryUnlock::recoveredKey(diary, *oldCode).value(), std::nullopt);
    if (!shown)
        return;
    QCOMPARE(child<QLabel>(*shown, u"Label1"_s).text(), heading);
    QVERIFY(DiaryUnlock::recoveredKey(diary, shownCode(*shown)).value());
    // Command2 closes the key dialog, after which no visible one is left.
    child<QPushButton>(*shown, u"Command2"_s).click();
    QTRY_VERIFY(!keyDialog());
}

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(LoginTest)
#include "tst_Login.moc"
