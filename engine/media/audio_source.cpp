#include "engine/media/audio_source.h"

#include "engine/media/audio.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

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
    m_playing = true;
    m_time = 0.0f;
    if (Audio* audio = GetWorld().Find<Audio>()) {
        audio->NotifyStarted(StartedSound{clip, EffectiveVolume(), loop});
    }
}

void AudioSource::Stop() {
    m_playing = false;
    m_time = 0.0f;
}

float AudioSource::EffectiveVolume() const {
    if (mute) {
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f) * Audio::MasterVolumeOf(GetWorld());
}

void AudioSource::Update() {
    if (!m_playing) {
        return;
    }
    m_time += GetWorld().Clock().DeltaTime();
    const float length = std::max(clipSeconds, 0.0f);
    if (m_time < length) {
        return;
    }
    if (loop && length > 0.0f) {
        m_time = std::fmod(m_time, length);
    } else {
        m_playing = false;
    }
}

} // namespace engine
