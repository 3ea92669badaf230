#pragma once

#include "platform/Prompter.h"

#include <QStringList>

// Answers every dialog without blocking and records each message a user would have seen.
class ScriptedPrompter final : public Prompter
{
public:
    void message(const QString &text) override;

    const QStringList &messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    QStringList m_messages;
};
