/*
 * Answers every dialog in a benchmark without a user. A message or a question ends the process
 * with its text. Every other dialog comes back empty, or false for the printer, as though nothing
 * was chosen.
 */
#pragma once

#include "platform/Prompter.h"

// Nobody answers dialogs in a benchmark: a message means the diary failed, and the figures would
// be void.
class AbortingPrompter final : public Prompter
{
public:
    void message(const QString &text) override { qFatal("%s", qPrintable(text)); }
    // qFatal does not return, so this method never reaches its end without a value.
    bool ask(const QString &text, const QString &, const QString &) override
    {
        qFatal("%s", qPrintable(text));
    }
    // Each empty result leaves the caller with no file, font, colour, password, text, item or
    // folder to work on.
    std::optional<QString> openFile(const QString &, const QString &) override { return {}; }
    std::optional<QString> saveFile(const QString &, const QString &) override { return {}; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return {}; }
    std::optional<QColor> chooseColour(const QColor &) override { return {}; }
    std::optional<QString> askPassword(const QString &, const QString &) override { return {}; }
    bool choosePrinter(QPrinter &) override { return false; }
    std::optional<QString> askText(const QString &, const QString &) override { return {}; }
    std::optional<int> chooseItem(const QString &, const QString &, const QStringList &) override
    {
        return {};
    }
    std::optional<QString> chooseFolder(const QString &) override { return {}; }
};
