/*
 * Wires the state of one run together at start-up. It also switches the key that the store and the
 * recovery writer use when a diary is opened or closed.
 */
#include "app/AppContext.h"

#include "app/AccountServices.h"
#include "app/ImageComponents.h"
#include "platform/Prompter.h"

AppContext::AppContext(
    AppPaths paths, Prompter &prompter, SecretStore &secrets, Clock &clock, SoundPlayer &sound)
    : m_paths(std::move(paths))
    , m_store(m_paths.database(), m_databaseKey)
    , m_settings(m_paths.settings(), [&prompter](const QString &text) { prompter.message(text); })
    , m_recovery(m_paths.database(), m_databaseKey)
    , m_prompter(prompter)
    , m_rememberedPassword(secrets, m_paths.database())
    , m_clock(clock)
    , m_sound(sound)
{ }

void AppContext::openDiary(const DatabaseKey &key)
{
    useKey(key);
    m_diaryOpen = true;
}

void AppContext::closeDiary()
{
    useKey(DatabaseKey::builtIn());
    m_diaryOpen = false;
}

void AppContext::useKey(const DatabaseKey &key)
{
    // The recovery writer takes the new key first. The store then drops the connections it made
    // under the old key, and only after that is the key itself replaced.
    m_recovery.setKey(key);
    m_store.disconnect();
    m_databaseKey = key;
}

const QStringList &AppContext::missingImageFormats()
{
    // Worked out once and cached. A list given earlier through setMissingImageFormats fills the
    // cache, so ImageComponents::missing is not called.
    if (!m_missingImageFormats)
        m_missingImageFormats = ImageComponents::missing();
    return *m_missingImageFormats;
}

AccountServices AccountServices::of(AppContext &context)
{
    return { context.paths().database(), context.store(), context.rememberedPassword(),
        context.prompter(), context.passwordCost() };
}
