#pragma once
// The game's icons (engine/ui/icon.h) drawn from the overlay's primitives.

#include "engine/render/renderer.h"
#include "engine/ui/icon.h"

namespace engine::render_internal {

// Draws `icon` in the square centred in `rect`, in `color`.
void DrawIcon(Renderer& renderer, UiIcon icon, const PixelRect& rect, Color color);

} // namespace engine::render_internal
