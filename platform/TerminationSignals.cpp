#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array handledSignals = { SIGTERM, SIGHUP };

// The handler's end and the event loop's end of the pair; a handler can reach nothing else.
int pair[2] = { -1, -1 };

void onSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a request, which is all the loop needs to know.
    [[maybe_unused]] const ssize_t written = ::write(pair[0], &byte, 1);
    errno = savedErrno;
}

void handleWith(void (*handler)(int))
{
    struct sigaction action
    {
    };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // An interrupted read or write of the program goes on rather than failing.
    action.sa_flags = SA_RESTART;
    for (const int signal : handledSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) {
        qWarning("TerminationSignals: no socket pair (errno %d): SIGTERM and SIGHUP end the "
                 "program at once",
            errno);
        return;
    }
    m_notifier = new QSocketNotifier(pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::take);
    handleWith(onSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    handleWith(SIG_DFL);
    delete m_notifier;
    for (int &end : pair) {
        ::close(end);
        end = -1;
    }
}

void TerminationSignals::take()
{
    std::array<char, 16> bytes {};
    bool received = false;
    while (::read(pair[1], bytes.data(), bytes.size()) > 0)
        received = true;
    if (received)
        emit requested();
}
