/*
 * Each update pulls the incidents numbered after the last one read and turns them into a sound, a
 * haptic and a word. The word and its time are kept, and the HUD's queries work out from them what
 * still shows. The time passed to those queries has to come from the world's clock, which stamps
 * the word.
 */
#include "play/hit_feedback.h"

#include "engine/media/audio.h"
#include "engine/platform/haptics.h"
#include "engine/scene/world.h"

#include <algorithm>

void HitFeedback::Update(engine::World& world, const engine::VehicleIncidents* incidents) {
    if (incidents != m_source) {
        // Another coach (a level started again): its stream is read from what it has now.
        m_source = incidents;
        // Hits already in the new stream are skipped, not replayed.
        m_lastRead = incidents ? incidents->LastNumber() : 0;
    }
    if (!incidents) {
        return;
    }
    for (const engine::VehicleIncident& incident : incidents->Since(m_lastRead)) {
        m_lastRead = incident.number;
        Feel(world, incident);
    }
}

void HitFeedback::Feel(engine::World& world, const engine::VehicleIncident& incident) {
    const float strength = incident.strengthKmh;
    // A 20 km/h hit gives 0.35 + 0.325 = 0.675; 40 and above give 1.
    const float loudness = std::clamp(0.35f + 0.65f * strength / kLoudestKmh, 0.35f, 1.0f);
    const char* clip = kBumpClip;
    const char* word = "Bump!";
    engine::HapticPreset haptic = engine::HapticPreset::MediumImpact;
    switch (incident.kind) {
    case engine::IncidentKind::Kerb:
        clip = kKerbClip;
        word = "Kerb!";
        haptic = engine::HapticPreset::LightImpact;
        break;
    case engine::IncidentKind::Cone:
        clip = kConeClip;
        word = "Cone!";
        haptic = engine::HapticPreset::LightImpact;
        break;
    case engine::IncidentKind::Building:
    case engine::IncidentKind::Car:
    case engine::IncidentKind::Prop:
        // Softer hits of these kinds keep the bump defaults set above.
        if (strength >= kHardKmh) {
            clip = kCrashClip;
            word = "Crash!";
            haptic = engine::HapticPreset::HeavyImpact;
        }
        break;
    }
    if (auto* audio = world.Find<engine::Audio>()) {
        audio->PlayOneShot(clip, loudness);
    }
    // The sound has already played; a word from an earlier hit stays up.
    if (strength < kFeltKmh) {
        return;
    }
    if (auto* haptics = world.Find<engine::Haptics>()) {
        haptics->Play(haptic);
    }
    m_word = word;
    m_wordAt = world.Clock().Time();
    ++m_hitsSaid;
}

std::string HitFeedback::WordNow(double now) const {
    // A negative time means nothing has been said yet.
    return m_wordAt >= 0.0 && now - m_wordAt < kWordSeconds ? m_word : std::string();
}

float HitFeedback::WordFade(double now) const {
    if (m_wordAt < 0.0) {
        return 1.0f;
    }
    return static_cast<float>(std::clamp((now - m_wordAt) / kWordSeconds, 0.0, 1.0));
}
