#pragma once
// The game's icons, drawn by the window from lines, circles and triangles (no image files), and an
// Icon widget that shows one. Each fills the square centred in its rectangle.

#include "engine/scene/type_info.h"
#include "engine/ui/widget.h"

#include <string_view>
#include <vector>

namespace engine {

enum class UiIcon : int {
    None,
    Pause,
    Play,
    Camera,
    Coin,
    Lock,
    Back,
    Settings,
    Restart,
    Home,
    Star,
    Left,
    Right,
    Up,
    Down,
    Close,
    Check,
    Gas,
    Brake,
    Handbrake,
    Horn,
    Exit,
    Music,
    Sound,
    Pointer, // an arrow pointing up the screen at angle 0: the way to a goal
    Wheel,   // a steering wheel, its top mark up at angle 0; turns with the angle
    Count,
};

// The icon's name in scene files ("Pause", "Coin"); "None" for none.
std::string_view IconName(UiIcon icon);

// The choices of an icon field, for TypeBuilder::Field.
std::vector<EnumValue> IconChoices();

class Icon : public Widget {
public:
    static constexpr const char* kTypeName = "Icon";
    static void Describe(TypeBuilder<Icon>& t) {
        t.Field("icon", &Icon::icon, IconChoices());
        t.Field("color", &Icon::color);
        t.Field("angle", &Icon::angle);
        DescribeWidget(t);
    }

    Icon() { raycastTarget = false; } // a picture on a button lets the press through to it

    UiIcon icon = UiIcon::None;
    Color color = Color::White();
    float angle = 0.0f; // degrees, clockwise on the screen; the arrow and chevron icons turn with it

    void AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const override;
};

} // namespace engine
