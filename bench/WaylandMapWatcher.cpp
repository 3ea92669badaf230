/*
 * Reports when a Wayland client first shows a toplevel window, by reading the compositor's
 * protocol log from a weston-debug child whose standard output is piped to this object. arm drains
 * and forgets whatever the pipe already holds. waitForMap then splits the arriving bytes into
 * lines and hands each to takeLine, which keeps, per client, which surfaces are xdg toplevels and
 * which have a buffer attached. A commit on a surface in both sets ends the wait with the current
 * time. The pipe end and the child live as long as the object and are ended by the destructor.
 */
#include "bench/WaylandMapWatcher.h"

#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The object after "prefix" in text, as "wl_surface@12": up to the next character that cannot
// be part of it.
std::string objectAfter(std::string_view text, std::string_view prefix)
{
    const std::size_t at = text.find(prefix);
    if (at == std::string_view::npos)
        return {};
    const std::size_t start = at + prefix.size();
    const std::size_t end = text.find_first_of(",).", start);
    return std::string(text.substr(start, end - start));
}

} // namespace

WaylandMapWatcher::WaylandMapWatcher()
{
    int ends[2];
    // O_CLOEXEC keeps both ends out of the exec'd program; dup2 below gives the child a stdout
    // copy without that flag, so only that copy survives the exec.
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for weston's protocol log");
    m_logger = fork();
    if (m_logger == 0) {
        dup2(ends[1], STDOUT_FILENO);
        execlp("weston-debug", "weston-debug", "proto", static_cast<char *>(nullptr));
        // Reached only if exec fails; _exit leaves the atexit handlers and stdio buffers the child
        // inherited untouched.
        _exit(127);
    }
    // The parent closes its write end so that the read end sees end of file once weston-debug
    // exits.
    close(ends[1]);
    m_log = ends[0];
    if (m_logger < 0)
        throw std::runtime_error("cannot start weston-debug");
}

WaylandMapWatcher::~WaylandMapWatcher()
{
    // waitpid reaps the terminated child before the read end is closed.
    kill(m_logger, SIGTERM);
    waitpid(m_logger, nullptr, 0);
    close(m_log);
}

void WaylandMapWatcher::arm()
{
    // Whatever the compositor logged so far belongs to programs that are gone.
    while (readMore(Clock::now())) { }
    // Partial lines and per-client surface state are dropped too, so nothing logged before arm can
    // complete the next wait.
    m_pending.clear();
    m_clients.clear();
}

std::optional<MapWatcher::Clock::time_point> WaylandMapWatcher::waitForMap(
    Clock::time_point deadline)
{
    for (;;) {
        // Only complete lines are taken; a line cut by a read stays in m_pending until its newline
        // arrives.
        for (std::size_t end = m_pending.find('\n'); end != std::string::npos;
             end = m_pending.find('\n')) {
            const std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            if (takeLine(line))
                return Clock::now();
        }
        if (!readMore(deadline))
            return std::nullopt;
    }
}

bool WaylandMapWatcher::readMore(Clock::time_point deadline)
{
    const auto left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd log { m_log, POLLIN, 0 };
    // The remaining time is clamped at 0, so a passed deadline, as in arm, polls without blocking.
    if (poll(&log, 1, int(std::max<long long>(left.count(), 0))) <= 0)
        return false;
    char buffer[65536];
    const ssize_t got = read(m_log, buffer, sizeof buffer);
    if (got <= 0)
        return false;
    m_pending.append(buffer, std::size_t(got));
    return true;
}

bool WaylandMapWatcher::takeLine(std::string_view line)
{
    // "[time][proto] client 0x5620… rq wl_surface@3.commit()"
    const std::size_t clientAt = line.find("client ");
    const std::size_t requestAt = line.find(" rq ");
    if (clientAt == std::string_view::npos || requestAt == std::string_view::npos)
        return false;
    // Keyed by the text from "client " up to " rq", so each client's object numbers stay apart; a
    // client not seen before gets an empty Client.
    Client &client = m_clients[std::string(line.substr(clientAt, requestAt - clientAt))];
    const std::string_view request = line.substr(requestAt + 4);
    const std::string target = objectAfter(request, "");
    if (request.find(".get_xdg_surface(") != std::string_view::npos) {
        client.surfaceOfXdgSurface[objectAfter(request, "new id ")] = objectAfter(request, ", ");
    } else if (request.find(".get_toplevel(") != std::string_view::npos) {
        // The request is made on the xdg_surface; the wl_surface it belongs to is looked up from
        // the earlier get_xdg_surface line.
        client.toplevels.insert(client.surfaceOfXdgSurface[target]);
    } else if (request.find(".attach(") != std::string_view::npos) {
        // Attaching nil removes the buffer, so later commits of that surface do not count until
        // another buffer is attached.
        if (request.find(".attach(nil") == std::string_view::npos)
            client.withBuffer.insert(target);
        else
            client.withBuffer.erase(target);
    } else if (request.find(".commit(") != std::string_view::npos) {
        // A commit before both get_toplevel and a non-nil attach have been seen for that surface
        // returns false and the wait goes on.
        return client.toplevels.contains(target) && client.withBuffer.contains(target);
    }
    return false;
}
