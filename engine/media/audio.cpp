/*
 * Queues started sounds, from PlayOneShot or an AudioSource, through NotifyStarted until
 * TakeStarted drains them; the master volume is multiplied in when a sound starts.
 */
#include "engine/media/audio.h"

#include "engine/log/log.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Audio::SetMasterVolume(float volume) {
    // NaN is caught first, since std::clamp would return it unchanged.
    m_masterVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

std::vector<StartedSound> Audio::TakeStarted() {
    std::vector<StartedSound> taken;
    taken.swap(m_started);
    return taken;
}

void Audio::PlayOneShot(std::string clip, float volume) {
    const float own = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // Volume 0.5 under master 0.4 queues 0.2, with ownVolume still 0.5.
    NotifyStarted(StartedSound{std::move(clip), own * m_masterVolume, false, own, {}});
}

void Audio::NotifyStarted(StartedSound sound) {
    // A mixer that never takes the list must not make it grow without end.
    constexpr std::size_t kMaxKept = 256;
    if (m_started.size() >= kMaxKept) {
        m_started.erase(m_started.begin());
    }
    // Logged before the push, which moves the clip's name away.
    if (m_log) {
        m_log->Info("sound: {}", sound.clip);
    }
    m_started.push_back(std::move(sound));
}

float Audio::MasterVolumeOf(World& world) {
    Audio* audio = world.Find<Audio>();
    return audio ? audio->MasterVolume() : 1.0f;
}

} // namespace engine
