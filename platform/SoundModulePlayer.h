#pragma once

#include "platform/SoundPlayer.h"

#include <QLibrary>

#include <memory>

// Plays through the sound module, which it loads the first time a sound is asked for. Without the
// module, or with one that does not fit, every sound is silent: the program works on, and the
// reason is told once on the console and kept for whoever asks.
class SoundModulePlayer final : public SoundPlayer
{
public:
    // modulePath: the module's file, normally SoundModule::fileName in the program's folder.
    explicit SoundModulePlayer(const QString &modulePath);
    ~SoundModulePlayer() override;

    void play(const QString &path) override;

    // Whether the module has been loaded and gave a player.
    bool isLoaded() const { return m_player != nullptr; }
    // Why there is no sound, once a load has failed; empty otherwise.
    const QString &problem() const { return m_problem; }

private:
    void load();

    QLibrary m_module;
    bool m_tried = false;
    std::unique_ptr<SoundPlayer> m_player;
    QString m_problem;
};
