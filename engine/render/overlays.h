#pragma once
// What the window shows over the 3D view, drawn by Renderer::DrawFrame from the world's services
// and components, back to front: the UI widgets, the immediate-mode GUI, confetti, the fade, the
// loading screen, the ad banners, and a full-screen ad with its close button.
//
// A full-screen ad takes every touch, as the phone's does: install AdOverlayFilter as the input's
// event filter and presses go to the ad while one shows (one on its close button closes it); the
// game sees none of them. Releases still reach the game, so that a press begun before the ad came
// up does not stay held under it.

#include "engine/input/input.h"
#include "engine/render/renderer.h"

namespace engine {

class World;

// The close button of a full-screen ad on a `width` x `height` drawable.
PixelRect AdCloseButtonRect(int width, int height);

// The event filter for Input::SetEventFilter; `world` must outlive the input it is set on.
Input::EventFilter AdOverlayFilter(World& world);

} // namespace engine
