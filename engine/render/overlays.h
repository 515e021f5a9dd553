#pragma once
// What the window shows over the 3D view, drawn by Renderer::DrawFrame from the world's services
// and components, back to front: the UI widgets, the immediate-mode GUI, confetti, the fade, the
// loading screen, the ad banners, and a full-screen ad as the desktop shows it: a small card in
// the bottom-right corner with the time it has left (kDesktopAdCardSeconds), which leaves the
// game's panels readable. The card's input (any press or Escape closes it) is the program's.

#include "engine/render/renderer.h"
#include "engine/scene/display.h"

namespace engine {

// The ad card on `screen`: in its bottom-right corner, inside its insets (clear of a banner there).
PixelRect AdCardRect(const Display& screen);

} // namespace engine
