/*
 * Tests the idle lock. After a run without input, whose length comes from a setting and defaults
 * to ten minutes, the lock closes the open diary, takes down the windows that show it and leaves
 * the cover on screen. Program pairs an IdleLock with the test clock. idleFor moves the clock and
 * calls check() directly, so the lock's own timer is kept out of the way except in
 * timerLooksByItself. Cases cover which windows go and which stay, unsaved writing kept for the
 * next login, input restarting the idle time, and dialogs and background work postponing the lock.
 * They also cover the built-in key, a closed diary and a clock set back.
 */
#include "app/BackgroundTask.h"
#include "app/CoverWindow.h"
#include "app/DesignerLauncher.h"
#include "app/IdleLock.h"
#include "app/LoginDialog.h"
#include "app/MenuHost.h"
#include "app/ReaderLauncher.h"
#include "app/RecoveryKeyDialog.h"
#include "app/WriterLauncher.h"
#include "appearance/ClickableLabel.h"
#include "format/Rtf.h"
#include "platform/QtPrompter.h"
#include "platform/RichTextBox.h"
#include "reader/ReaderWindow.h"
#include "settings/SettingsCatalogue.h"
#include "storage/PasswordKey.h"
#include "support/CheapPasswordCost.h"
#include "support/MouseEvents.h"
#include "support/TestProgram.h"
#include "writer/WriterWindow.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QWheelEvent>

#include <functional>
#include <future>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString password = u"秘密"_s;

// The key of a diary under a password of its own, made at the cheapest cost, which the program's
// logins use too.
const DatabaseKey &ownKey()
{
    // The key is static, so it is derived only once per run; the result of fresh is dereferenced
    // without a check.
    static const DatabaseKey key = *PasswordKey::fresh(password, cheapPasswordCost());
    return key;
}

class Program : public TestProgram
{
    // One hour in milliseconds.
    static constexpr int seldom = 3600'000;

public:
    // The lock's own timer looks so seldom that only the cases that wait for it see it.
    explicit Program(int checkIntervalMs = seldom)
        : host(new MenuHost(context))
        , lock(context, checkIntervalMs)
    {
        // Logins made inside the program derive keys at the same cheap cost as ownKey.
        context.setPasswordCost(cheapPasswordCost());
    }

    // With the real dialogs of dialogs.
    explicit Program(Prompter &dialogs)
        : TestProgram(dialogs)
        , host(new MenuHost(context))
        , lock(context, seldom)
    {
        context.setPasswordCost(cheapPasswordCost());
    }

    // As a login leaves the program: the diary open with its key, the reader on screen. A fresh
    // diary is made with the key it is opened with.
    ReaderWindow &logIn(const DatabaseKey &key = ownKey())
    {
        context.openDiary(key);
        ReaderWindow &reader = ReaderLauncher::showReader(context);
        // One check right after the reader opens, at the clock's current time and before any
        // idleFor.
        lock.check();
        return reader;
    }

    // Time passes without input, and the lock's timer looks.
    void idleFor(qint64 seconds)
    {
        // seconds may be zero (another look at the same time) or negative (the clock set back).
        clock.set(clock.now().addSecs(seconds));
        lock.check();
    }

    WriterWindow *writer() { return qobject_cast<WriterWindow *>(context.windows().writer.data()); }
    CoverWindow *cover() { return qobject_cast<CoverWindow *>(context.windows().cover.data()); }

    // Locked means the diary is closed and the cover is visible.
    bool locked() { return !context.isDiaryOpen() && cover() && cover()->isVisible(); }

    MenuHost *host;
    IdleLock lock;
};

// Ten minutes, in seconds.
constexpr qint64 defaultLimit = 10 * 60;

bool shown(const QPointer<QWidget> &window)
{
    return window && window->isVisible();
}

// Takes away an application-modal dialog the lock left on screen, so that a case ends either way;
// true when there was one.
bool closeModalDialog()
{
    // The dialog is rejected instead of deleted, which ends its exec loop so the case can return.
    auto *left = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (left)
        left->done(QDialog::Rejected);
    return left != nullptr;
}

using Open = std::function<void(Program &)>;
using Input = std::function<void(QWidget &)>;
// Puts up a dialog of the program's and tells whether it answered anything (a message box: that
// it was read).
using Dialog = std::function<bool(Prompter &)>;

} // namespace

class IdleLockTest : public QObject
{
    Q_OBJECT

private slots:
    void idleTimeClosesTheDiaryAndItsWindows_data();
    void idleTimeClosesTheDiaryAndItsWindows();
    void unsavedWritingIsOfferedAfterTheNextLogin();
    void inputPutsTheLockOff_data();
    void inputPutsTheLockOff();
    void settingDecidesTheLimit_data();
    void settingDecidesTheLimit();
    void messageBoxPostponesTheLockForAMinute_data();
    void messageBoxPostponesTheLockForAMinute();
    void dialogsCloseAsCancelled_data();
    void dialogsCloseAsCancelled();
    void questionLeftOpenOpensNothingOnTheLockedDiary();
    void workOnTheFilePostponesTheLockUntilItEnds();
    void timerLooksByItself();
    void initialPasswordIsNeverLocked();
    void nothingHappensWhileTheDiaryIsClosed();
    void atTheCoverOnlyTheKeyIsForgotten();
    void clockSetBackDoesNotPutTheLockOff();
};

void IdleLockTest::idleTimeClosesTheDiaryAndItsWindows_data()
{
    QTest::addColumn<Open>("open");
    QTest::addColumn<int>("opened"); // of the windows that work on the diary
    // The count covers only windows in the case's diaryWindows list, here the reader, the category
    // manager and the delete confirmation. The menu, 导出成书 and the recovery key dialog are checked
    // later through othersShown.
    QTest::newRow("reader, category manager, delete confirmation, 导出成书, main menu, "
                  "recovery key")
        << Open([](Program &p) {
               p.host->trigger(u"menu103"_s); // 编辑分类
               p.host->trigger(u"menu202"_s); // 删除
               p.host->trigger(u"menu114"_s); // 导出成书
               p.host->menu(u"menu1"_s).popup({ 100, 100 });
               RecoveryKeyDialog::showFor(
                   p.context, p.host->owner(), ownKey(), RecoveryKeyDialog::Occasion::Asked);
           })
        << 3;
    // Four windows of diaryWindows are expected visible after these commands.
    QTest::newRow("writer, change password, about, compact") << Open([](Program &p) {
        WriterLauncher::showWriter(p.context, WriterMode::New);
        p.host->trigger(u"menu109"_s); // 修改密码
        p.host->trigger(u"menu117"_s); // 关于
        p.host->trigger(u"menu113"_s); // 压缩数据
    }) << 4;
}

void IdleLockTest::idleTimeClosesTheDiaryAndItsWindows()
{
    QFETCH(Open, open);
    QFETCH(int, opened);
    Program program;
    program.logIn();
    DesignerLauncher::showContentsDesigner(program.context);
    open(program);
    const ProgramWindows &windows = program.context.windows();
    const QList<QPointer<QWidget>> diaryWindows
        = { windows.writer, windows.reader, windows.changePassword, windows.about, windows.compact,
              windows.deleteConfirmation, windows.categoryManager };
    // Checks that the setup really opened the expected windows before any idle time passes.
    QCOMPARE(std::count_if(diaryWindows.cbegin(), diaryWindows.cend(), shown), opened);

    // At 599 seconds the diary is still open, and the 600th second locks it.
    program.idleFor(defaultLimit - 1);
    QVERIFY(program.context.isDiaryOpen());
    QVERIFY(!program.cover());
    program.idleFor(1);

    QVERIFY(program.locked());
    // The designers show no part of the diary; what they are designing stays. Every other window
    // goes, 导出成书 too, which is modal over its book alone.
    const auto othersShown = [&] {
        // Counts every visible top-level window apart from the cover and the contents designer.
        // QTRY allows for windows that close a little later.
        const QWidgetList shownNow = QApplication::topLevelWidgets();
        return std::count_if(shownNow.cbegin(), shownNow.cend(), [&](const QWidget *window) {
            return window->isVisible() && window != program.cover()
                && window != windows.contentsDesigner;
        });
    };
    QTRY_COMPARE(othersShown(), 0);
    QVERIFY(shown(windows.contentsDesigner));
    QVERIFY(program.prompter.messages().isEmpty());
    // The way back is the login.
    program.cover()->findChild<ClickableLabel *>(u"Label5"_s)->click();
    QVERIFY(shown(windows.login));
}

void IdleLockTest::unsavedWritingIsOfferedAfterTheNextLogin()
{
    Program program;
    program.logIn();
    WriterWindow &writer = WriterLauncher::showWriter(program.context, WriterMode::New);
    // Text2 takes the title; both it and the body are left unsaved when the lock comes.
    writer.findChild<QLineEdit *>(u"Text2"_s)->insert(u"午后"_s);
    writer.body().insertPlainText(u"写到一半就走开了"_s);
    program.idleFor(defaultLimit);
    QVERIFY(program.locked());
    QTRY_VERIFY(!program.writer());

    program.cover()->findChild<ClickableLabel *>(u"Label5"_s)->click();
    auto *login = qobject_cast<LoginDialog *>(program.context.windows().login.data());
    QVERIFY(login);
    // Text1 is the password box and Command1 the login button.
    login->findChild<QLineEdit *>(u"Text1"_s)->setText(password);
    login->findChild<QPushButton *>(u"Command1"_s)->click();
    QTRY_VERIFY(shown(program.context.windows().reader));

    // The writer asks whether to take back the kept text; answering yes fills it with the title
    // and body from before the lock.
    program.prompter.queueAnswer(true);
    program.host->trigger(u"menu101"_s); // 记事
    QVERIFY(program.writer());
    QCOMPARE(program.writer()->body().toPlainText(), u"写到一半就走开了"_s);
    QCOMPARE(program.writer()->fields().title, u"午后"_s);
}

void IdleLockTest::inputPutsTheLockOff_data()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("key press") << Input(
        [](QWidget &page) { QTest::keyClick(&page, Qt::Key_Shift); });
    QTest::newRow("mouse press") << Input([](QWidget &page) {
        const QPoint at = page.mapToGlobal(QPoint(5, 5));
        sendMouse(page, QEvent::MouseButtonPress, Qt::LeftButton, at);
        sendMouse(page, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    });
    QTest::newRow("mouse move") << Input([](QWidget &page) {
        sendMouse(page, QEvent::MouseMove, Qt::NoButton, page.mapToGlobal(QPoint(5, 5)));
    });
    QTest::newRow("wheel") << Input([](QWidget &page) {
        QWheelEvent wheel(QPointF(5, 5), page.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&page, &wheel);
    });
}

void IdleLockTest::inputPutsTheLockOff()
{
    QFETCH(Input, input);
    Program program;
    ReaderWindow &reader = program.logIn();
    program.idleFor(defaultLimit - 60);
    // Input goes to the reader's RichTextBox1 after 540 idle seconds.
    input(*reader.findChild<RichTextBox *>(u"RichTextBox1"_s));
    program.idleFor(0); // the timer's next look, a moment later
    // Starting again from the input, 599 more seconds keep the diary open and one more locks it.
    // Without the input it would have locked well before.
    program.idleFor(defaultLimit - 1);
    QVERIFY(program.context.isDiaryOpen());
    QVERIFY(shown(program.context.windows().reader));
    program.idleFor(1);
    QVERIFY(program.locked());
}

void IdleLockTest::settingDecidesTheLimit_data()
{
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("limit"); // seconds; 0 never locks

    // Values are minutes. Missing, negative, non-numeric and empty values all fall back to ten
    // minutes.
    QTest::newRow("missing") << false << QString() << defaultLimit;
    QTest::newRow("0 never locks") << true << u"0"_s << qint64(0);
    QTest::newRow("5") << true << u"5"_s << qint64(5 * 60);
    // 1.5 minutes is 90 seconds.
    QTest::newRow("a fraction") << true << u"1.5"_s << qint64(90);
    QTest::newRow("blanks around it") << true << u" 3 "_s << qint64(3 * 60);
    QTest::newRow("negative") << true << u"-5"_s << defaultLimit;
    QTest::newRow("not a number") << true << u"十分钟"_s << defaultLimit;
    QTest::newRow("empty") << true << QString() << defaultLimit;
}

void IdleLockTest::settingDecidesTheLimit()
{
    QFETCH(bool, written);
    QFETCH(QString, value);
    QFETCH(qint64, limit);
    Program program;
    if (written)
        QVERIFY(program.context.settings().write(
            SettingsCatalogue::Section::lock, SettingsCatalogue::Key::idleMinutes, value));
    program.logIn();

    if (limit == 0) {
        // A year and a day in seconds, to show that 0 never locks.
        program.idleFor(366 * 24 * 3600);
        QVERIFY(program.context.isDiaryOpen());
        return;
    }
    program.idleFor(limit - 1);
    QVERIFY(program.context.isDiaryOpen());
    program.idleFor(1);
    QVERIFY(program.locked());
}

void IdleLockTest::messageBoxPostponesTheLockForAMinute_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::newRow("message") << Dialog([](Prompter &p) {
        p.message(u"备份成功"_s);
        return true;
    });
    // The answer it proposes keeps the text it offers back; the lock then keeps it again.
    QTest::newRow("question") << Dialog(
        [](Prompter &p) { return p.ask(u"要恢复吗？"_s, u"恢复"_s, u"放弃"_s); });
}

void IdleLockTest::messageBoxPostponesTheLockForAMinute()
{
    QFETCH(Dialog, dialog);
    Program program;
    program.logIn();
    QtPrompter prompter;
    bool lockedWithinTheMinute = true;
    bool leftOpen = false;
    // The dialog blocks in its own loop, so the clock moves inside that loop through a zero-delay
    // timer. At 659 seconds the diary is still open, and at 660 the lock closes it and the dialog.
    QTimer::singleShot(0, [&] {
        program.idleFor(defaultLimit + 59);
        lockedWithinTheMinute = !program.context.isDiaryOpen();
        program.idleFor(1);
        // False here means the lock itself took the dialog down, with nothing left for
        // closeModalDialog.
        leftOpen = closeModalDialog();
    });
    // A message box counts as read and the question returns its proposed answer, true, even though
    // the lock closed them.
    QVERIFY(dialog(prompter));
    QVERIFY(!lockedWithinTheMinute);
    QVERIFY(!leftOpen);
    // Once the caller has its answer and has gone on.
    QTRY_VERIFY(program.locked());
}

void IdleLockTest::dialogsCloseAsCancelled_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::newRow("font") << Dialog([](Prompter &p) {
        // Each row returns whether the dialog gave a result; closed by the lock, every one must
        // report nothing chosen.
        return p.chooseFont({ u"宋体"_s, 12 }).has_value();
    });
    QTest::newRow("colour") << Dialog(
        [](Prompter &p) { return p.chooseColour(Qt::red).has_value(); });
    QTest::newRow("open a file") << Dialog([](Prompter &p) {
        return p.openFile(u"将该数据还原"_s, u"数据文件(.mybak)|*.mybak|"_s).has_value();
    });
    QTest::newRow("save a file") << Dialog([](Prompter &p) {
        return p.saveFile(u"将日记导出成书"_s, u"PDF文件(.pdf)|*.pdf|"_s).has_value();
    });
    QTest::newRow("password of a backup") << Dialog([](Prompter &p) {
        return p.askPassword(u"还原数据"_s, u"请输入当时的密码："_s).has_value();
    });
    QTest::newRow("printer") << Dialog([](Prompter &p) {
        QPrinter printer;
        return p.choosePrinter(printer);
    });
}

void IdleLockTest::dialogsCloseAsCancelled()
{
    QFETCH(Dialog, dialog);
    Program program;
    program.logIn();
    QtPrompter prompter;
    bool leftOpen = false;
    // At exactly the limit the lock takes down the open dialog.
    QTimer::singleShot(0, [&] {
        program.idleFor(defaultLimit);
        leftOpen = closeModalDialog();
    });
    QVERIFY(!dialog(prompter));
    QVERIFY(!leftOpen);
    QTRY_VERIFY(program.locked());
}

// The writer's question whether to take back text kept from an earlier run comes before the
// writer opens: left open, it is answered as proposed, and what its caller opens then goes with
// the rest of the books, its text kept again.
void IdleLockTest::questionLeftOpenOpensNothingOnTheLockedDiary()
{
    QtPrompter dialogs;
    Program program(dialogs);
    program.logIn();
    QTextDocument body(u"写到一半就走开了"_s);
    // A recovery record is stored first, so 记事 asks about it before opening the writer.
    RecoveryRecord earlier;
    earlier.title = u"午后"_s;
    earlier.body = Rtf::write(body);
    QVERIFY(program.context.store().writeRecovery(earlier).ok());
    // The time passes while that question waits, at the limit plus a minute.
    QTimer::singleShot(0, [&] { program.idleFor(defaultLimit + 60); });
    program.host->trigger(u"menu101"_s); // 记事

    QTRY_VERIFY(program.locked());
    const ProgramWindows &windows = program.context.windows();
    QTRY_VERIFY(!shown(windows.writer));
    QVERIFY(!shown(windows.reader));
    // The store is reopened directly with the key, because the program's diary is closed. The kept
    // title and body must still be there.
    const StoreResult<std::optional<RecoveryRecord>> kept
        = DiaryStore(program.folder.paths().database(), ownKey()).readRecovery();
    QVERIFY(kept && kept->has_value());
    QCOMPARE((*kept)->title, u"午后"_s);
    QTextDocument keptBody;
    QVERIFY(Rtf::read((*kept)->body, keptBody));
    QCOMPARE(keptBody.toPlainText(), u"写到一半就走开了"_s);
}

void IdleLockTest::workOnTheFilePostponesTheLockUntilItEnds()
{
    Program program;
    program.logIn();
    // The background work blocks on the shared future until the promise is set.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool finished = false;
    BackgroundTask::start(
        *program.context.windows().reader, u"正在备份"_s,
        [released](const DiaryMaintenance::Progress &) {
            released.wait();
            return StoreStatus(Done {});
        },
        [&finished](const StoreStatus &) { finished = true; });
    // A day past the limit, the diary is still open while the work runs.
    program.idleFor(defaultLimit + 24 * 3600);
    QVERIFY(program.context.isDiaryOpen());
    QVERIFY(shown(program.context.windows().reader));
    release.set_value();
    QTRY_VERIFY(finished);
    // Gone without input, as a finished task's wait goes: the lock comes at the next look.
    program.lock.check();
    QVERIFY(program.locked());
}

void IdleLockTest::timerLooksByItself()
{
    // A 10-millisecond timer interval lets the lock look on its own while QTRY polls.
    Program program(10);
    program.context.openDiary(ownKey());
    ReaderLauncher::showReader(program.context);
    // Each look of the wait moves the clock on by the limit; only the lock's own timer looks at
    // the clock in between.
    const auto idleAndSee = [&program] {
        // Every poll moves the clock on by the whole limit, so the lock's next look finds it
        // passed.
        program.clock.set(program.clock.now().addSecs(defaultLimit));
        return program.locked();
    };
    QTRY_VERIFY(idleAndSee());
}

void IdleLockTest::initialPasswordIsNeverLocked()
{
    Program program;
    // A diary opened with the built-in key stays open however long it sits idle.
    program.logIn(DatabaseKey::builtIn());
    program.idleFor(366 * 24 * 3600);
    QVERIFY(program.context.isDiaryOpen());
    QVERIFY(shown(program.context.windows().reader));
}

void IdleLockTest::nothingHappensWhileTheDiaryIsClosed()
{
    Program program;
    // The cover is built directly and no diary is opened.
    auto *cover = new CoverWindow(program.context);
    cover->show();
    cover->findChild<ClickableLabel *>(u"Label5"_s)->click();
    program.idleFor(366 * 24 * 3600);
    // With no diary open the lock replaces neither the cover nor the login window.
    QCOMPARE(program.cover(), cover);
    QVERIFY(shown(program.context.windows().login));
}

void IdleLockTest::atTheCoverOnlyTheKeyIsForgotten()
{
    Program program;
    program.logIn();
    // menu120 shows the cover and its designer while the diary is open.
    program.host->trigger(u"menu120"_s); // 封面
    CoverWindow *cover = program.cover();
    QVERIFY(cover);
    program.idleFor(defaultLimit);
    QVERIFY(program.locked());
    // The lock keeps the cover that is already showing, and its designer stays.
    QCOMPARE(program.cover(), cover);
    QVERIFY(shown(program.context.windows().coverDesigner));
}

void IdleLockTest::clockSetBackDoesNotPutTheLockOff()
{
    Program program;
    program.logIn();
    // The clock goes back a day. Counting then runs from there: 599 seconds keep the diary open
    // and one more locks it.
    program.idleFor(-24 * 3600);
    program.idleFor(defaultLimit - 1);
    QVERIFY(program.context.isDiaryOpen());
    program.idleFor(1);
    QVERIFY(program.locked());
}

QTEST_MAIN(IdleLockTest)
#include "tst_IdleLock.moc"
