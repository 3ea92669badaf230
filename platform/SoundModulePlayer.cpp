#include "platform/SoundModulePlayer.h"

#include "platform/SoundModule.h"

using namespace Qt::Literals::StringLiterals;

SoundModulePlayer::SoundModulePlayer(const QString &modulePath)
    : m_module(modulePath)
{ }

// The player is made by the module's code and must be gone before anything could unload it; the
// module itself stays loaded for the rest of the process, as QLibrary leaves it.
SoundModulePlayer::~SoundModulePlayer() = default;

void SoundModulePlayer::play(const QString &path)
{
    if (!m_tried)
        load();
    if (m_player)
        m_player->play(path);
}

void SoundModulePlayer::load()
{
    m_tried = true;
    const auto make = reinterpret_cast<SoundModule::MakePlayer>(
        m_module.resolve(SoundModule::makePlayerSymbol));
    if (make)
        m_player.reset(make());
    if (!m_player) {
        m_problem = u"No page-turn sound: %1"_s.arg(m_module.errorString());
        qWarning("%s", qUtf8Printable(m_problem));
    }
}
