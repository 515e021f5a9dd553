#pragma once
// A sound on an object. Play starts its clip from the beginning; it plays for `clipSeconds` of
// game time (so a paused game holds it), or until stopped, or for ever when looping. Disabling the
// source or deactivating its object stops it; playing a disabled source logs a warning and
// does nothing. The clip's sound itself is the mixer's (see Audio and SoundDirector): the clip name
// is a key of the sound table (data/sounds/sounds.json).

#include "engine/media/clip_playback.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <string>

namespace engine {

class AudioSource final : public Component {
public:
    static constexpr const char* kTypeName = "AudioSource";
    static void Describe(TypeBuilder<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip);
        t.Field("clipSeconds", &AudioSource::clipSeconds);
        t.Field("volume", &AudioSource::volume);
        t.Field("loop", &AudioSource::loop);
        t.Field("mute", &AudioSource::mute);
        t.Field("playOnAwake", &AudioSource::playOnAwake);
        t.Operation("Play", &AudioSource::Play);
        t.Operation("Stop", &AudioSource::Stop);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    void Stop();
    bool IsPlaying() const { return m_clip.IsPlaying(); }
    // Game seconds since the clip (re)started.
    float Time() const { return m_clip.Time(); }
    // volume x master volume, 0 when muted.
    float EffectiveVolume() const;
    // volume alone (0..1), 0 when muted.
    float OwnVolume() const;

    std::string clip;         // what it sounds like ("splash", "fail", "music")
    float clipSeconds = 1.0f; // length of the clip in seconds
    float volume = 1.0f;      // 0..1
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false; // plays each time it is enabled on an active object

private:
    ClipPlayback m_clip;
};

} // namespace engine
