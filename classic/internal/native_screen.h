#pragma once
// What the classic set's immediate-mode screens share: their layout canvas of 1280 x 800 GUI
// units, scaled alike both ways to fit inside the screen less its insets and centred there (its
// backgrounds still cover the whole screen: Gui::FitTo), and the way they reach the GUI.

#include "engine/gui/gui.h"
#include "engine/scene/component.h"

namespace classic_internal {

inline constexpr float kNativeWidth = 1280.0f;
inline constexpr float kNativeHeight = 800.0f;

// Fits the GUI matrix to the screen (Gui::FitTo) and returns the GUI, or nullptr (logged once per screen,
// through `reported`) when the world has none.
engine::Gui* BeginNativePass(engine::Component& screen, float nativeWidth, float nativeHeight,
                             bool& reported);

} // namespace classic_internal
