#pragma once

#include <QString>

#include <optional>

// The desktop's keeper of secrets, where a remembered password is kept instead of in any file of
// the program's. Each secret is kept under a name of the program's choosing.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // Nothing when no secret is kept under name or no keeper answers.
    virtual std::optional<QString> read(const QString &name) = 0;
    // False when no keeper answers or it refused.
    virtual bool write(const QString &name, const QString &secret) = 0;
    // True when nothing is kept under name afterwards.
    virtual bool remove(const QString &name) = 0;
};
