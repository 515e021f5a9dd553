#pragma once
// What the classic set's immediate-mode screens share: their layout canvas of 1280 x 800 GUI
// units, stretched to the whole screen with each axis scaled on its own (width / 1280, height /
// 800, no translation), as the design's scaling rule has it whatever the screen's shape, and the
// way they reach the GUI.

#include "engine/gui/gui.h"
#include "engine/scene/component.h"

namespace classic_internal {

inline constexpr float kNativeWidth = 1280.0f;
inline constexpr float kNativeHeight = 800.0f;

// Sets the GUI matrix to the pure scale (width / nativeWidth, height / nativeHeight) and returns
// the GUI, or nullptr (logged once per screen, through `reported`) when the world has none.
engine::Gui* BeginNativePass(engine::Component& screen, float nativeWidth, float nativeHeight,
                             bool& reported);

} // namespace classic_internal
