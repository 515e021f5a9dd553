/*
 * Times a clip on game time and tells the world's Audio service of each start; enabling may start
 * it, disabling stops it.
 */
#include "engine/media/audio_source.h"

#include "engine/media/audio.h"
#include "engine/scene/world.h"

#include <algorithm>
namespace engine {

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Logger().Warning(
            "audio: cannot play the audio source on \"{}\": it is disabled or its object inactive",
            Owner().Path());
        return;
    }
    m_clip.Start();
    // The clock runs even without the service.
    if (Audio* audio = GetWorld().Find<Audio>()) {
        audio->NotifyStarted(
            StartedSound{clip, EffectiveVolume(), loop, OwnVolume(), Ref<AudioSource>(this)});
    }
}

void AudioSource::Stop() {
    // Audio isn't told: a sound already queued stays there.
    m_clip.Stop();
}

float AudioSource::OwnVolume() const {
    return mute || std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::EffectiveVolume() const {
    return OwnVolume() * Audio::MasterVolumeOf(GetWorld());
}

void AudioSource::Update() {
    // With clipSeconds 1, a step from 0.9 to 1.2 wraps to 0.2 when looping, else stops with Time
    // at 1.2.
    m_clip.Advance(GetWorld().Clock().DeltaTime(), clipSeconds, loop);
}

} // namespace engine
