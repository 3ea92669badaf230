#include "app/SingleInstance.h"

#include "app/LocalSocket.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char showRequest[] = "show\n";
constexpr char shownAnswer[] = "shown\n";
// Long enough for a program that is starting to begin listening, or one that is ending to let go
// of its lock; a program that holds the lock longer without an answer has hung.
constexpr int answerTimeoutMs = 5000;
constexpr int retryMs = 100;

// Socket names become paths of limited length: a digest of the folder stands for it, the same
// for every way of writing the folder's path. The socket lies in the temporary folder, where
// earlier versions of the program listened too.
QString socketPathFor(const QString &userFolder)
{
    const QString canonical = QFileInfo(userFolder).canonicalFilePath();
    const QString folder = canonical.isEmpty() ? QDir::cleanPath(userFolder) : canonical;
    return QDir::cleanPath(QDir::tempPath()) + u"/vellumine-"_s
        + QString::fromLatin1(
            QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

} // namespace

SingleInstance::SingleInstance(const QString &userFolder)
    : m_socketPath(socketPathFor(userFolder))
    , m_lockPath(QDir(userFolder).filePath(u"vellumine.lock"_s))
{ }

// Closing the file lets go of the lock.
SingleInstance::~SingleInstance()
{
    if (m_lock >= 0)
        ::close(m_lock);
}

SingleInstance::Claim SingleInstance::claim()
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        switch (tryLock()) {
        case Lock::Taken:
            listen();
            return Claim::First;
        case Lock::Unusable:
            return Claim::Unguarded;
        case Lock::Held:
            break;
        }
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

// A lock the system holds for the process rather than a file whose existence is the lock: it
// goes with a killed program, so no stale lock is ever taken over, and taking it writes nothing
// to the disk. Earlier versions of the program hold the same lock on the same file.
SingleInstance::Lock SingleInstance::tryLock()
{
    if (m_lock < 0)
        m_lock
            = ::open(QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lock < 0)
        return Lock::Unusable;
    if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0)
        return Lock::Taken;
    return errno == EWOULDBLOCK ? Lock::Held : Lock::Unusable;
}

bool SingleInstance::askToShow() const
{
    // The answer tells that a running program took the request, not one on its way out.
    return LocalSocket::ask(m_socketPath, showRequest, answerTimeoutMs) == shownAnswer;
}

void SingleInstance::listen()
{
    m_listener = std::make_unique<LocalListener>([this](const QByteArray &request) {
        if (request != showRequest)
            return QByteArray();
        emit showRequested();
        return QByteArray(shownAnswer);
    });
    if (QString problem; !m_listener->listen(m_socketPath, problem))
        qWarning("A second start cannot reach this program: %s", qPrintable(problem));
}
