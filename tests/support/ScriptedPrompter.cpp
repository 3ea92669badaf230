#include "support/ScriptedPrompter.h"

void ScriptedPrompter::message(const QString &text) { m_messages.append(text); }
