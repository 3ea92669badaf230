#include "app/BackgroundTask.h"
#include "app/CoverWindow.h"
#include "app/DesignerLauncher.h"
#include "app/IdleLock.h"
#include "app/LoginDialog.h"
#include "app/MenuHost.h"
#include "app/ReaderLauncher.h"
#include "app/WriterLauncher.h"
#include "appearance/ClickableLabel.h"
#include "platform/RichTextBox.h"
#include "reader/ReaderWindow.h"
#include "settings/SettingsCatalogue.h"
#include "support/MouseEvents.h"
#include "support/TestProgram.h"
#include "writer/WriterWindow.h"

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <future>

using namespace Qt::Literals::StringLiterals;

namespace {

class Program : public TestProgram
{
public:
    Program()
        : host(new MenuHost(context))
    { }

    // As a login leaves the program: the diary open with its key, the reader on screen.
    ReaderWindow &logIn()
    {
        context.openDiary(DatabaseKey::builtIn());
        ReaderWindow &reader = ReaderLauncher::showReader(context);
        lock.check();
        return reader;
    }

    // Time passes without input, and the lock's timer looks.
    void idleFor(qint64 seconds)
    {
        clock.set(clock.now().addSecs(seconds));
        lock.check();
    }

    WriterWindow *writer() { return qobject_cast<WriterWindow *>(context.windows().writer.data()); }
    CoverWindow *cover() { return qobject_cast<CoverWindow *>(context.windows().cover.data()); }

    bool locked() { return !context.isDiaryOpen() && cover() && cover()->isVisible(); }

    MenuHost *host;
    IdleLock lock { context };
};

constexpr qint64 defaultLimit = 10 * 60;

bool shown(const QPointer<QWidget> &window)
{
    return window && window->isVisible();
}

using Open = std::function<void(Program &)>;
using Input = std::function<void(QWidget &)>;
// Puts up an application-modal dialog, runs whileUp while it is there and takes it away.
using Modal = std::function<void(Program &, const std::function<void()> &whileUp)>;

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
    void applicationModalDialogPostponesTheLock_data();
    void applicationModalDialogPostponesTheLock();
    void nothingHappensWhileTheDiaryIsClosed();
    void atTheCoverOnlyTheKeyIsForgotten();
    void clockSetBackDoesNotPutTheLockOff();
};

void IdleLockTest::idleTimeClosesTheDiaryAndItsWindows_data()
{
    QTest::addColumn<Open>("open");
    QTest::addColumn<int>("opened"); // of the windows that work on the diary
    QTest::newRow("reader, category manager, delete confirmation, main menu") << Open(
        [](Program &p) {
            p.host->trigger(u"menu103"_s); // 编辑分类
            p.host->trigger(u"menu202"_s); // 删除
            p.host->menu(u"menu1"_s).popup({ 100, 100 });
        }) << 3;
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
    QCOMPARE(std::count_if(diaryWindows.cbegin(), diaryWindows.cend(), shown), opened);

    program.idleFor(defaultLimit - 1);
    QVERIFY(program.context.isDiaryOpen());
    QVERIFY(!program.cover());
    program.idleFor(1);

    QVERIFY(program.locked());
    for (const QPointer<QWidget> &window : diaryWindows)
        QTRY_VERIFY(!shown(window));
    QVERIFY(!QApplication::activePopupWidget());
    // The designers show no part of the diary; what they are designing stays.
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
    writer.findChild<QLineEdit *>(u"Text2"_s)->insert(u"午后"_s);
    writer.body().insertPlainText(u"写到一半就走开了"_s);
    program.idleFor(defaultLimit);
    QVERIFY(program.locked());
    QTRY_VERIFY(!program.writer());

    program.cover()->findChild<ClickableLabel *>(u"Label5"_s)->click();
    auto *login = qobject_cast<LoginDialog *>(program.context.windows().login.data());
    QVERIFY(login);
    login->findChild<QLineEdit *>(u"Text1"_s)->setText(u"574"_s);
    login->findChild<QPushButton *>(u"Command1"_s)->click();
    QVERIFY(shown(program.context.windows().reader));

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
    input(*reader.findChild<RichTextBox *>(u"RichTextBox1"_s));
    program.idleFor(0); // the timer's next look, a moment later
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

    QTest::newRow("missing") << false << QString() << defaultLimit;
    QTest::newRow("0 never locks") << true << u"0"_s << qint64(0);
    QTest::newRow("5") << true << u"5"_s << qint64(5 * 60);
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
        program.idleFor(366 * 24 * 3600);
        QVERIFY(program.context.isDiaryOpen());
        return;
    }
    program.idleFor(limit - 1);
    QVERIFY(program.context.isDiaryOpen());
    program.idleFor(1);
    QVERIFY(program.locked());
}

void IdleLockTest::applicationModalDialogPostponesTheLock_data()
{
    QTest::addColumn<Modal>("modal");
    QTest::newRow("message box in its own event loop")
        << Modal([](Program &p, const std::function<void()> &whileUp) {
               QMessageBox box(QMessageBox::Information, u"Vellumine"_s, u"备份成功"_s,
                   QMessageBox::Ok, p.context.windows().reader);
               QTimer::singleShot(0, &box, [&] {
                   whileUp();
                   box.accept();
               });
               box.exec();
           });
    QTest::newRow("wait of a backup")
        << Modal([](Program &p, const std::function<void()> &whileUp) {
               std::promise<void> release;
               std::shared_future<void> released = release.get_future().share();
               bool finished = false;
               BackgroundTask::start(
                   *p.context.windows().reader, u"正在备份"_s,
                   [released](const DiaryMaintenance::Progress &) {
                       released.wait();
                       return StoreStatus(Done {});
                   },
                   [&finished](const StoreStatus &) { finished = true; });
               whileUp();
               release.set_value();
               QTRY_VERIFY(finished);
           });
}

void IdleLockTest::applicationModalDialogPostponesTheLock()
{
    QFETCH(Modal, modal);
    Program program;
    program.logIn();
    bool lockedMeanwhile = true;
    modal(program, [&] {
        program.idleFor(defaultLimit + 60);
        lockedMeanwhile = !program.context.isDiaryOpen() || !program.context.windows().reader;
    });
    QVERIFY(!lockedMeanwhile);
    QVERIFY(!QApplication::activeModalWidget());
    // Gone without input, as a finished task's wait goes: the lock comes at the next look.
    program.lock.check();
    QVERIFY(program.locked());
}

void IdleLockTest::nothingHappensWhileTheDiaryIsClosed()
{
    Program program;
    auto *cover = new CoverWindow(program.context);
    cover->show();
    cover->findChild<ClickableLabel *>(u"Label5"_s)->click();
    program.idleFor(366 * 24 * 3600);
    QCOMPARE(program.cover(), cover);
    QVERIFY(shown(program.context.windows().login));
}

void IdleLockTest::atTheCoverOnlyTheKeyIsForgotten()
{
    Program program;
    program.logIn();
    program.host->trigger(u"menu120"_s); // 封面
    CoverWindow *cover = program.cover();
    QVERIFY(cover);
    program.idleFor(defaultLimit);
    QVERIFY(program.locked());
    QCOMPARE(program.cover(), cover);
    QVERIFY(shown(program.context.windows().coverDesigner));
}

void IdleLockTest::clockSetBackDoesNotPutTheLockOff()
{
    Program program;
    program.logIn();
    program.idleFor(-24 * 3600);
    program.idleFor(defaultLimit - 1);
    QVERIFY(program.context.isDiaryOpen());
    program.idleFor(1);
    QVERIFY(program.locked());
}

QTEST_MAIN(IdleLockTest)
#include "tst_IdleLock.moc"
