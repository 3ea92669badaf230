#include "platform/KeychainSecretStore.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int answerTimeoutMs = 5000;

const QString service = u"Vellumine"_s;

struct Answer
{
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString text;
};

// Runs job until it finishes or the time is up. A job that has not finished is left to delete
// itself whenever it does: the answer it gives then goes nowhere.
template <typename Job> Answer runJob(Job *job)
{
    auto answer = std::make_shared<Answer>();
    job->setAutoDelete(true);
    // A keeper that is not there must never mean a password written to a plain file instead.
    job->setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [answer, &loop](QKeychain::Job *done) {
        answer->finished = true;
        answer->error = done->error();
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            answer->text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(answerTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!answer->finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *answer;
}

} // namespace

std::optional<QString> KeychainSecretStore::read(const QString &name)
{
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(name);
    const Answer answer = runJob(job);
    if (!answer.finished || answer.error != QKeychain::NoError)
        return std::nullopt;
    return answer.text;
}

bool KeychainSecretStore::write(const QString &name, const QString &secret)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setKey(name);
    job->setTextData(secret);
    const Answer answer = runJob(job);
    return answer.finished && answer.error == QKeychain::NoError;
}

bool KeychainSecretStore::remove(const QString &name)
{
    auto *job = new QKeychain::DeletePasswordJob(service);
    job->setKey(name);
    const Answer answer = runJob(job);
    return answer.finished
        && (answer.error == QKeychain::NoError || answer.error == QKeychain::EntryNotFound);
}
