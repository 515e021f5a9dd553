#pragma once
// The background of a group of widgets. It draws like an Image (a see-through white unless set)
// and, as a raycast target, keeps presses from reaching the widgets behind it.

#include "engine/ui/widget.h"

#include <string>

namespace engine {

class Panel : public Widget {
public:
    static constexpr const char* kTypeName = "Panel";
    static void Describe(TypeBuilder<Panel>& t) {
        t.Field("color", &Panel::color);
        t.Field("sprite", &Panel::sprite);
        t.Field("radius", &Panel::radius);
        DescribeWidget(t);
    }

    Color color = Color::FromBytes(255, 255, 255, 100);
    float radius = 0.0f; // corner rounding, reference canvas units
    std::string sprite;  // empty draws a plain fill

    void AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const override;
};

} // namespace engine
