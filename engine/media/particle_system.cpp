#include "engine/media/particle_system.h"

#include "engine/scene/world.h"

#include <cmath>

namespace engine {

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Stop();
}

void ParticleSystem::Play() {
    if (!IsActiveAndEnabled()) {
        Logger().Warning(
            "particles: cannot play the particle system on \"{}\": it is disabled or its object inactive",
            Owner().Path());
        return;
    }
    m_playing = true;
    m_time = 0.0f;
    ++m_playCount;
}

void ParticleSystem::Stop() {
    m_playing = false;
    m_time = 0.0f;
}

void ParticleSystem::Update() {
    if (!m_playing) {
        return;
    }
    m_time += GetWorld().Clock().DeltaTime();
    if (m_time < duration) {
        return;
    }
    if (loop && duration > 0.0f) {
        m_time = std::fmod(m_time, duration);
    } else {
        m_playing = false;
    }
}

} // namespace engine
