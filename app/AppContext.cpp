#include "app/AppContext.h"

#include "platform/Prompter.h"

AppContext::AppContext(AppPaths paths, Prompter &prompter, Clock &clock, SoundPlayer &sound)
    : m_paths(std::move(paths))
    , m_store(m_paths.database(), m_databaseKey)
    , m_settings(m_paths.settings(), [&prompter](const QString &text) { prompter.message(text); })
    , m_recovery(m_paths.database(), m_databaseKey)
    , m_prompter(prompter)
    , m_clock(clock)
    , m_sound(sound)
{ }
