#pragma once

#include "Action.h"
#include "DiaryModel.h"

#include "support/FakeSecretStore.h"
#include "support/ProgramRun.h"

#include <memory>

class CoverWindow;
class MenuHost;
class ReaderWindow;
class WriterWindow;

// Does an action to the real windows as a person would: clicks controls by their names, types
// into the boxes, runs menu lines and answers the program's questions. The program runs on an
// application folder and a keeper of secrets that outlive each run, so that a kill is a run
// dropped where it stands and the next login finds what it left.
class ProgramDriver
{
public:
    ProgramDriver(const AppPaths &paths, FakeSecretStore &secrets);
    ~ProgramDriver();

    // Done at the model's time for the step, with what the person knows from the model's cues;
    // false with why when the program does not let it be done.
    bool perform(
        const Action &action, const DiaryModel::Cues &cues, const QDateTime &now, QString &problem);

    // Nothing while the program does not run.
    ProgramRun *run() { return m_run.get(); }
    MenuHost *host() { return m_host; }
    WriterWindow *writer();
    ReaderWindow *reader();
    CoverWindow *cover();
    // The keys of the reader's contents lines, top down.
    QStringList listedKeys();
    int questionsThisStep() const { return m_questionsThisStep; }
    const QStringList &questionTexts() const { return m_questionTexts; }
    const std::optional<QString> &loginBoxText() const { return m_loginBoxText; }
    // What the desktop's keeper of secrets holds for the diary.
    std::optional<QString> rememberedSecret() const;

private:
    void start();
    void kill();
    // What a SIGTERM or SIGHUP sets off: the program's own orderly end.
    void terminate();
    bool logIn(const Action &action, const QString &password, bool asksRecovery,
        const QDateTime &now, QString &problem);
    // The entry's line under 全部 made the red one.
    bool markEntry(const QString &title, const QString &key, QString &problem);
    bool changePassword(const QString &newPassword, const QString &oldPassword, QString &problem);
    bool compact(QString &problem);
    // A backup of the diary, or a restore of one, under the action's name in the user folder.
    bool copyDiary(
        const Action &action, const std::optional<QString> &backupPassword, QString &problem);
    void leave(Action::Way way);
    void idle(const QDateTime &now);
    // Runs the keeper's timer as if its time had come; nothing when it is not waiting.
    void runKeeperTimer(const QString &name);

    AppPaths m_paths;
    FakeSecretStore &m_secrets;
    std::unique_ptr<ProgramRun> m_run;
    MenuHost *m_host = nullptr;
    int m_questionsThisStep = 0;
    QStringList m_questionTexts;
    std::optional<QString> m_loginBoxText;
};
