#pragma once

#include "platform/SoundPlayer.h"

#include <QStringList>

// Records every sound the program would have played, in order.
class RecordingSoundPlayer final : public SoundPlayer
{
public:
    void play(const QString &path) override { m_played.append(path); }

    const QStringList &played() const { return m_played; }
    void clear() { m_played.clear(); }

private:
    QStringList m_played;
};
