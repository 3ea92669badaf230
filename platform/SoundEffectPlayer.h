#pragma once

#include "platform/SoundPlayer.h"

#include <QSoundEffect>

// The real player: one sound effect, loaded again only when another file is asked for.
class SoundEffectPlayer final : public SoundPlayer
{
public:
    void play(const QString &path) override;

private:
    QSoundEffect m_effect;
};
