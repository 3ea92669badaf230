#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QSocketNotifier;

// One-line requests between two starts of the program over a Unix domain socket, on the socket
// layer itself: Qt's local sockets would load Qt Network, and the Kerberos and proxy libraries
// under it, into every start-up only for this.
namespace LocalSocket {

// Sends request to the listener at path and returns its one-line answer, or nothing when no one
// listens there or no answer comes in time.
std::optional<QByteArray> ask(const QString &path, const QByteArray &request, int answerTimeoutMs);

} // namespace LocalSocket

// Listens at a path for as long as it lives, answering each client's line from the event loop.
class LocalListener final : public QObject
{
public:
    // Takes a request line (with its line end) and gives the answer to send back, or nothing.
    using Answer = std::function<QByteArray(const QByteArray &request)>;

    explicit LocalListener(Answer answer);
    ~LocalListener() override;
    LocalListener(const LocalListener &) = delete;
    LocalListener &operator=(const LocalListener &) = delete;

    // Listens at path, reachable by this user only, in place of any socket a killed listener
    // left there. False with the reason in problem when it cannot.
    bool listen(const QString &path, QString &problem);

private:
    void accept();
    void serve(int client);

    Answer m_answer;
    QString m_path;
    int m_socket = -1;
    QSocketNotifier *m_incoming = nullptr;
};
