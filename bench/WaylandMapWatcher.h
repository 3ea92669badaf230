#pragma once

#include "bench/MapWatcher.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

#include <sys/types.h>

// Mapped on a weston started with --debug: its protocol log, which weston-debug streams to us,
// shows a toplevel's surface being given its first picture. A window is on the screen from the
// commit of a surface that has a buffer attached and is an xdg toplevel.
class WaylandMapWatcher final : public MapWatcher
{
public:
    WaylandMapWatcher();
    ~WaylandMapWatcher() override;
    WaylandMapWatcher(const WaylandMapWatcher &) = delete;
    WaylandMapWatcher &operator=(const WaylandMapWatcher &) = delete;

    void arm() override;
    std::optional<Clock::time_point> waitForMap(Clock::time_point deadline) override;

private:
    // What the log has told of one client's surfaces; object numbers are the client's own.
    struct Client
    {
        std::map<std::string, std::string> surfaceOfXdgSurface;
        std::set<std::string> toplevels;
        std::set<std::string> withBuffer;
    };

    // Whether the line completes the map of a toplevel.
    bool takeLine(std::string_view line);
    // Lines waiting in the pipe, up to the deadline; false once it has passed or the log ended.
    bool readMore(Clock::time_point deadline);

    pid_t m_logger = -1;
    int m_log = -1;
    std::string m_pending;
    std::map<std::string, Client> m_clients;
};
