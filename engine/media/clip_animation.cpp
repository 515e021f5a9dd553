/*
 * Runs a clip as a timer: Play starts the clock, Update moves it on by the world's delta time, and
 * Stop or disabling sets it back to zero.
 */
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
    m_clip.Start();
}

void ClipAnimation::Stop() {
    m_clip.Stop();
}

void ClipAnimation::Update() {
    // Never loops, so the clock stops by itself at clipSeconds.
    m_clip.Advance(GetWorld().Clock().DeltaTime(), clipSeconds, false);
}

} // namespace engine
