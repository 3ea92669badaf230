#pragma once

#include <chrono>
#include <optional>

// Sees, from outside the program, the moment a window of a program it did not start appears on
// the screen: the window system's own record, which no program can hasten by reporting early.
class MapWatcher
{
public:
    using Clock = std::chrono::steady_clock;

    virtual ~MapWatcher() = default;
    // Forgets every window seen so far; called just before a program is started.
    virtual void arm() = 0;
    // When the first top-level window since arm() was mapped, or nothing by the deadline.
    virtual std::optional<Clock::time_point> waitForMap(Clock::time_point deadline) = 0;
};
