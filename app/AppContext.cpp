#include "app/AppContext.h"

AppContext::AppContext(const QString &applicationFolder, Prompter &prompter, Clock &clock)
    : m_paths(applicationFolder)
    , m_store(m_paths.database())
    , m_prompter(prompter)
    , m_clock(clock)
{
}
