/*
 * Works out how large a canvas unit is on the screen and where the canvas lies. Fit mode keeps the
 * whole reference area inside the safe rectangle; otherwise the width and height ratios are
 * blended and the canvas covers the full screen.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect ScreenRect(const Display& screen) {
    return {0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

Rect SafeRect(const Display& screen) {
    const ScreenInsets& in = screen.insets;
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    const float left = std::clamp(in.left, 0.0f, w);
    const float top = std::clamp(in.top, 0.0f, h);
    // Oversized insets leave an empty rectangle: width 1000, left 600 and right 700 give 0, not
    // -300.
    return {left, top, std::max(0.0f, w - left - std::max(0.0f, in.right)),
            std::max(0.0f, h - top - std::max(0.0f, in.bottom))};
}

Vec2 Canvas::ReferenceFor(const Display& screen) const {
    if (screen.IsPortrait() && portraitReferenceResolution.x > 0.0f && portraitReferenceResolution.y > 0.0f) {
        return portraitReferenceResolution;
    }
    return referenceResolution;
}

float Canvas::ScaleFactor(const Display& screen) const {
    const Vec2 ref = ReferenceFor(screen);
    if (ref.x <= 0.0f || ref.y <= 0.0f || screen.width <= 0 || screen.height <= 0) {
        return 1.0f;
    }
    if (scaleMode == CanvasScaleMode::Fit) {
        const Rect safe = SafeRect(screen);
        const float fit = std::min(safe.width / ref.x, safe.height / ref.y);
        return fit > 0.0f ? fit : 1.0f;
    }
    // Blending logarithms treats doubling and halving alike: ratios 2 and 0.5 at match 0.5 give 0,
    // so the scale is 1.
    float logWidth = std::log2(static_cast<float>(screen.width) / ref.x);
    float logHeight = std::log2(static_cast<float>(screen.height) / ref.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::LayoutArea(const Display& screen) const {
    if (scaleMode != CanvasScaleMode::Fit) {
        return ScreenRect(screen);
    }
    const Vec2 ref = ReferenceFor(screen);
    const float scale = ScaleFactor(screen);
    const Rect safe = SafeRect(screen);
    const float w = ref.x * scale;
    const float h = ref.y * scale;
    // Centres the area: a reference of 800 x 600 in a safe 1600 x 900 scales by 1.5 to 1200 x 900
    // and starts 200 from the safe left edge.
    return {safe.x + (safe.width - w) * 0.5f, safe.y + (safe.height - h) * 0.5f, w, h};
}

} // namespace engine
