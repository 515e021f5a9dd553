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
    if (Audio* audio = GetWorld().Find<Audio>()) {
        audio->NotifyStarted(StartedSound{clip, EffectiveVolume(), loop});
    }
}

void AudioSource::Stop() {
    m_clip.Stop();
}

float AudioSource::EffectiveVolume() const {
    if (mute) {
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f) * Audio::MasterVolumeOf(GetWorld());
}

void AudioSource::Update() {
    m_clip.Advance(GetWorld().Clock().DeltaTime(), clipSeconds, loop);
}

} // namespace engine
