#pragma once

#include "platform/SecretStore.h"

// The desktop's Secret Service (or KDE's wallet) through Qt Keychain. Each call waits for the
// answer with the interface's events still running, but never longer than a few seconds: a
// keeper that does not answer counts as none.
class KeychainSecretStore final : public SecretStore
{
public:
    std::optional<QString> read(const QString &name) override;
    bool write(const QString &name, const QString &secret) override;
    bool remove(const QString &name) override;
};
