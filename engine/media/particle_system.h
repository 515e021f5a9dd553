#pragma once
// A particle effect (a water splash, confetti): Play runs it from its start for `duration` seconds
// of game time, or for ever when looping; the window draws it while it plays. Deactivating the
// object stops it, and playing it while inactive logs a warning and does nothing. `playOnAwake`
// plays it each time it is enabled on an active object, so a confetti object switched on bursts
// at once.

#include "engine/math/math.h"
#include "engine/media/clip_playback.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <string>

namespace engine {

class ParticleSystem final : public Component {
public:
    static constexpr const char* kTypeName = "ParticleSystem";
    static void Describe(TypeBuilder<ParticleSystem>& t) {
        t.Field("effect", &ParticleSystem::effect);
        t.Field("duration", &ParticleSystem::duration);
        t.Field("loop", &ParticleSystem::loop);
        t.Field("playOnAwake", &ParticleSystem::playOnAwake);
        t.Field("color", &ParticleSystem::color);
        t.Field("size", &ParticleSystem::size);
        t.Operation("Play", &ParticleSystem::Play);
        t.Operation("Stop", &ParticleSystem::Stop);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    void Stop();
    bool IsPlaying() const { return m_clip.IsPlaying(); }
    // Game seconds since it (re)started.
    float Time() const { return m_clip.Time(); }
    int PlayCount() const { return m_clip.Starts(); }

    std::string effect;    // what it looks like ("splash", "confetti")
    float duration = 2.0f; // seconds
    bool loop = false;
    bool playOnAwake = false;
    Color color = Color::White(); // the particles' colour
    float size = 1.0f;            // metres across the burst

private:
    ClipPlayback m_clip;
};

} // namespace engine
