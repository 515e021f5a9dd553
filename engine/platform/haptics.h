#pragma once
// Haptic feedback by named presets. Playing returns nothing: a device without a motor, or with
// haptics switched off, simply feels nothing. Both implementations keep the history of played
// presets, which tests and the debug overlay read; the desktop one also hands each preset to a
// rumble function when the window sets one (a game controller attached).

#include "engine/scene/service.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

std::string_view HapticPresetName(HapticPreset preset);

class Haptics : public Service {
public:
    virtual void Play(HapticPreset preset) = 0;
    // Every preset played so far, oldest first.
    virtual const std::vector<HapticPreset>& History() const = 0;
    int CountOf(HapticPreset preset) const;
};

class DesktopHaptics final : public Haptics {
public:
    using Rumble = std::function<void(HapticPreset)>;

    void Play(HapticPreset preset) override;
    const std::vector<HapticPreset>& History() const override { return m_history; }
    // The window's rumble; empty for none.
    void SetRumble(Rumble rumble) { m_rumble = std::move(rumble); }

private:
    std::vector<HapticPreset> m_history;
    Rumble m_rumble;
};

class FakeHaptics final : public Haptics {
public:
    void Play(HapticPreset preset) override { m_history.push_back(preset); }
    const std::vector<HapticPreset>& History() const override { return m_history; }
    void Clear() { m_history.clear(); }

private:
    std::vector<HapticPreset> m_history;
};

} // namespace engine
