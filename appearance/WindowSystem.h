#pragma once

// What the window system under the program lets a window do to itself.
namespace WindowSystem {

// A Wayland compositor takes a window's mask for its input only, places every window itself and
// moves one only on its own interactive move.
bool isWayland();

} // namespace WindowSystem
