/*
 * Lets effect components announce themselves to a world service while enabled, so that the service
 * can answer which one to show. Fades work out their opacity on demand from the animator's state
 * time and keep no timer, while confetti adds up its own seconds.
 */
#include "engine/media/screen_effects.h"

#include "engine/media/animator.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace engine {

namespace {

template <class T>
void Erase(std::vector<Ref<T>>& list, const T& item) {
    // Clears out references that no longer hold a component along with `item`.
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}

} // namespace

void ScreenFade::OnEnable() {
    if (auto* effects = GetWorld().Find<ScreenEffects>()) {
        effects->Add(*this);
    }
}

void ScreenFade::OnDisable() {
    if (auto* effects = GetWorld().Find<ScreenEffects>()) {
        effects->Remove(*this);
    }
}

float ScreenFade::Opacity() const {
    const Animator* animator = GetComponent<Animator>();
    if (!animator || !animator->IsActiveAndEnabled() || animator->CurrentState() != state) {
        return 0.0f;
    }
    const float s = animator->StateSeconds();
    // Negative lengths count as zero, and a zero-length phase is skipped because its test below
    // cannot pass, so neither division meets a zero.
    const float in = std::max(fadeInSeconds, 0.0f);
    const float hold = std::max(holdSeconds, 0.0f);
    const float out = std::max(fadeOutSeconds, 0.0f);
    if (s < in) {
        return s / in;
    }
    if (s < in + hold) {
        return 1.0f;
    }
    if (s < in + hold + out) {
        // With the default lengths, 0.8 s into the state gives 1 - (0.8 - 0.25 - 0.35) / 0.4 =
        // 0.5.
        return 1.0f - (s - in - hold) / out;
    }
    return 0.0f;
}

void ScreenConfetti::OnEnable() {
    m_seconds = 0.0f;
    if (auto* effects = GetWorld().Find<ScreenEffects>()) {
        effects->Add(*this);
    }
}

void ScreenConfetti::OnDisable() {
    if (auto* effects = GetWorld().Find<ScreenEffects>()) {
        effects->Remove(*this);
    }
}

void ScreenConfetti::Update() {
    m_seconds += GetWorld().Clock().UnscaledDeltaTime();
}

const ScreenFade* ScreenEffects::StrongestFade() const {
    const ScreenFade* strongest = nullptr;
    float opacity = 0.0f;
    for (const Ref<ScreenFade>& ref : m_fades) {
        // Starting from 0 with a strict comparison leaves clear fades out and gives a tie to the
        // one added earlier.
        if (const ScreenFade* fade = ref.Get(); fade && fade->Opacity() > opacity) {
            strongest = fade;
            opacity = fade->Opacity();
        }
    }
    return strongest;
}

const ScreenConfetti* ScreenEffects::Confetti() const {
    for (const Ref<ScreenConfetti>& ref : m_confetti) {
        if (const ScreenConfetti* confetti = ref.Get()) {
            return confetti;
        }
    }
    return nullptr;
}

void ScreenEffects::Add(ScreenFade& fade) {
    // Erasing first keeps a fade from being listed twice; one added again moves to the end.
    Erase(m_fades, fade);
    m_fades.emplace_back(fade);
}

void ScreenEffects::Remove(ScreenFade& fade) {
    Erase(m_fades, fade);
}

void ScreenEffects::Add(ScreenConfetti& confetti) {
    Erase(m_confetti, confetti);
    m_confetti.emplace_back(confetti);
}

void ScreenEffects::Remove(ScreenConfetti& confetti) {
    Erase(m_confetti, confetti);
}

} // namespace engine
