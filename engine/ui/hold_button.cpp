/*
 * Builds the button from a plate, a ring and, when one is set, an icon, appended in that order.
 * Plate and ring share one radius so that their corners match. The finger list alone decides
 * whether all three take their held look.
 */
#include "engine/ui/hold_button.h"

#include "engine/ui/theme.h"

#include <algorithm>

namespace engine {

void HoldButton::AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const {
    // Half the shorter side is the cap: a 200 x 80 rectangle gets at most 40.
    const float radius =
        round ? std::min(rect.width, rect.height) * 0.5f
              : std::min(theme::kButtonRadius * scale, std::min(rect.width, rect.height) * 0.5f);
    UiDrawItem plate;
    plate.kind = UiDrawKind::Fill;
    plate.rect = rect;
    plate.radius = radius;
    plate.color = color;
    if (IsHeld()) {
        plate.color = theme::Lighten(color, 0.35f);
        // Held also means less see-through: the default alpha of 0.55 becomes 0.8.
        plate.color.a = std::min(1.0f, color.a + 0.25f);
    }
    out.push_back(plate);

    UiDrawItem ring;
    ring.kind = UiDrawKind::Ring;
    ring.rect = rect;
    ring.radius = radius;
    ring.thickness = std::max(2.0f, (IsHeld() ? 5.0f : 3.0f) * scale);
    ring.color = IsHeld() ? theme::kFocus : Color{1.0f, 1.0f, 1.0f, 0.55f};
    out.push_back(ring);

    if (icon != UiIcon::None) {
        // On a 100 pixel square this leaves 22 on each side and 56 for the icon.
        const float inset = std::min(rect.width, rect.height) * 0.22f;
        UiDrawItem glyph;
        glyph.kind = UiDrawKind::Icon;
        glyph.rect = {rect.x + inset, rect.y + inset, rect.width - 2.0f * inset, rect.height - 2.0f * inset};
        glyph.icon = icon;
        glyph.color = IsHeld() ? theme::kFocus : Color::White();
        out.push_back(glyph);
    }
}

} // namespace engine
