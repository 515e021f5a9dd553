/*
 * Maps pad axes and buttons to their script names and back. Both directions share one table per
 * enum, indexed by the enum's value, so the tables must keep the enums' order.
 */
#include "engine/input/pad.h"

#include <array>

namespace engine {

namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(PadAxis::Count)> kAxisNames = {
    "left-x", "left-y", "right-x", "right-y", "trigger-left", "trigger-right",
};

constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> kButtonNames = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "left-stick",
    "right-stick",
    "left-shoulder",
    "right-shoulder",
    "dpad-up",
    "dpad-down",
    "dpad-left",
    "dpad-right",
};

// The index of the matching name becomes the enum value: "x" is at index 2, giving PadButton::X.
// Unlike the key table, index 0 is a real entry, so the search starts there.
template <class Enum, std::size_t N>
std::optional<Enum> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

} // namespace

// The fallback "unknown" is in neither table, so it does not convert back to an axis or button.
std::string_view PadAxisName(PadAxis axis) {
    const auto index = static_cast<std::size_t>(axis);
    return index < kAxisNames.size() ? kAxisNames[index] : "unknown";
}

std::string_view PadButtonName(PadButton button) {
    const auto index = static_cast<std::size_t>(button);
    return index < kButtonNames.size() ? kButtonNames[index] : "unknown";
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    return FromName<PadAxis>(kAxisNames, name);
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    return FromName<PadButton>(kButtonNames, name);
}

} // namespace engine
