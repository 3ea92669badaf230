#pragma once

#include "Action.h"

#include <chrono>
#include <functional>

// Makes a failing list of actions short enough to read: leaves out chunks of it, then single
// actions, as long as what is left still fails in the same way (delta debugging). Stops early,
// with the shortest list found, after the time given.
class Shrinker
{
public:
    using StillFails = std::function<bool(const Actions &)>;

    Shrinker(StillFails stillFails, std::chrono::seconds budget);

    Actions shrink(Actions failing);
    int replays() const { return m_replays; }

private:
    bool fails(const Actions &actions);
    bool outOfTime() const;

    StillFails m_stillFails;
    std::chrono::steady_clock::time_point m_deadline;
    int m_replays = 0;
};
