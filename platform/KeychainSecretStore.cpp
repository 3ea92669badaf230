#include "platform/KeychainSecretStore.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int answerTimeoutMs = 5000;

const QString service = u"Vellumine"_s;

} // namespace

struct KeychainSecretStore::Answer
{
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString text;
};

// Runs job until it finishes or the time is up. Qt Keychain cannot cancel a job, and the keeper's
// late reply still reaches it, so a job that has not finished is left running: the answer is
// recorded through the job itself, which deletes itself once it has one.
KeychainSecretStore::Answer KeychainSecretStore::run(std::unique_ptr<QKeychain::Job> job)
{
    // Qt Keychain runs one job at a time: every new job would wait behind the overdue one and
    // run out of time as well.
    if (m_overdue && !m_overdue->finished)
        return {};
    auto answer = std::make_shared<Answer>();
    job->setAutoDelete(true);
    // A keeper that is not there must never mean a password written to a plain file instead.
    job->setInsecureFallback(false);
    QObject::connect(
        job.get(), &QKeychain::Job::finished, job.get(), [answer](QKeychain::Job *done) {
            answer->finished = true;
            answer->error = done->error();
            if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done))
                answer->text = read->textData();
        });
    QEventLoop loop;
    QObject::connect(job.get(), &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(answerTimeoutMs, &loop, &QEventLoop::quit);
    // The job starts from the event loop, so it cannot finish before the loop runs.
    job.release()->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!answer->finished)
        m_overdue = answer;
    return *answer;
}

std::optional<QString> KeychainSecretStore::read(const QString &name)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(service);
    job->setKey(name);
    const Answer answer = run(std::move(job));
    if (!answer.finished || answer.error != QKeychain::NoError)
        return std::nullopt;
    return answer.text;
}

bool KeychainSecretStore::write(const QString &name, const QString &secret)
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(service);
    job->setKey(name);
    job->setTextData(secret);
    const Answer answer = run(std::move(job));
    return answer.finished && answer.error == QKeychain::NoError;
}

bool KeychainSecretStore::remove(const QString &name)
{
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(service);
    job->setKey(name);
    const Answer answer = run(std::move(job));
    return answer.finished
        && (answer.error == QKeychain::NoError || answer.error == QKeychain::EntryNotFound);
}
