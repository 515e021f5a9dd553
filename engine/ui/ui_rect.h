#pragma once
// The layout rectangle of a UI object, after the rectangle transforms of the usual engines. It is
// placed inside the rectangle of its parent (the nearest ancestor with a UiRect, or the canvas,
// which covers the whole screen):
//
//   left   = parent.x + anchorMin.x * parent.width  + position.x * scale
//   top    = parent.y + anchorMin.y * parent.height + position.y * scale
//   width  = (anchorMax.x - anchorMin.x) * parent.width  + size.x * scale
//   height = (anchorMax.y - anchorMin.y) * parent.height + size.y * scale
//
// where `scale` is the canvas's scale factor (reference canvas units to screen pixels). So with
// both anchors at (0, 0) the rectangle sits at `position` with `size`, in reference canvas units
// from the parent's top-left corner; anchors (0, 0) and (1, 1) with a zero size stretch it over
// the parent. +y points down. An object without a UiRect takes its parent's rectangle.

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/rect.h"

namespace engine {

class UiRect : public Component {
public:
    static constexpr const char* kTypeName = "UiRect";
    static void Describe(TypeBuilder<UiRect>& t) {
        t.Field("anchorMin", &UiRect::anchorMin);
        t.Field("anchorMax", &UiRect::anchorMax);
        t.Field("position", &UiRect::position);
        t.Field("size", &UiRect::size);
    }

    Vec2 anchorMin{0.0f, 0.0f}; // fractions of the parent's rectangle, (0, 0) its top-left corner
    Vec2 anchorMax{0.0f, 0.0f}; // as anchorMin; equal anchors give a fixed size
    Vec2 position{0.0f, 0.0f};  // top-left corner from the anchorMin point, reference canvas units
    Vec2 size{100.0f, 100.0f};  // added to the anchors' span, reference canvas units

    // The rectangle inside `parent` (screen pixels) at canvas scale `scale`.
    Rect Resolve(const Rect& parent, float scale) const;
};

} // namespace engine
