#pragma once
// The root of a UI layout. The widgets below it are laid out on a reference canvas (1920 x 1080
// unless set) that is scaled to the screen, in one of two ways:
//
//   Blend (the usual engines' "scale with screen size"): the layout area is the whole screen and
//     scale = 2 ^ lerp(log2(screen.width / ref.width), log2(screen.height / ref.height), match)
//     so `matchWidthOrHeight` 0 follows the width, 1 the height, and 0.5 (the default) lies between.
//   Fit: the reference canvas is scaled to fit inside the screen less its insets (the ad banner, a
//     notch) and centred there: scale = min(safe.width / ref.width, safe.height / ref.height).
//     Nothing laid out inside the reference canvas can leave the screen or slip under the banner,
//     at any aspect; backdrops and corner buttons reach past it with UiRect's `relativeTo`.
//
// On a portrait screen a canvas with a `portraitReferenceResolution` (say 1080 x 1920) uses it
// instead, so a layout made for a tall screen keeps its text large there. Canvases draw in
// `sortOrder`, lowest first (those of equal order in scene order, the active scene before the
// objects kept across loads). A canvas below another canvas is part of the outer one's layout:
// only root canvases count.

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/display.h"
#include "engine/scene/type_info.h"
#include "engine/ui/rect.h"

namespace engine {

enum class CanvasScaleMode { Blend, Fit };

class Canvas final : public Component {
public:
    static constexpr const char* kTypeName = "Canvas";
    static void Describe(TypeBuilder<Canvas>& t) {
        t.Field("referenceResolution", &Canvas::referenceResolution);
        t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        t.Field("sortOrder", &Canvas::sortOrder);
        t.Field("scaleMode", &Canvas::scaleMode, {{"Blend", 0}, {"Fit", 1}});
        t.Field("portraitReferenceResolution", &Canvas::portraitReferenceResolution);
    }

    Vec2 referenceResolution{1920.0f, 1080.0f}; // the layout's design size in canvas units
    float matchWidthOrHeight = 0.5f;            // Blend: 0 width .. 1 height, see above
    int sortOrder = 0;                          // higher draws later, on top
    CanvasScaleMode scaleMode = CanvasScaleMode::Blend;
    Vec2 portraitReferenceResolution{0.0f, 0.0f}; // (0, 0): the same reference in portrait

    // The reference canvas in use on `screen`.
    Vec2 ReferenceFor(const Display& screen) const;
    // Canvas units to screen pixels on `screen`; 1 when the reference or the screen is empty.
    float ScaleFactor(const Display& screen) const;
    // Where the reference canvas lies on `screen`, pixels: the whole screen in Blend mode, the
    // centred fitted area in Fit mode.
    Rect LayoutArea(const Display& screen) const;
};

// The screen, and the screen less its insets, as rectangles in pixels.
Rect ScreenRect(const Display& screen);
Rect SafeRect(const Display& screen);

} // namespace engine
