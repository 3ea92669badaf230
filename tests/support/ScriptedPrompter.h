#pragma once

#include "platform/Prompter.h"

#include <QList>
#include <QStringList>

// Answers every dialog without blocking, with the answers the test queued, in order, and records
// each dialog and message a user would have seen. A dialog with no answer queued is cancelled.
class ScriptedPrompter final : public Prompter
{
public:
    enum class Dialog {
        Question,
        OpenFile,
        SaveFile,
        Font,
        Colour,
        Password,
        Print,
        Text,
        Choice,
        Folder
    };

    struct Prompt
    {
        Dialog dialog;
        QString title;
        QString filter;
        QColor initialColour;

        bool operator==(const Prompt &) const = default;
    };

    void message(const QString &text) override;
    // A question is recorded with its text as the title and its answers as the filter,
    // "first|second".
    bool ask(const QString &text, const QString &first, const QString &second) override;
    std::optional<QString> openFile(const QString &title, const QString &filter) override;
    std::optional<QString> saveFile(const QString &title, const QString &filter) override;
    std::optional<FontChoice> chooseFont(const FontChoice &initial) override;
    std::optional<QColor> chooseColour(const QColor &initial) override;
    // Recorded with its text as the filter.
    std::optional<QString> askPassword(const QString &title, const QString &text) override;
    // A printer chosen prints into the PDF file queued for it.
    bool choosePrinter(QPrinter &printer) override;
    // Recorded with its text as the filter.
    std::optional<QString> askText(const QString &title, const QString &text) override;
    // Recorded with its text and items as the filter, "text|item|item…".
    std::optional<int> chooseItem(
        const QString &title, const QString &text, const QStringList &items) override;
    std::optional<QString> chooseFolder(const QString &title) override;

    // Answers for the file dialogs, open and save alike; nothing stands for Cancel.
    void queueFile(const std::optional<QString> &path) { m_files.append(path); }
    // Answers for questions, true for the first answer; a question with none queued gets the
    // second.
    void queueAnswer(bool first) { m_answers.append(first); }
    void queueFont(const std::optional<FontChoice> &font) { m_fonts.append(font); }
    void queueColour(const std::optional<QColor> &colour) { m_colours.append(colour); }
    void queuePassword(const std::optional<QString> &password) { m_passwords.append(password); }
    // The file a printer prints into; nothing stands for Cancel.
    void queuePrinter(const std::optional<QString> &pdfFile) { m_printers.append(pdfFile); }
    void queueText(const std::optional<QString> &text) { m_texts.append(text); }
    // The index of the item chosen; nothing stands for 取消.
    void queueChoice(const std::optional<int> &index) { m_choices.append(index); }
    void queueFolder(const std::optional<QString> &folder) { m_folders.append(folder); }

    const QStringList &messages() const { return m_messages; }
    const QList<Prompt> &prompts() const { return m_prompts; }
    void clear()
    {
        m_messages.clear();
        m_prompts.clear();
    }

private:
    QStringList m_messages;
    QList<Prompt> m_prompts;
    QList<bool> m_answers;
    QList<std::optional<QString>> m_files;
    QList<std::optional<FontChoice>> m_fonts;
    QList<std::optional<QColor>> m_colours;
    QList<std::optional<QString>> m_passwords;
    QList<std::optional<QString>> m_printers;
    QList<std::optional<QString>> m_texts;
    QList<std::optional<int>> m_choices;
    QList<std::optional<QString>> m_folders;
};
