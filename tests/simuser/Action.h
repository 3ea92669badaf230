#pragma once

#include <QString>

#include <optional>
#include <vector>

// One thing a person does with the program, with everything that varies about it, so that a list
// of them replays the same use from an empty folder.
struct Action
{
    enum class Kind {
        Write, // 记事; yes: 恢复 rather than 放弃 when unsaved writing is offered
        TypeTitle, // text: typed at the end of the title box
        Type, // text: one phrase into the body, as an input method commits it, over seconds
        Pause, // the typing pauses long enough for the writer to keep what it holds
        Frequent, // the 常用 box clicked
        Category, // text: the category chosen in its box
        Save, // way: the save button or the edit menu's line
        Leave, // way: how the writer is left
        Modify, // target: the entry's title; yes as for Write
        InsertPast, // target, yes as for Modify; text: the date typed over the entry's, if any
        Delete, // target
        StoreDraft,
        LoadDraft,
        Kill, // the program is cut short, whatever it was doing
        Terminate, // the desktop ends the program (a logout, a shutdown): SIGTERM or SIGHUP
        LogIn, // from the cover; yes as for Write; remember: 记住密码
        ChangePassword, // text: the new password
        Idle, // nobody touches the program for longer than the lock waits
        Search, // text: the word for 搜索
        FullText, // text: the word for 全文
        OnThisDay,
        Compact, // 压缩数据, confirmed
        Backup, // text: the backup's name
        Restore, // text: the name of a backup made before
    };
    enum class Way { Button, Menu, Esc, Read, Cover, Exit, Designer };

    Kind kind;
    QString text;
    QString target;
    Way way = Way::Button;
    bool yes = false;
    bool remember = false;
    int seconds = 0;

    bool operator==(const Action &) const = default;
};

using Actions = std::vector<Action>;

// The word a line of describe() begins with, and back.
QString kindName(Action::Kind kind);
std::optional<Action::Kind> kindNamed(const QString &name);

// One line a person can read, such as `insertPast on=甲 date=2001年01月01日 answer=恢复`.
QString describe(const Action &action);
QString describe(const Actions &actions);
