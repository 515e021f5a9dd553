#pragma once
// The simple clip animation component: one default clip that Play runs from its start for
// `clipSeconds` of game time (the window shows it). Deactivating the object stops it; playing
// while disabled or inactive logs a warning and does nothing.

#include "engine/media/clip_playback.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <string>

namespace engine {

class ClipAnimation final : public Component {
public:
    static constexpr const char* kTypeName = "ClipAnimation";
    static void Describe(TypeBuilder<ClipAnimation>& t) {
        t.Field("defaultClip", &ClipAnimation::defaultClip);
        t.Field("clipSeconds", &ClipAnimation::clipSeconds);
        t.Field("playAutomatically", &ClipAnimation::playAutomatically);
        t.Operation("Play", &ClipAnimation::Play);
        t.Operation("Stop", &ClipAnimation::Stop);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Plays the default clip from its start; nothing when no default clip is set.
    void Play();
    void Stop();
    bool IsPlaying() const { return m_clip.IsPlaying(); }
    // Game seconds since the clip started.
    float Time() const { return m_clip.Time(); }
    // How many times Play started the clip.
    int PlayCount() const { return m_clip.Starts(); }

    std::string defaultClip = "Default"; // name of the clip Play runs
    float clipSeconds = 1.0f;
    bool playAutomatically = false; // plays each time it is enabled on an active object

private:
    ClipPlayback m_clip;
};

} // namespace engine
