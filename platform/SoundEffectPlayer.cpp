#include "platform/SoundEffectPlayer.h"

#include <QFileInfo>
#include <QUrl>

void SoundEffectPlayer::play(const QString &path)
{
    // A missing file would only make the effect complain on the console.
    if (!QFileInfo(path).isFile())
        return;
    const QUrl source = QUrl::fromLocalFile(path);
    if (m_effect.source() != source)
        m_effect.setSource(source);
    // An effect still loading plays as soon as it is loaded.
    m_effect.play();
}
