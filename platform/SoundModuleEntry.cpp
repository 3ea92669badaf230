/*
 * The sound module's exported maker of a real player, which its caller then owns.
 */
#include "platform/SoundEffectPlayer.h"
#include "platform/SoundModule.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) SoundPlayer *vellumine_make_sound_player()
{
    return new SoundEffectPlayer;
}

// Breaks the build if this function no longer matches MakePlayer.
static_assert(std::is_same_v<decltype(&vellumine_make_sound_player), SoundModule::MakePlayer>);
