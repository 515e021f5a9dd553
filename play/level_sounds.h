#pragma once
// The level's moments, heard: what the level flow says happens is played as one-shot sounds of the
// audio service (the sound director plays them in the window; headless runs see them in its list
// and, with -v, in the log).
//
//   the passengers all aboard        "chime"
//   a cone knocked out of its box    "cone"
//   the complete screen              "complete" (the coins count up to "coins", see the screens)
//   each of the last ten seconds     "beep"
//
// Owned by the scene's GameManager, listening to the flow for the scene's life.

#include "play/level_flow.h"

namespace engine {
class World;
} // namespace engine

class LevelSounds {
public:
    static constexpr const char* kAboardClip = "chime";
    static constexpr const char* kConeClip = "cone";
    static constexpr const char* kCompleteClip = "complete";
    static constexpr const char* kCountdownClip = "beep";
    // The countdown is heard from this many whole seconds left.
    static constexpr int kCountdownSeconds = 10;

    explicit LevelSounds(engine::World& world);

private:
    void OnFlow(const LevelEvent& event);
    void Play(const char* clip, float volume = 1.0f);

    engine::World& m_world;
    LevelFlow::Subscription m_listening;
    int m_lastSecondHeard = -1;
};
