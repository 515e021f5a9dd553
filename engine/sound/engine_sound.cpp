#include "engine/sound/engine_sound.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kHalfPi = 1.57079632679f;

float Clamp01(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

} // namespace

EngineSoundModel::EngineSoundModel(EngineSoundSettings settings) : m_settings(settings) {
    m_settings.smoothSeconds = std::max(m_settings.smoothSeconds, 0.01f);
    m_settings.loadSmoothSeconds = std::max(m_settings.loadSmoothSeconds, 0.01f);
    m_settings.fadeSeconds = std::max(m_settings.fadeSeconds, 0.01f);
}

float EngineSoundModel::TargetRevs(const EngineSoundInput& input) const {
    if (!input.running) {
        return 0.0f;
    }
    const float speed =
        input.maxSpeedKmh > 0.0f ? Clamp01(std::abs(input.speedKmh) / input.maxSpeedKmh) : 0.0f;
    // The road speed sets most of the revs; the throttle adds the rest (an automatic's torque
    // converter lets the engine rev ahead of the wheels).
    const float share = Clamp01(m_settings.throttleRevs);
    return Clamp01(speed * (1.0f - share) + Clamp01(input.throttle) * share);
}

void EngineSoundModel::Update(float seconds, const EngineSoundInput& input) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        return;
    }
    // The revs as a critically damped spring towards the target, integrated exactly (so any frame
    // length is stable): they set off gently, never overshoot, and are 95 % of the way there after
    // smoothSeconds.
    const float target = TargetRevs(input);
    const float omega = 4.75f / m_settings.smoothSeconds;
    const float decay = std::exp(-omega * seconds);
    const float c1 = m_revs - target;
    const float c2 = m_revsRate + omega * c1;
    const float revs = target + (c1 + c2 * seconds) * decay;
    m_revsRate = (m_revsRate - omega * c2 * seconds) * decay;
    m_revs = Clamp01(revs);

    const float load = input.running ? Clamp01(input.throttle) : 0.0f;
    m_load += (load - m_load) * (1.0f - std::exp(-seconds / m_settings.loadSmoothSeconds));
    const float fadeStep = seconds / m_settings.fadeSeconds;
    m_level = input.running ? std::min(1.0f, m_level + fadeStep) : std::max(0.0f, m_level - fadeStep);
}

void EngineSoundModel::Reset(const EngineSoundInput& input) {
    m_revs = TargetRevs(input);
    m_revsRate = 0.0f;
    m_load = input.running ? Clamp01(input.throttle) : 0.0f;
    m_level = input.running ? 1.0f : 0.0f;
}

EngineSoundMix EngineSoundModel::Mix() const {
    // Louder with revs and load; the two loops cross-fade at equal power, so the sum holds its
    // loudness through the fade.
    const float idleVolume = Clamp01(m_settings.idleVolume);
    const float volume = m_level * (idleVolume + (1.0f - idleVolume) * std::max(m_revs, m_load));
    EngineSoundMix mix;
    mix.idleGain = volume * std::cos(m_load * kHalfPi);
    mix.loadGain = volume * std::sin(m_load * kHalfPi);
    mix.pitch = m_settings.idlePitch + (m_settings.maxPitch - m_settings.idlePitch) * m_revs;
    return mix;
}

} // namespace engine
