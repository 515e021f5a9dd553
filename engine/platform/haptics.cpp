/*
 * Turns a preset into a motor strength and duration and sends the pair to the rumble output, if
 * one is set. DesktopHaptics::Play checks the enabled switch, adds the preset to its history and
 * then calls Rumble, which looks up the feel. CountOf reads the history back through the virtual
 * accessor, so it works for either implementation.
 */
#include "engine/platform/haptics.h"

#include <algorithm>

namespace engine {

std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return "Selection";
    case HapticPreset::Success:
        return "Success";
    case HapticPreset::Warning:
        return "Warning";
    case HapticPreset::Failure:
        return "Failure";
    case HapticPreset::LightImpact:
        return "LightImpact";
    case HapticPreset::MediumImpact:
        return "MediumImpact";
    case HapticPreset::HeavyImpact:
        return "HeavyImpact";
    case HapticPreset::RigidImpact:
        return "RigidImpact";
    case HapticPreset::SoftImpact:
        return "SoftImpact";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

RumbleFeel RumbleFeelOf(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::HeavyImpact:
        return {1.0f, 0.3f};
    case HapticPreset::MediumImpact:
        return {0.6f, 0.16f};
    case HapticPreset::LightImpact:
        return {0.3f, 0.08f};
    case HapticPreset::RigidImpact:
        return {0.8f, 0.09f};
    case HapticPreset::SoftImpact:
        return {0.4f, 0.15f};
    case HapticPreset::Selection:
        return {0.2f, 0.04f};
    case HapticPreset::Success:
        return {0.5f, 0.22f};
    case HapticPreset::Warning:
        return {0.7f, 0.26f};
    case HapticPreset::Failure:
        return {0.9f, 0.4f};
    }
    // A value that matches no case gets the struct's defaults, strength 0.5 for 0.12 seconds.
    return {};
}

void Haptics::Rumble(HapticPreset preset) const {
    if (m_rumble) {
        const RumbleFeel feel = RumbleFeelOf(preset);
        m_rumble(feel.strength, feel.seconds);
    }
}

int Haptics::CountOf(HapticPreset preset) const {
    const auto& history = History();
    return static_cast<int>(std::count(history.begin(), history.end(), preset));
}

void DesktopHaptics::Play(HapticPreset preset) {
    if (!IsEnabled()) {
        return;
    }
    // Recorded before the output is called, so a callback that reads the history already finds
    // this preset in it.
    m_history.push_back(preset);
    Rumble(preset);
}

} // namespace engine
