/*
 * Derives button colours and pressed-in geometry from a few shared constants. The functions keep
 * no state.
 */
#include "engine/ui/theme.h"

#include <algorithm>

namespace engine::theme {

float MinReadableTextPx(float shortSide) {
    // The floor of 12 takes over below a short side of about 545 pixels.
    return std::max(12.0f, shortSide * 0.022f);
}

Color Lighten(Color c, float amount) {
    return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount, c.a};
}

Color Darken(Color c, float amount) {
    const float keep = 1.0f - amount;
    return {c.r * keep, c.g * keep, c.b * keep, c.a};
}

Color Greyed(Color c) {
    // Weighted by how bright each channel looks. Black ends at 0.22 and white at 0.72, before the
    // slight blue tint.
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // Towards a mid grey so that a dark button and a light one grey out alike.
    const float v = grey * 0.5f + 0.22f;
    return {v, v, v + 0.03f, std::min(c.a, 0.85f)};
}

Color ButtonFace(Color base, ButtonState state) {
    switch (state) {
    case ButtonState::Normal:
        return base;
    case ButtonState::Hover:
        return Lighten(base, 0.14f);
    case ButtonState::Pressed:
        return Darken(base, 0.18f);
    case ButtonState::Disabled:
    case ButtonState::Unavailable:
        return Greyed(base);
    }
    return base;
}

// Scales about the button's middle, then sinks, so a label keeps its place on the face. At full
// depth and scale 1, a 200 x 100 button at (0, 0) becomes 190 x 95 at (5, 6.5).
Rect PressedRect(const Rect& rect, const Rect& button, float depth, float scale) {
    const float d = std::clamp(depth, 0.0f, 1.0f);
    const float k = PressedLength(1.0f, d);
    const float cx = button.x + button.width * 0.5f;
    const float cy = button.y + button.height * 0.5f + kPressOffset * scale * d;
    const float buttonCy = button.y + button.height * 0.5f;
    return {cx + (rect.x - cx) * k, cy + (rect.y - buttonCy) * k, rect.width * k, rect.height * k};
}

float PressedLength(float length, float depth) {
    return length * (1.0f - (1.0f - kPressScale) * std::clamp(depth, 0.0f, 1.0f));
}

Color ButtonLip(Color base, ButtonState state) {
    // Darkens the face of the current state, so the lip follows hover, press and greying.
    return Darken(ButtonFace(base, state), 0.38f);
}

} // namespace engine::theme
