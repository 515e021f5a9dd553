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
    return "?";
}

int Haptics::CountOf(HapticPreset preset) const {
    const auto& history = History();
    return static_cast<int>(std::count(history.begin(), history.end(), preset));
}

void DesktopHaptics::Play(HapticPreset preset) {
    m_history.push_back(preset);
    if (m_rumble) {
        m_rumble(preset);
    }
}

} // namespace engine
