#pragma once

#include "platform/SecretStore.h"

#include <memory>

namespace QKeychain {
class Job;
}

// The desktop's Secret Service (or KDE's wallet) through Qt Keychain. Each call waits for the
// answer with the interface's events still running, but never longer than a few seconds: a
// keeper that does not answer counts as none until it has answered.
class KeychainSecretStore final : public SecretStore
{
public:
    std::optional<QString> read(const QString &name) override;
    bool write(const QString &name, const QString &secret) override;
    bool remove(const QString &name) override;

private:
    struct Answer;

    Answer run(std::unique_ptr<QKeychain::Job> job);

    // The answer to a job that ran out of time, filled in if the keeper ever gives it.
    std::shared_ptr<Answer> m_overdue;
};
