/*
 * Hands a component's enable, disable and per-update calls to its clip playback, which does the
 * timing.
 */
#include "engine/media/particle_system.h"

#include "engine/scene/world.h"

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
    // `playOnAwake` comes through this check too, while `Stop` has none, so `OnDisable` can call
    // it.
    if (!IsActiveAndEnabled()) {
        Logger().Warning(
            "particles: cannot play the particle system on \"{}\": it is disabled or its object inactive",
            Owner().Path());
        return;
    }
    m_clip.Start();
}

void ParticleSystem::Stop() {
    m_clip.Stop();
}

void ParticleSystem::Update() {
    m_clip.Advance(GetWorld().Clock().DeltaTime(), duration, loop);
}

} // namespace engine
