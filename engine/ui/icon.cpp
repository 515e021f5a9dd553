/*
 * Keeps one table of icon names, indexed by the enum's value, behind both the name lookup and the
 * field choices, and turns an Icon widget into a single draw item.
 */
#include "engine/ui/icon.h"

#include <array>

namespace engine {

namespace {
// Must stay in the order of UiIcon. The size comes from Count, so a name left out still compiles
// and leaves an empty string at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(UiIcon::Count)> kNames = {
    "None",  "Pause",     "Play", "Camera", "Coin",  "Lock",  "Back",    "Settings", "Restart",
    "Home",  "Star",      "Left", "Right",  "Up",    "Down",  "Close",   "Check",    "Gas",
    "Brake", "Handbrake", "Horn", "Exit",   "Music", "Sound", "Pointer", "Wheel",
};
} // namespace

std::string_view IconName(UiIcon icon) {
    const auto index = static_cast<std::size_t>(icon);
    // Count, or a number cast from outside the enum, falls back to "None".
    return index < kNames.size() ? kNames[index] : "None";
}

std::vector<EnumValue> IconChoices() {
    std::vector<EnumValue> choices;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        choices.push_back({std::string(kNames[i]), static_cast<int>(i)});
    }
    return choices;
}

void Icon::AppendDrawItems(const Rect& rect, float, std::vector<UiDrawItem>& out) const {
    if (icon == UiIcon::None) {
        return;
    }
    UiDrawItem item;
    item.kind = UiDrawKind::Icon;
    item.rect = rect;
    item.color = color;
    item.icon = icon;
    item.angle = angle;
    out.push_back(std::move(item));
}

} // namespace engine
