#pragma once
// An on-screen control that is held rather than clicked: a pedal, a steering button, the horn.
// It is held while at least one finger is on it; a TouchTracker says which fingers those are, so
// that two thumbs on two controls each hold their own. It draws a see-through rounded plate of
// `color` (a circle when `round`), brighter and ringed while held, with its icon in the middle.

#include "engine/scene/type_info.h"
#include "engine/ui/icon.h"
#include "engine/ui/widget.h"

#include <vector>

namespace engine {

class HoldButton : public Widget {
public:
    static constexpr const char* kTypeName = "HoldButton";
    static void Describe(TypeBuilder<HoldButton>& t) {
        t.Field("icon", &HoldButton::icon, IconChoices());
        t.Field("color", &HoldButton::color);
        t.Field("round", &HoldButton::round);
        DescribeWidget(t);
    }

    UiIcon icon = UiIcon::None;
    Color color = {0.1f, 0.12f, 0.16f, 0.55f};
    bool round = false;

    bool IsHeld() const { return !m_fingers.empty(); }
    // The fingers on it, in the order they are listed by the input.
    const std::vector<int>& Fingers() const { return m_fingers; }
    void SetFingers(std::vector<int> fingers) { m_fingers = std::move(fingers); }

    void AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const override;
    // Fully in while a finger holds it.
    float PressDepth() const override { return IsHeld() ? 1.0f : 0.0f; }

private:
    std::vector<int> m_fingers;
};

} // namespace engine
