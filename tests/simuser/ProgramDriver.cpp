/*
 * Drives the real program as a person would, one Action at a time, through clicks, menu triggers
 * by object name, input-method commits and key presses on the program's named widgets. Answers to
 * dialogs are queued beforehand on a scripted prompter. A ProgramRun holds one program instance
 * with its context, fake clock and prompter. start makes a fresh run with the cover shown, while
 * kill and terminate drop it, and the window accessors return null whenever nothing runs. perform
 * sets the clock to the model's time and carries out the action using the model's Cues. It then
 * lets deferred deletions happen and counts the questions the step raised for ProgramCheck. Waits
 * on workers and windows are bounded by QTest::qWaitFor, and a failure returns false with a
 * problem text.
 */
#include "ProgramDriver.h"

#include "app/CoverWindow.h"
#include "app/DesignerLauncher.h"
#include "app/IdleLock.h"
#include "app/MenuHost.h"
#include "appearance/ClickableLabel.h"
#include "platform/RichTextBox.h"
#include "reader/ContentsPage.h"
#include "reader/ReaderWindow.h"
#include "support/CheapPasswordCost.h"
#include "writer/RecoveryKeeper.h"
#include "writer/WriterWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// A null window yields null instead of a lookup, so callers reaching through a window that is gone
// get null.
template <typename T> T *child(QWidget *window, const QString &name)
{
    return window ? window->findChild<T *>(name) : nullptr;
}

// Chinese comes as an input method commits it, a phrase at a time, where the caret is.
void commit(QLineEdit &box, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&box, &event);
}

// The caret goes to the end without selecting, so the commit appends to what the box holds.
void typeInto(QLineEdit &box, const QString &text)
{
    box.end(false);
    commit(box, text);
}

// Selecting everything first makes the commit replace the whole box.
void typeOver(QLineEdit &box, const QString &text)
{
    box.selectAll();
    commit(box, text);
}

} // namespace

ProgramDriver::ProgramDriver(const AppPaths &paths, FakeSecretStore &secrets)
    : m_paths(paths)
    , m_secrets(secrets)
{ }

// Goes through kill so that recovery writes in flight reach the disk before the run is destroyed.
ProgramDriver::~ProgramDriver()
{
    kill();
}

// Null when no program runs, when the window is gone, or when it is not of the expected type.
WriterWindow *ProgramDriver::writer()
{
    return m_run ? qobject_cast<WriterWindow *>(m_run->context.windows().writer.data()) : nullptr;
}

ReaderWindow *ProgramDriver::reader()
{
    return m_run ? qobject_cast<ReaderWindow *>(m_run->context.windows().reader.data()) : nullptr;
}

CoverWindow *ProgramDriver::cover()
{
    return m_run ? qobject_cast<CoverWindow *>(m_run->context.windows().cover.data()) : nullptr;
}

// The secret is filed under the diary file's absolute path. A missing name gives nullopt, which
// differs from an empty stored password.
std::optional<QString> ProgramDriver::rememberedSecret() const
{
    const QString name = QFileInfo(m_paths.database()).absoluteFilePath();
    if (!m_secrets.secrets.contains(name))
        return std::nullopt;
    return m_secrets.secrets.value(name);
}

// Walks the page's fixed number of lines, skipping those without an entry, so keys come in
// on-screen order. Without a reader the list is empty.
QStringList ProgramDriver::listedKeys()
{
    QStringList keys;
    const ContentsPage *page = reader() ? reader()->findChild<ContentsPage *>() : nullptr;
    for (int line = 0; page && line < ContentsPage::lineCount; ++line) {
        if (page->holdsEntry(line))
            keys.append(page->tag(line));
    }
    return keys;
}

// Any earlier run is killed first, so two runs never use the same files at once.
void ProgramDriver::start()
{
    kill();
    m_run = std::make_unique<ProgramRun>(m_paths, m_secrets);
    // Nobody but the test opens these diaries: their keys need not cost a quarter of a second.
    m_run->context.setPasswordCost(cheapPasswordCost());
    // The diary backs itself up as in the program, beside everything the user does; what it tells
    // once about the disk it was told before.
    m_run->context.settings().write(u"自动备份"_s, u"同盘已提醒"_s, u"True"_s);
    m_run->context.autoBackup().setEnabled(true);
    // The host lets steps trigger menu lines by object name.
    m_host = new MenuHost(m_run->context);
    (new CoverWindow(m_run->context))->show();
}

// Does nothing without a run. m_host is cleared along with the run so that no trigger reaches the
// host of a run that is gone.
void ProgramDriver::kill()
{
    if (!m_run)
        return;
    // What the recovery thread was asked to write before the kill is on the disk: it takes a
    // moment, which a kill a moment later leaves it.
    m_run->context.recovery().flush();
    m_run.reset();
    m_host = nullptr;
}

bool ProgramDriver::perform(
    const Action &action, const DiaryModel::Cues &cues, const QDateTime &now, QString &problem)
{
    using Kind = Action::Kind;
    // Per-step records start empty; questions and the login box text are read by the check after
    // this step only.
    m_questionsThisStep = 0;
    m_questionTexts.clear();
    m_loginBoxText.reset();
    // With no run, LogIn starts one and sets the clock itself.
    if (m_run)
        m_run->clock.set(now);
    // Prompts already recorded are skipped when counting this step's questions; with no run the
    // count starts at zero, so every prompt of a run started by LogIn is counted.
    const qsizetype promptsBefore = m_run ? m_run->prompter.prompts().size() : 0;
    // An answer only where a question is due: one left over would answer a later question.
    if (m_run && cues.asksRecovery && action.kind != Kind::LogIn)
        m_run->prompter.queueAnswer(action.yes);

    // Captured before the action; Modify and InsertPast look the writer up again because they open
    // it.
    WriterWindow *open = writer();
    switch (action.kind) {
    case Kind::Write:
        m_host->trigger(u"menu101"_s);
        break;
    case Kind::TypeTitle:
        typeInto(*child<QLineEdit>(open, u"Text2"_s), action.text);
        break;
    case Kind::Type:
        open->body().moveCursor(QTextCursor::End);
        open->body().insertPlainText(action.text);
        // The keeper's longest wait is fired right after typing, instead of waiting for it in real
        // time.
        if (cues.maxWaitRunsOut)
            runKeeperTimer(u"RecoveryLongestWait"_s);
        break;
    case Kind::Pause:
        // The pause is fired at once rather than waited out.
        runKeeperTimer(u"RecoveryPause"_s);
        break;
    case Kind::Frequent:
        child<QCheckBox>(open, u"Check1"_s)->click();
        break;
    case Kind::Category: {
        // As a person picks a line of the box, which is what the writer listens for.
        auto *box = child<QComboBox>(open, u"Combo4"_s);
        const int line = box->findText(action.text);
        box->setCurrentIndex(line);
        // setCurrentIndex alone does not emit activated, and activated is the signal the writer
        // acts on.
        emit box->activated(line);
        break;
    }
    case Kind::Save:
        if (action.way == Action::Way::Menu)
            m_host->trigger(u"menu308"_s);
        else
            child<QPushButton>(open, u"Command24"_s)->click();
        break;
    case Kind::Leave:
        leave(action.way);
        break;
    case Kind::Modify:
    case Kind::InsertPast:
        // The entry is selected by key; the title is used only in the problem text.
        if (!markEntry(action.target, cues.targetKey, problem))
            return false;
        m_host->trigger(action.kind == Kind::Modify ? u"menu201"_s : u"menu204"_s);
        // The date box of the writer that the menu just opened is typed over with the action's
        // text.
        if (cues.typeDate) {
            QLineEdit *date = child<QLineEdit>(writer(), u"Text4"_s);
            if (!date) {
                problem = u"no writer opened for 插入往事"_s;
                return false;
            }
            typeOver(*date, action.text);
        }
        break;
    case Kind::Delete: {
        if (!markEntry(action.target, cues.targetKey, problem))
            return false;
        m_host->trigger(u"menu202"_s);
        // The confirmation is found through the program's window list and accepted with its OK
        // button.
        QWidget *dialog = m_run->context.windows().deleteConfirmation;
        auto *confirm = child<QPushButton>(dialog, u"OKButton"_s);
        if (!confirm) {
            problem = u"no delete confirmation"_s;
            return false;
        }
        confirm->click();
        break;
    }
    case Kind::StoreDraft:
        child<QPushButton>(open, u"Command25"_s)->click();
        break;
    case Kind::LoadDraft:
        child<QPushButton>(open, u"Command27"_s)->click();
        break;
    case Kind::Kill:
        kill();
        break;
    case Kind::Terminate:
        terminate();
        break;
    case Kind::LogIn:
        if (!logIn(action, cues.password, cues.asksRecovery, now, problem))
            return false;
        break;
    case Kind::ChangePassword:
        if (!changePassword(action.text, cues.password, problem))
            return false;
        break;
    case Kind::Idle:
        idle(now);
        break;
    case Kind::Search:
    case Kind::FullText:
        // The search word is set untrimmed; trimming happens on the model's side of the check.
        child<QLineEdit>(reader(), u"Text1"_s)->setText(action.text);
        child<ClickableLabel>(reader(), action.kind == Kind::Search ? u"Label2"_s : u"Label3"_s)
            ->click();
        break;
    case Kind::OnThisDay:
        child<ClickableLabel>(reader(), u"Label9(3)"_s)->click();
        break;
    case Kind::Compact:
        if (!compact(problem))
            return false;
        break;
    case Kind::Backup:
    case Kind::Restore:
        if (!copyDiary(action, cues.backupPassword, problem))
            return false;
        break;
    }

    // The event loop's turn between two things a person does: windows closed go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After Kill, Terminate, or leaving by Esc or Exit there is no run, so no questions are
    // counted for that step.
    if (m_run) {
        const auto &prompts = m_run->prompter.prompts();
        for (qsizetype index = promptsBefore; index < prompts.size(); ++index) {
            if (prompts[index].dialog == ScriptedPrompter::Dialog::Question) {
                ++m_questionsThisStep;
                m_questionTexts.append(prompts[index].title);
            }
        }
    }
    return true;
}

// Starts a program when none runs and sets its clock, since perform skipped that without a run.
// The box text is recorded before it is filled. The recovery answer is queued before the login
// button is clicked, because the question comes during the login. The wait ends once a book opens
// or the login window is gone, within qWaitFor's default timeout. On a timeout the dialog's status
// text and the prompter's messages go into the problem.
bool ProgramDriver::logIn(const Action &action, const QString &password, bool asksRecovery,
    const QDateTime &now, QString &problem)
{
    if (!m_run)
        start();
    m_run->clock.set(now);
    CoverWindow *shown = cover();
    if (!shown) {
        problem = u"no cover to log in from"_s;
        return false;
    }
    // After 封面 the cover designer is left with its 退出 first.
    if (auto *leave = child<QPushButton>(m_run->context.windows().coverDesigner, u"Command11"_s))
        leave->click();
    child<ClickableLabel>(shown, u"Label5"_s)->click();
    QWidget *dialog = m_run->context.windows().login;
    auto *box = child<QLineEdit>(dialog, u"Text1"_s);
    if (!box) {
        problem = u"no login dialog"_s;
        return false;
    }
    m_loginBoxText = box->text();
    // Someone whose password is remembered takes the box as it is filled in.
    if (box->text().isEmpty())
        box->setText(password);
    child<QCheckBox>(dialog, u"Check1"_s)->setChecked(action.remember);
    if (asksRecovery)
        m_run->prompter.queueAnswer(action.yes);
    child<QPushButton>(dialog, u"Command1"_s)->click();
    // The key is derived and the book opens once the search index is looked at.
    if (!QTest::qWaitFor(
            [this] { return reader() || writer() || !m_run->context.windows().login; })) {
        problem = u"the login never ended: "_s + child<QLabel>(dialog, u"Label3"_s)->text()
            + m_run->prompter.messages().join(u" / "_s);
        return false;
    }
    return true;
}

// Lists everything first, then clicks the label at the key's line; for example, a key on the third
// line is clicked through my(2). This relies on listedKeys keeping the page's line order.
bool ProgramDriver::markEntry(const QString &title, const QString &key, QString &problem)
{
    child<ClickableLabel>(reader(), u"Label9(1)"_s)->click(); // 全部
    const qsizetype line = listedKeys().indexOf(key);
    if (line < 0) {
        problem = u"the entry 《%1》 is not listed under 全部"_s.arg(title);
        return false;
    }
    child<ClickableLabel>(reader(), u"my(%1)"_s.arg(line))->click();
    return true;
}

// The old password goes in once and the new one twice. The wait allows up to 20 seconds for a
// status starting with 新密码为, or for the status label to go. The dialog is closed only when it is
// still there afterwards.
bool ProgramDriver::changePassword(
    const QString &newPassword, const QString &oldPassword, QString &problem)
{
    m_host->trigger(u"menu109"_s);
    QWidget *dialog = m_run->context.windows().changePassword;
    if (!dialog) {
        problem = u"no 修改密码 dialog"_s;
        return false;
    }
    child<QLineEdit>(dialog, u"Text1"_s)->setText(oldPassword);
    child<QLineEdit>(dialog, u"Text2"_s)->setText(newPassword);
    child<QLineEdit>(dialog, u"Text3"_s)->setText(newPassword);
    child<QPushButton>(dialog, u"Command1"_s)->click();
    auto *status = child<QLabel>(dialog, u"Label4"_s);
    if (!QTest::qWaitFor(
            [status] { return !status || status->text().startsWith(u"新密码为"_s); }, 20000)) {
        problem = u"修改密码 said: "_s + status->text();
        return false;
    }
    if (QWidget *still = m_run->context.windows().changePassword)
        child<QPushButton>(still, u"Command2"_s)->click();
    return true;
}

bool ProgramDriver::compact(QString &problem)
{
    m_host->trigger(u"menu113"_s);
    // Held as a guarded pointer, so the wait below sees the dialog close or be destroyed.
    const QPointer<QWidget> dialog = m_run->context.windows().compact;
    auto *confirm = child<QPushButton>(dialog, u"OKButton"_s);
    if (!confirm) {
        problem = u"no 压缩数据 dialog"_s;
        return false;
    }
    const qsizetype told = m_run->prompter.messages().size();
    confirm->click();
    // The copy is made on a worker behind a wait dialog; the dialog closes once it is told.
    if (!QTest::qWaitFor([&dialog] { return !dialog || !dialog->isVisible(); }, 20000)
        || m_run->prompter.messages().size() <= told
        || !m_run->prompter.messages().constLast().startsWith(u"压缩数据成功"_s)) {
        problem = u"压缩数据 said: "_s + m_run->prompter.messages().mid(told).join(u" / "_s);
        return false;
    }
    return true;
}

// Files live in the user folder under the action's text plus .mybak. A backup password is queued
// only when the cues give one. Success means the newest message equals the success text exactly,
// within 20 seconds.
bool ProgramDriver::copyDiary(
    const Action &action, const std::optional<QString> &backupPassword, QString &problem)
{
    const bool backup = action.kind == Action::Kind::Backup;
    if (!backup) {
        // 还原数据 lists the automatic backups first; the file is the last line.
        [[maybe_unused]] const bool settled
            = QTest::qWaitFor([this] { return !m_run->context.autoBackup().isRunning(); });
        // The choice's number equals the count of automatic backups, so with three of them listed
        // the choice is 3, one past them. Waiting for a running backup first keeps that count
        // steady.
        m_run->prompter.queueChoice(int(m_run->context.autoBackup().store().list().size()));
    }
    m_run->prompter.queueFile(QDir(m_paths.userFolder()).filePath(action.text + u".mybak"_s));
    if (backupPassword)
        m_run->prompter.queuePassword(backupPassword);
    const qsizetype told = m_run->prompter.messages().size();
    m_host->trigger(backup ? u"menu111"_s : u"menu112"_s);
    // The copy is made on a worker behind a wait dialog, which says how it went.
    const QString success = backup ? u"备份成功"_s : u"还原成功"_s;
    if (!QTest::qWaitFor([this, told] { return m_run->prompter.messages().size() > told; }, 20000)
        || m_run->prompter.messages().constLast() != success) {
        problem
            = describe(action) + u" said: "_s + m_run->prompter.messages().mid(told).join(u" / "_s);
        return false;
    }
    return true;
}

// Asks the program to end, then waits for the writer, reader and cover to go. The run is dropped
// whether or not the wait succeeded.
void ProgramDriver::terminate()
{
    m_host->endOnRequest();
    [[maybe_unused]] const bool ended = QTest::qWaitFor([this] {
        const ProgramWindows &windows = m_run->context.windows();
        return !windows.writer && !windows.reader && !windows.cover;
    });
    m_run.reset();
    m_host = nullptr;
}

// Button and Menu do nothing here; the writer is left by whatever their Save already did.
void ProgramDriver::leave(Action::Way way)
{
    WriterWindow *open = writer();
    switch (way) {
    case Action::Way::Esc:
        QTest::keyClick(open, Qt::Key_Escape);
        break;
    case Action::Way::Read:
        m_host->trigger(u"menu102"_s);
        break;
    case Action::Way::Cover:
        m_host->trigger(u"menu120"_s);
        break;
    case Action::Way::Exit:
        m_host->trigger(u"menu118"_s);
        break;
    case Action::Way::Designer:
        DesignerLauncher::showContentsDesigner(m_run->context);
        child<QPushButton>(m_run->context.windows().contentsDesigner, u"Command1"_s)->click();
        break;
    case Action::Way::Button:
    case Action::Way::Menu:
        break;
    }
    // Windows closed by the program go at the next turn of the event loop.
    [[maybe_unused]] const bool gone
        = QTest::qWaitFor([this] { return !writer() || !writer()->isVisible(); });
    // For Esc and Exit the run is dropped once the writer is gone, so later steps see no program.
    if (way == Action::Way::Esc || way == Action::Way::Exit) {
        m_run.reset();
        m_host = nullptr;
    }
}

// The fake clock is set idleSeconds (601) before now and then to now, with a check at each, so the
// lock sees the whole idle time pass between two looks without any real waiting. The lock is built
// for this run's context only for these two checks.
void ProgramDriver::idle(const QDateTime &now)
{
    // The lock's own timer looks every few seconds of real time; the test looks for it, once as
    // the idle time begins and once as it ends.
    IdleLock lock(m_run->context);
    m_run->clock.set(now.addSecs(-DiaryModel::idleSeconds));
    lock.check();
    m_run->clock.set(now);
    lock.check();
}

// Does nothing when the writer, its keeper, or the named timer is missing, or when the timer is
// not running. Otherwise the timer is restarted at zero so it fires on the next turn of the event
// loop, the spy waits for that firing, and the old interval is put back afterwards.
void ProgramDriver::runKeeperTimer(const QString &name)
{
    WriterWindow *open = writer();
    auto *keeper = open ? open->findChild<RecoveryKeeper *>() : nullptr;
    auto *timer = keeper ? keeper->findChild<QTimer *>(name) : nullptr;
    if (!timer || !timer->isActive())
        return;
    const int interval = timer->interval();
    QSignalSpy fired(timer, &QTimer::timeout);
    timer->start(0);
    fired.wait();
    timer->setInterval(interval);
}
