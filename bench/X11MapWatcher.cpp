/*
 * Watches for any window being mapped as a child of the root window of the X server named by
 * DISPLAY, over one xcb connection the object owns. The constructor subscribes to the root's
 * substructure events, arm throws away events queued so far, and waitForMap reads events until a
 * MapNotify arrives, the connection fails or the deadline passes.
 */
#include "bench/X11MapWatcher.h"

#include <cstdlib>
#include <stdexcept>

#include <poll.h>

X11MapWatcher::X11MapWatcher()
    : m_connection(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(m_connection))
        throw std::runtime_error("cannot reach the X server named by DISPLAY");
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // The checked request and xcb_request_check wait for the server's answer, so a refused
    // subscription fails here in the constructor.
    xcb_generic_error_t *error = xcb_request_check(m_connection,
        xcb_change_window_attributes_checked(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask));
    if (error) {
        std::free(error);
        throw std::runtime_error("cannot watch the root window");
    }
}

X11MapWatcher::~X11MapWatcher()
{
    xcb_disconnect(m_connection);
}

void X11MapWatcher::arm()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        std::free(event);
}

std::optional<MapWatcher::Clock::time_point> X11MapWatcher::waitForMap(Clock::time_point deadline)
{
    pollfd server { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // Masking off the top bit also counts a MapNotify that another client sent through
            // SendEvent.
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped)
                return Clock::now();
        }
        if (xcb_connection_has_error(m_connection))
            return std::nullopt;
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || poll(&server, 1, int(left.count())) <= 0)
            return std::nullopt;
    }
}
