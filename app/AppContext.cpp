#include "app/AppContext.h"

AppContext::AppContext(AppPaths paths, Prompter &prompter, Clock &clock)
    : m_paths(std::move(paths))
    , m_store(m_paths.database())
    , m_prompter(prompter)
    , m_clock(clock)
{
}
