#include "engine/media/clip_animation.h"

#include "engine/scene/world.h"

namespace engine {

void ClipAnimation::OnEnable() {
    if (playAutomatically) {
        Play();
    }
}

void ClipAnimation::OnDisable() {
    Stop();
}

void ClipAnimation::Play() {
    if (defaultClip.empty()) {
        return;
    }
    if (!IsActiveAndEnabled()) {
        Logger().Warning(
            "animation: cannot play \"{}\" on \"{}\": the component is disabled or its object inactive",
            defaultClip, Owner().Path());
        return;
    }
    m_playing = true;
    m_time = 0.0f;
    ++m_playCount;
}

void ClipAnimation::Stop() {
    m_playing = false;
    m_time = 0.0f;
}

void ClipAnimation::Update() {
    if (!m_playing) {
        return;
    }
    m_time += GetWorld().Clock().DeltaTime();
    if (m_time >= clipSeconds) {
        m_playing = false;
    }
}

} // namespace engine
