#pragma once

#include "Action.h"

#include "writer/RecoveryKeeper.h"
#include "writer/WriterMode.h"

#include <QDateTime>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// What the writer holds, or what the recovery record kept of it, in plain text.
struct WriterModel
{
    WriterMode mode = WriterMode::New;
    QString target; // the key of the entry 保存修改 changes
    QString title;
    QString body;
    bool frequent = false;
    QString date; // the boxes; empty for a new entry dated now
    QString time;
    QString category; // empty for none

    bool operator==(const WriterModel &) const = default;
};

struct KeptModel
{
    WriterModel writer;
    // Kept while the writer was still open, rather than as it was left.
    bool interrupted = false;
};

struct EntryModel
{
    QString key;
    QString date;
    QString time;
    QString title;
    QString body;
    bool frequent = false;
    QString category;

    bool operator==(const EntryModel &) const = default;
};

// What is on screen: the program not running, the cover with the diary shut, or one book.
enum class Screen { Ended, Cover, Reader, Writer };

// What the diary must hold and the program must show after each action, kept in plain values: the
// program is right where it agrees with this.
class DiaryModel
{
public:
    static constexpr char16_t initialPassword[] = u"574";
    // The writer keeps what it holds at the latest this long after steady typing began.
    static constexpr int maxWaitSeconds = RecoveryKeeper::longestWaitMs / 1000;
    static constexpr int idleSeconds = 10 * 60 + 1;

    DiaryModel();

    // The categories the diary is made with before the first login, for the writer to choose from.
    static QStringList categories();

    // What the driver must do beyond the action itself.
    struct Cues
    {
        // The recovery question is asked, which the action's answer answers.
        bool asksRecovery = false;
        // The writer's longest wait ran out while this phrase was typed.
        bool maxWaitRunsOut = false;
        // 插入往事's date is typed over the one the writer opened with.
        bool typeDate = false;
        // The password the person knows as the action begins.
        QString password;
        // The key of the entry the action's title names.
        QString targetKey;
        // The password a restore asks for: the backup's, when neither the diary's key nor the
        // built-in one opens it.
        std::optional<QString> backupPassword;
    };

    // Whether the action can be done in the state the program is in; a list cut short by the
    // shrinker holds actions that cannot.
    bool applicable(const Action &action) const;
    // The state after the action, which must be applicable.
    Cues apply(const Action &action);

    const std::vector<EntryModel> &entries() const { return m_entries; }
    const EntryModel *findByTitle(const QString &title) const;
    const std::optional<KeptModel> &kept() const { return m_kept; }
    const std::optional<WriterModel> &writer() const { return m_writer; }
    Screen screen() const { return m_screen; }
    const QString &password() const { return m_password; }
    // What the keeper of secrets must hold for the diary: the password a login or a change of
    // password left there while 记住密码 was on and the password was the user's own. A restore
    // brings back the diary's 记住密码 but leaves the keeper alone.
    const std::optional<QString> &rememberedSecret() const { return m_secret; }
    // What the login box must show when it opens: the initial password while the diary's
    // 记住密码 is on, the keeper's password for a diary of the user's own.
    QString loginBoxText() const;
    QDateTime now() const { return m_now; }
    // Whether the action asks the recovery question, and what it offers back.
    bool asksRecovery(const Action &action) const;
    QString offeredTitle(const Action &action) const;
    // Whether what it offers back is a new entry, a past event or changes to an entry.
    WriterMode offeredMode(const Action &action) const;

    // The keys a list must show, in the reader's order (newest first).
    QStringList search(const QString &word) const;
    QStringList fullText(const QString &word) const;
    QStringList onThisDay() const;

private:
    // The writer the recovery question offers back, if any.
    const WriterModel *offered(const Action &action) const;
    // The keeper of secrets as a login or a change of password leaves it.
    void rememberPassword();
    void openWriter(const WriterModel &requested, bool recover);
    // Every way out of the writer keeps what it holds unsaved.
    void leaveWriter();
    void keep(bool interrupted);
    void save();
    void endProgram();
    QStringList keysWhere(const std::function<bool(const EntryModel &)> &test) const;

    std::vector<EntryModel> m_entries; // in key order
    std::optional<KeptModel> m_kept;
    std::optional<WriterModel> m_writer;
    bool m_unsaved = false; // edits the writer has not saved or had read
    bool m_pending = false; // edits since the writer last kept what it holds
    int m_typingSeconds = 0; // steady typing since the writer last kept what it holds
    struct Draft
    {
        QString title, body, date, time;
    };
    Draft m_draft;
    // What a backup holds: the diary file as it was, under the key it had then.
    struct Backup
    {
        std::vector<EntryModel> entries;
        std::optional<KeptModel> kept;
        Draft draft;
        bool remember;
        QString password;
        int keyGeneration;
    };
    std::map<QString, Backup> m_backups;
    // Counts the keys the diary has had: every change of password makes a new one, even to a
    // password it had before.
    int m_keyGeneration = 0;
    Screen m_screen = Screen::Ended;
    QString m_password = QString::fromUtf16(initialPassword);
    bool m_remember = false;
    std::optional<QString> m_secret;
    QDateTime m_now;
};
