#pragma once
// How the player chose the game to be drawn, for the renderer to read every frame: shadows and
// anti-aliasing (off on a slow machine) and a scale for the text of the screens (larger text).
// The defaults draw the game as it has always been drawn. A world without it is drawn with the
// defaults.

#include "engine/scene/service.h"

namespace engine {

class DisplaySettings final : public Service {
public:
    bool shadows = true;      // the sun's shadow map
    bool antiAliasing = true; // smoothed edges, where the renderer draws them
    float textScale = 1.0f;   // x every text of the UI and the GUI; a text grows only as far as its box
};

} // namespace engine
