/*
 * Each dialog method records a Prompt for the test to inspect, then takes the next answer queued
 * for that kind of dialog. An empty queue gives nothing, the same as a queued cancel. Open and
 * save dialogs share one queue, so their answers are used in the order those dialogs come up,
 * whichever kind each is.
 */
#include "support/ScriptedPrompter.h"

#include <QPrinter>

namespace {

// Removes the answer it returns, so each queued answer is used once. A queued nullopt and an empty
// queue both give nullopt.
template <typename T> std::optional<T> nextAnswer(QList<std::optional<T>> &answers)
{
    return answers.isEmpty() ? std::nullopt : answers.takeFirst();
}

} // namespace

void ScriptedPrompter::message(const QString &text)
{
    m_messages.append(text);
}

bool ScriptedPrompter::ask(const QString &text, const QString &first, const QString &second)
{
    m_prompts.append({ Dialog::Question, text, first + u'|' + second, QColor() });
    // With no answer queued this returns false, the second choice.
    return !m_answers.isEmpty() && m_answers.takeFirst();
}

std::optional<QString> ScriptedPrompter::openFile(const QString &title, const QString &filter)
{
    m_prompts.append({ Dialog::OpenFile, title, filter, QColor() });
    return nextAnswer(m_files);
}

std::optional<QString> ScriptedPrompter::saveFile(const QString &title, const QString &filter)
{
    m_prompts.append({ Dialog::SaveFile, title, filter, QColor() });
    return nextAnswer(m_files);
}

std::optional<FontChoice> ScriptedPrompter::chooseFont(const FontChoice &)
{
    // The initial font is not recorded, only that a font dialog came up.
    m_prompts.append({ Dialog::Font, QString(), QString(), QColor() });
    return nextAnswer(m_fonts);
}

std::optional<QColor> ScriptedPrompter::chooseColour(const QColor &initial)
{
    m_prompts.append({ Dialog::Colour, QString(), QString(), initial });
    return nextAnswer(m_colours);
}

std::optional<QString> ScriptedPrompter::askPassword(const QString &title, const QString &text)
{
    m_prompts.append({ Dialog::Password, title, text, QColor() });
    return nextAnswer(m_passwords);
}

bool ScriptedPrompter::choosePrinter(QPrinter &printer)
{
    m_prompts.append({ Dialog::Print, QString(), QString(), QColor() });
    // A queued path sends the output to that PDF file; with none, the printer is left untouched
    // and false is returned.
    const std::optional<QString> file = nextAnswer(m_printers);
    if (!file)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*file);
    return true;
}

std::optional<QString> ScriptedPrompter::askText(const QString &title, const QString &text)
{
    m_prompts.append({ Dialog::Text, title, text, QColor() });
    return nextAnswer(m_texts);
}

std::optional<int> ScriptedPrompter::chooseItem(
    const QString &title, const QString &text, const QStringList &items)
{
    // For example, text "Pick" with items "a" and "b" is recorded as "Pick|a|b".
    m_prompts.append({ Dialog::Choice, title, (QStringList(text) + items).join(u'|'), QColor() });
    return nextAnswer(m_choices);
}

std::optional<QString> ScriptedPrompter::chooseFolder(const QString &title)
{
    m_prompts.append({ Dialog::Folder, title, QString(), QColor() });
    return nextAnswer(m_folders);
}
