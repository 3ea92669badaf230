#include "storage/PasswordKey.h"

#include <QFile>
#include <QRandomGenerator>

#include <argon2.h>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace PasswordKey {

Cost Cost::shipped()
{
    // Argon2id with 64 MiB, three passes and one lane: about a quarter of a second on a desktop
    // core, once per login.
    return { 3, 64 * 1024, 1 };
}

QString initialPassword()
{
    return u"574"_s;
}

std::optional<DatabaseKey> derive(
    const QString &password, const DatabaseKey::Salt &salt, const Cost &cost)
{
    // One spelling for what the user sees as one text, however an input method composed it.
    QByteArray text = password.trimmed().normalized(QString::NormalizationForm_C).toUtf8();
    DatabaseKey::Raw raw {};
    const int result = argon2id_hash_raw(cost.passes, cost.memoryKiB, cost.lanes, text.constData(),
        size_t(text.size()), salt.data(), salt.size(), raw.data(), raw.size());
    ::explicit_bzero(text.data(), size_t(text.size()));
    std::optional<DatabaseKey> key;
    if (result == ARGON2_OK)
        key.emplace(raw, salt);
    ::explicit_bzero(raw.data(), raw.size());
    return key;
}

std::optional<DatabaseKey> fresh(const QString &password, const Cost &cost)
{
    if (password.trimmed() == initialPassword())
        return DatabaseKey::builtIn();
    DatabaseKey::Salt salt {};
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return derive(password, salt, cost);
}

std::optional<DatabaseKey::Salt> saltOf(const QString &databaseFile)
{
    QFile file(databaseFile);
    DatabaseKey::Salt salt {};
    if (!file.open(QIODevice::ReadOnly)
        || file.read(reinterpret_cast<char *>(salt.data()), qint64(salt.size()))
            != qint64(salt.size()))
        return std::nullopt;
    return salt;
}

} // namespace PasswordKey
