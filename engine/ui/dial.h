#pragma once
// A round gauge: a track round the lower three quarters of a circle, filled from the bottom-left
// round the top by `value` (0 .. 1): the speedometer. A Text on the same object shows the number.

#include "engine/scene/type_info.h"
#include "engine/ui/widget.h"

namespace engine {

class Dial : public Widget {
public:
    static constexpr const char* kTypeName = "Dial";
    static void Describe(TypeBuilder<Dial>& t) {
        t.Field("value", &Dial::value);
        t.Field("trackColor", &Dial::trackColor);
        t.Field("fillColor", &Dial::fillColor);
        t.Field("thickness", &Dial::thickness);
        DescribeWidget(t);
    }

    Dial() { raycastTarget = false; }

    float value = 0.0f; // 0 .. 1, clamped when drawn
    Color trackColor = {1.0f, 1.0f, 1.0f, 0.25f};
    Color fillColor = Color::FromBytes(255, 179, 0);
    float thickness = 14.0f; // reference canvas units

    void AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const override;
};

} // namespace engine
