/*
 * Turns an Action into one line a person can read, and a kind's word back into its Kind. kindName
 * gives each Kind its word, and kindNamed searches those words for a match. describe shows, for
 * each kind, only the fields that kind uses, through the quoted, answer and way helpers. For a
 * whole list, describe indents each line by two spaces and joins the lines with newlines.
 */
#include "Action.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

QString answer(const Action &action)
{
    // yes shows as answer=恢复 and no as answer=放弃, the two replies to an offer of unsaved writing.
    return action.yes ? u"answer=恢复"_s : u"answer=放弃"_s;
}

QString way(Action::Way way)
{
    switch (way) {
    case Action::Way::Button:
        return u"button"_s;
    case Action::Way::Menu:
        return u"menu308"_s;
    case Action::Way::Esc:
        return u"Esc"_s;
    case Action::Way::Read:
        return u"阅读"_s;
    case Action::Way::Cover:
        return u"封面"_s;
    case Action::Way::Exit:
        return u"退出"_s;
    case Action::Way::Designer:
        return u"目录确定"_s;
    }
    // Reached only for a value outside the named Ways, which gives an empty string.
    return {};
}

} // namespace

QString kindName(Action::Kind kind)
{
    using Kind = Action::Kind;
    switch (kind) {
    case Kind::Write:
        return u"write"_s;
    case Kind::TypeTitle:
        return u"title"_s;
    case Kind::Type:
        return u"type"_s;
    case Kind::Pause:
        return u"pause"_s;
    case Kind::Frequent:
        return u"frequent"_s;
    case Kind::Category:
        return u"category"_s;
    case Kind::Save:
        return u"save"_s;
    case Kind::Leave:
        return u"leave"_s;
    case Kind::Modify:
        return u"modify"_s;
    case Kind::InsertPast:
        return u"insertPast"_s;
    case Kind::Delete:
        return u"delete"_s;
    case Kind::StoreDraft:
        return u"storeDraft"_s;
    case Kind::LoadDraft:
        return u"loadDraft"_s;
    case Kind::Kill:
        return u"kill"_s;
    case Kind::Terminate:
        return u"terminate"_s;
    case Kind::LogIn:
        return u"login"_s;
    case Kind::ChangePassword:
        return u"password"_s;
    case Kind::Idle:
        return u"idle"_s;
    case Kind::Search:
        return u"search"_s;
    case Kind::FullText:
        return u"fullText"_s;
    case Kind::OnThisDay:
        return u"onThisDay"_s;
    case Kind::Compact:
        return u"compact"_s;
    case Kind::Backup:
        return u"backup"_s;
    case Kind::Restore:
        return u"restore"_s;
    }
    // Reached only for a value outside the named Kinds, which gives an empty string.
    return {};
}

std::optional<Action::Kind> kindNamed(const QString &name)
{
    // Tries every integer from 0 up to Restore, so it depends on Restore being the last Kind and
    // on the values running on from zero. For example, "delete" matches at Kind::Delete, and a
    // word no kind has gives nullopt.
    for (int kind = 0; kind <= int(Action::Kind::Restore); ++kind) {
        if (kindName(Action::Kind(kind)) == name)
            return Action::Kind(kind);
    }
    return std::nullopt;
}

QString describe(const Action &action)
{
    using Kind = Action::Kind;
    const QString name = kindName(action.kind);
    switch (action.kind) {
    case Kind::Write:
        return name + u' ' + answer(action);
    case Kind::TypeTitle:
    case Kind::Category:
    case Kind::Search:
    case Kind::FullText:
    case Kind::Backup:
    case Kind::Restore:
        return name + u' ' + quoted(action.text);
    case Kind::Type:
        // The second arg() takes the int. Text 今天 over 2 seconds gives `type "今天" over 2 s`.
        return u"%1 %2 over %3 s"_s.arg(name, quoted(action.text)).arg(action.seconds);
    case Kind::Save:
    case Kind::Leave:
        return name + u' ' + way(action.way);
    case Kind::Modify:
        return u"%1 on=%2 %3"_s.arg(name, action.target, answer(action));
    case Kind::InsertPast:
        // An empty text means the entry's own date is kept, and it shows as "(its own)".
        return u"%1 on=%2 date=%3 %4"_s.arg(name, action.target,
            action.text.isEmpty() ? u"(its own)"_s : action.text, answer(action));
    case Kind::Delete:
        return name + u" on="_s + action.target;
    case Kind::LogIn:
        return u"%1 %2 remember=%3"_s.arg(
            name, answer(action), action.remember ? u"yes"_s : u"no"_s);
    case Kind::ChangePassword:
        return name + u" new="_s + quoted(action.text);
    case Kind::Pause:
    case Kind::Frequent:
    case Kind::StoreDraft:
    case Kind::LoadDraft:
    case Kind::Kill:
    case Kind::Terminate:
    case Kind::Idle:
    case Kind::OnThisDay:
    case Kind::Compact:
        return name;
    }
    return name;
}

QString describe(const Actions &actions)
{
    QStringList lines;
    for (const Action &action : actions)
        lines.append(u"  "_s + describe(action));
    // No newline follows the last line, and an empty list gives an empty string.
    return lines.join(u'\n');
}
