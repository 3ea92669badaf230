#pragma once

#include "platform/SecretStore.h"

#include <QHash>

// Keeps secrets in memory; a store that is not available answers nothing, as a desktop without a
// keeper of secrets does.
class FakeSecretStore final : public SecretStore
{
public:
    std::optional<QString> read(const QString &name) override
    {
        if (!available || !secrets.contains(name))
            return std::nullopt;
        return secrets.value(name);
    }
    bool write(const QString &name, const QString &secret) override
    {
        if (available)
            secrets.insert(name, secret);
        return available;
    }
    bool remove(const QString &name) override
    {
        if (available)
            secrets.remove(name);
        return available;
    }

    bool available = true;
    QHash<QString, QString> secrets;
};
