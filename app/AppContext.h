#pragma once

#include "platform/AppPaths.h"
#include "storage/DiaryStore.h"
#include "storage/EntryRecord.h"

class Clock;
class Prompter;

// What the windows of one run share: the application folder, the diary, the seams to the user
// and the clock, and the reader's order. Created once at start-up and handed to every window.
class AppContext
{
public:
    AppContext(const QString &applicationFolder, Prompter &prompter, Clock &clock);

    const AppPaths &paths() const { return m_paths; }
    DiaryStore &store() { return m_store; }
    Prompter &prompter() { return m_prompter; }
    const Clock &clock() const { return m_clock; }

    SortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(SortOrder order) { m_sortOrder = order; }

private:
    AppPaths m_paths;
    DiaryStore m_store;
    Prompter &m_prompter;
    Clock &m_clock;
    SortOrder m_sortOrder = SortOrder::Descending;
};
