#pragma once
// Haptic feedback by named presets. Playing returns nothing: a device without a motor, or with
// haptics switched off, simply feels nothing. Both implementations keep the history of played
// presets, which tests and the debug overlay read; the desktop one also plays each preset on the
// rumble output when one is set (the game boot sets the input's game pad).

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

// What a button feels like under a finger as it goes in (the UI's and the GUI's alike): the
// lightest tick, which leaves the stronger presets to the game's moments and to a haptic button's
// own click.
inline constexpr HapticPreset kButtonPressHaptic = HapticPreset::Selection;

// How a preset feels on a rumble motor: heavy impacts are felt, a selection barely.
struct RumbleFeel {
    float strength = 0.5f; // 0 .. 1
    float seconds = 0.12f;
};
RumbleFeel RumbleFeelOf(HapticPreset preset);

class Haptics : public Service {
public:
    // Where a played preset is felt besides the device's own motor: `strength` 0 .. 1 for
    // `seconds` (a game pad's rumble).
    using RumbleOutput = std::function<void(float strength, float seconds)>;

    virtual void Play(HapticPreset preset) = 0;
    // Every preset played so far, oldest first.
    virtual const std::vector<HapticPreset>& History() const = 0;
    int CountOf(HapticPreset preset) const;

    // Empty for none. The output must stay callable while the service plays presets (set it to
    // empty before what it reaches goes away).
    void SetRumbleOutput(RumbleOutput output) { m_rumble = std::move(output); }

    // The player's switch: while off, a preset played is neither felt nor rumbled nor kept in the
    // history, as on a device with haptics switched off. On unless switched.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

protected:
    // Plays `preset` on the rumble output, if one is set.
    void Rumble(HapticPreset preset) const;

private:
    RumbleOutput m_rumble;
    bool m_enabled = true;
};

class DesktopHaptics final : public Haptics {
public:
    void Play(HapticPreset preset) override;
    const std::vector<HapticPreset>& History() const override { return m_history; }

private:
    std::vector<HapticPreset> m_history;
};

// Records only: a test's haptics never rumble anything.
class FakeHaptics final : public Haptics {
public:
    void Play(HapticPreset preset) override {
        if (IsEnabled()) {
            m_history.push_back(preset);
        }
    }
    const std::vector<HapticPreset>& History() const override { return m_history; }
    void Clear() { m_history.clear(); }

private:
    std::vector<HapticPreset> m_history;
};

} // namespace engine
