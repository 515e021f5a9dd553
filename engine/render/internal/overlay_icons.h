#pragma once
// The game's icons (engine/ui/icon.h) drawn from the overlay's primitives.

#include "engine/render/renderer.h"
#include "engine/ui/icon.h"

namespace engine::render_internal {

// Draws `icon` in the square centred in `rect`, in `color`, turned `degrees` clockwise about its
// middle (the shapes drawn from points turn; the few rectangles in icons stay upright).
void DrawIcon(Renderer& renderer, UiIcon icon, const PixelRect& rect, Color color, float degrees = 0.0f);

} // namespace engine::render_internal
