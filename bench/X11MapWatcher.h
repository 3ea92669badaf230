#pragma once

#include "bench/MapWatcher.h"

#include <xcb/xcb.h>

// Mapped on an X server without a window manager: the server reports the map of every child of
// the root window to a client that asked for the root's structure changes.
class X11MapWatcher final : public MapWatcher
{
public:
    X11MapWatcher();
    ~X11MapWatcher() override;
    X11MapWatcher(const X11MapWatcher &) = delete;
    X11MapWatcher &operator=(const X11MapWatcher &) = delete;

    void arm() override;
    std::optional<Clock::time_point> waitForMap(Clock::time_point deadline) override;

private:
    xcb_connection_t *m_connection = nullptr;
};
