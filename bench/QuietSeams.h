#pragma once

#include "platform/SecretStore.h"
#include "platform/SoundPlayer.h"

// The desktop's keeper of secrets and the speaker, for benchmarks of the program that use
// neither: nothing is remembered and nothing is heard.
class NoSecrets final : public SecretStore
{
public:
    std::optional<QString> read(const QString &) override { return std::nullopt; }
    bool write(const QString &, const QString &) override { return false; }
    bool remove(const QString &) override { return true; }
};

class Silence final : public SoundPlayer
{
public:
    void play(const QString &) override { }
};
