#pragma once
// The settings players ask for (progress_keys.h), put into effect where the game does not read
// them itself: the haptics' switch (the haptic button and the pad's rumble) and what the window
// draws (shadows and anti-aliasing by the graphics quality, the text's size). The game boot calls
// it once before the first scene, and the Settings panel after each change. The rest is read
// where it acts: the reminder when it schedules, the level's timer, camera and markers when a
// level starts, the driving controls when they show.

namespace engine {
class World;
}

namespace player_settings {

// Text x this with "LargeText" on; a text grows only as far as its box allows.
inline constexpr float kLargeTextScale = 1.3f;

// Reads the store (nothing without one) and sets the haptics' switch and the DisplaySettings,
// providing them when the world has none.
void Apply(engine::World& world);

} // namespace player_settings
