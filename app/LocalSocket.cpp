#include "app/LocalSocket.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The longest a request or an answer may be: both are a word and a line end.
constexpr qsizetype longestLine = 256;

std::optional<sockaddr_un> addressOf(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address {};
    if (encoded.size() >= qsizetype(sizeof address.sun_path))
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, encoded.constData(), std::size_t(encoded.size()));
    return address;
}

// Waits for events on socket, for at most the time left of timeoutMs since timer started.
bool waitFor(int socket, short events, const QElapsedTimer &timer, int timeoutMs)
{
    pollfd watched { socket, events, 0 };
    for (;;) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0)
            return false;
        const int ready = ::poll(&watched, 1, int(left));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Reads up to and with the first line end, or nothing when the peer stops before one.
std::optional<QByteArray> readLine(int socket, const QElapsedTimer &timer, int timeoutMs)
{
    QByteArray line;
    char byte = 0;
    while (line.size() < longestLine) {
        const ssize_t got = ::recv(socket, &byte, 1, 0);
        if (got == 1) {
            line += byte;
            if (byte == '\n')
                return line;
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)
            || !waitFor(socket, POLLIN, timer, timeoutMs)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

namespace LocalSocket {

std::optional<QByteArray> ask(const QString &path, const QByteArray &request, int answerTimeoutMs)
{
    const std::optional<sockaddr_un> address = addressOf(path);
    if (!address)
        return std::nullopt;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return std::nullopt;
    std::optional<QByteArray> answer;
    // A listener that is there takes the connection at once, even while it is busy or stopped.
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&*address), sizeof *address) == 0
        && ::send(socket, request.constData(), std::size_t(request.size()), MSG_NOSIGNAL)
            == request.size()) {
        QElapsedTimer timer;
        timer.start();
        answer = readLine(socket, timer, answerTimeoutMs);
    }
    ::close(socket);
    return answer;
}

} // namespace LocalSocket

LocalListener::LocalListener(Answer answer)
    : m_answer(std::move(answer))
{ }

LocalListener::~LocalListener()
{
    if (m_socket < 0)
        return;
    ::close(m_socket);
    ::unlink(QFile::encodeName(m_path).constData());
}

bool LocalListener::listen(const QString &path, QString &problem)
{
    const std::optional<sockaddr_un> address = addressOf(path);
    // Made under a name of its own and renamed onto the path, so that a socket a killed listener
    // left is replaced at once and no other user can reach this one in between.
    const QString madePath = path + u".%1"_s.arg(::getpid());
    const std::optional<sockaddr_un> madeAddress = addressOf(madePath);
    if (!address || !madeAddress) {
        problem = u"the socket's path is too long: %1"_s.arg(path);
        return false;
    }
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const QByteArray made = QFile::encodeName(madePath);
    ::unlink(made.constData());
    const bool listening = socket >= 0
        && ::bind(socket, reinterpret_cast<const sockaddr *>(&*madeAddress), sizeof *madeAddress)
            == 0
        && ::chmod(made.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(socket, 8) == 0
        && ::rename(made.constData(), QFile::encodeName(path).constData()) == 0;
    if (!listening) {
        problem = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(made.constData());
        if (socket >= 0)
            ::close(socket);
        return false;
    }
    m_path = path;
    m_socket = socket;
    m_incoming = new QSocketNotifier(qintptr(socket), QSocketNotifier::Read, this);
    connect(m_incoming, &QSocketNotifier::activated, this, &LocalListener::accept);
    return true;
}

void LocalListener::accept()
{
    for (int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
         client >= 0; client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK))
        serve(client);
}

void LocalListener::serve(int client)
{
    auto *readable = new QSocketNotifier(qintptr(client), QSocketNotifier::Read, this);
    auto request = std::make_shared<QByteArray>();
    connect(readable, &QSocketNotifier::activated, this, [this, client, readable, request] {
        char buffer[64];
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got > 0)
            request->append(buffer, got);
        const bool whole = request->endsWith('\n');
        if (got > 0 && !whole && request->size() < longestLine)
            return;
        if (whole) {
            const QByteArray answer = m_answer(*request);
            ::send(client, answer.constData(), std::size_t(answer.size()), MSG_NOSIGNAL);
        }
        readable->setEnabled(false);
        readable->deleteLater();
        ::close(client);
    });
}
