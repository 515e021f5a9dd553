#pragma once
// The layout rectangle of a UI object, after the rectangle transforms of the usual engines. It is
// placed inside a reference rectangle, its parent's unless `relativeTo` says otherwise (the parent
// is the nearest ancestor with a UiRect, or the canvas's layout area):
//
//   left   = ref.x + anchorMin.x * ref.width  + position.x * scale
//   top    = ref.y + anchorMin.y * ref.height + position.y * scale
//   width  = (anchorMax.x - anchorMin.x) * ref.width  + size.x * scale
//   height = (anchorMax.y - anchorMin.y) * ref.height + size.y * scale
//
// where `scale` is the canvas's scale factor (reference canvas units to screen pixels). So with
// both anchors at (0, 0) the rectangle sits at `position` with `size`, in reference canvas units
// from the parent's top-left corner; anchors (0, 0) and (1, 1) with a zero size stretch it over
// the parent. +y points down. An object without a UiRect takes its parent's rectangle.
//
// `relativeTo` Screen places it on the whole screen (a backdrop that must cover the screen whatever
// the canvas's layout area); SafeArea on the screen less its insets (the banner, a notch): buttons
// pinned to the screen's corners. On a portrait screen (taller than wide) the `portrait` values
// replace the four above when `hasPortrait` is set: a panel that sits beside another in landscape
// can sit under it in portrait.

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/rect.h"

namespace engine {

enum class UiRelativeTo { Parent, Screen, SafeArea };

// What a rectangle is laid out against besides its parent.
struct UiFrame {
    Rect screen;           // the whole screen, pixels
    Rect safe;             // the screen less its insets
    float scale = 1.0f;    // the canvas's scale factor
    bool portrait = false; // the screen is taller than wide
};

struct UiPlacement {
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{0.0f, 0.0f};
    Vec2 position{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};
};

template <>
struct FieldStruct<UiPlacement> {
    static void Describe(StructBuilder<UiPlacement>& s) {
        s.Member("anchorMin", &UiPlacement::anchorMin)
            .Member("anchorMax", &UiPlacement::anchorMax)
            .Member("position", &UiPlacement::position)
            .Member("size", &UiPlacement::size);
    }
};

class UiRect : public Component {
public:
    static constexpr const char* kTypeName = "UiRect";
    static void Describe(TypeBuilder<UiRect>& t) {
        t.Field("anchorMin", &UiRect::anchorMin);
        t.Field("anchorMax", &UiRect::anchorMax);
        t.Field("position", &UiRect::position);
        t.Field("size", &UiRect::size);
        t.Field("relativeTo", &UiRect::relativeTo, {{"Parent", 0}, {"Screen", 1}, {"SafeArea", 2}});
        t.Field("hasPortrait", &UiRect::hasPortrait);
        t.Field("portrait", &UiRect::portrait);
    }

    Vec2 anchorMin{0.0f, 0.0f}; // fractions of the parent's rectangle, (0, 0) its top-left corner
    Vec2 anchorMax{0.0f, 0.0f}; // as anchorMin; equal anchors give a fixed size
    Vec2 position{0.0f, 0.0f};  // top-left corner from the anchorMin point, reference canvas units
    Vec2 size{100.0f, 100.0f};  // added to the anchors' span, reference canvas units
    UiRelativeTo relativeTo = UiRelativeTo::Parent;
    bool hasPortrait = false; // use `portrait` on portrait screens
    UiPlacement portrait;

    // The rectangle inside `parent` (screen pixels) at canvas scale `scale`, as placed on a
    // landscape screen.
    Rect Resolve(const Rect& parent, float scale) const;
    // The rectangle for its parent's `parent` on `frame`: the reference rectangle and the
    // placement that `relativeTo` and the screen's orientation choose.
    Rect Resolve(const Rect& parent, const UiFrame& frame) const;
};

} // namespace engine
