#pragma once

class SoundPlayer;

// The page-turn sound's player lives in a module of its own beside the executable, so that the
// sound system and the many libraries under it are loaded on the first page turn, not at start-up.
// This is what the program and the module agree on.
namespace SoundModule {

// The module's file in the program's folder.
inline constexpr char fileName[] = "vellumine-sound.so";
// The one symbol the module exports: makes a player the caller owns.
inline constexpr char makePlayerSymbol[] = "vellumine_make_sound_player";
using MakePlayer = SoundPlayer *(*)();

} // namespace SoundModule
