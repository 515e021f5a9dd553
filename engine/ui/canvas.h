#pragma once
// The root of a UI layout. Its rectangle is the whole screen; the widgets below it are laid out on
// a reference canvas (1920 x 1080 unless set) that is scaled to the screen:
//
//   scale = 2 ^ lerp(log2(screen.width / ref.width), log2(screen.height / ref.height), match)
//
// so `matchWidthOrHeight` 0 follows the width, 1 the height, and 0.5 (the default) lies between,
// as the usual engines' "scale with screen size" does. Canvases draw in `sortOrder`, lowest first
// (those of equal order in scene order, the active scene before the objects kept across loads).
// A canvas below another canvas is part of the outer one's layout: only root canvases count.

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/display.h"
#include "engine/scene/type_info.h"

namespace engine {

class Canvas final : public Component {
public:
    static constexpr const char* kTypeName = "Canvas";
    static void Describe(TypeBuilder<Canvas>& t) {
        t.Field("referenceResolution", &Canvas::referenceResolution);
        t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        t.Field("sortOrder", &Canvas::sortOrder);
    }

    Vec2 referenceResolution{1920.0f, 1080.0f}; // the layout's design size in canvas units
    float matchWidthOrHeight = 0.5f;            // 0 width .. 1 height, see above
    int sortOrder = 0;                          // higher draws later, on top

    // Canvas units to screen pixels on `screen`; 1 when the reference or the screen is empty.
    float ScaleFactor(const Display& screen) const;
};

} // namespace engine
