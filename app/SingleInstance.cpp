#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char showRequest[] = "show\n";
constexpr char shownAnswer[] = "shown\n";
// Long enough for a program that is starting to begin listening, or one that is ending to let go
// of its lock; a program that holds the lock longer without an answer has hung.
constexpr int answerTimeoutMs = 5000;
constexpr int retryMs = 100;

// Socket names become paths of limited length: a digest of the folder stands for it, the same
// for every way of writing the folder's path.
QString serverNameFor(const QString &userFolder)
{
    const QString canonical = QFileInfo(userFolder).canonicalFilePath();
    const QString folder = canonical.isEmpty() ? QDir::cleanPath(userFolder) : canonical;
    return u"vellumine-"_s
        + QString::fromLatin1(
            QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

} // namespace

SingleInstance::SingleInstance(const QString &userFolder)
    : m_serverName(serverNameFor(userFolder))
    , m_lock(QDir(userFolder).filePath(u"vellumine.lock"_s))
{
    // Held for as long as the program runs, however long: only a lock whose program is gone is
    // stale, which the process number in the file tells.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::claim()
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (m_lock.tryLock()) {
            listen();
            return Claim::First;
        }
        if (m_lock.error() != QLockFile::LockFailedError)
            return Claim::Unguarded;
        if (askToShow())
            return Claim::Shown;
        if (waited.elapsed() >= answerTimeoutMs)
            return Claim::Unanswered;
        QThread::msleep(retryMs);
    }
}

QString SingleInstance::unansweredMessage()
{
    return u"日记本已经在另一个窗口中打开，但那个程序没有响应。请关闭它以后再试。"_s;
}

bool SingleInstance::askToShow() const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(retryMs))
        return false;
    socket.write(showRequest);
    // The answer tells that a running program took the request, not one on its way out.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(answerTimeoutMs))
            return false;
    }
    return socket.readLine() == shownAnswer;
}

void SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    // Only this user may ask. With an access option the socket is made aside and renamed onto
    // the name, which also replaces a socket file left by a killed holder of the lock.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::answer);
    if (!m_server->listen(m_serverName))
        qWarning(
            "A second start cannot reach this program: %s", qPrintable(m_server->errorString()));
}

void SingleInstance::answer()
{
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (!client->canReadLine())
                return;
            if (client->readLine() == showRequest) {
                client->write(shownAnswer);
                emit showRequested();
            }
            client->disconnectFromServer();
        });
    }
}
