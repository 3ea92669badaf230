#pragma once

#include <QString>

// Plays a sound file without waiting for it, so that tests can record the sounds instead of
// hearing them. A missing or unplayable file plays nothing and reports nothing.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString &path) = 0;
};
