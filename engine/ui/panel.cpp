/*
 * Appends one fill or sprite item with its corner radius turned into pixels.
 */
#include "engine/ui/panel.h"

#include <algorithm>

namespace engine {

void Panel::AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const {
    UiDrawItem item;
    item.kind = sprite.empty() ? UiDrawKind::Fill : UiDrawKind::Image;
    item.rect = rect;
    item.color = color;
    item.sprite = sprite;
    // Capped at half the shorter side: radius 50 at scale 2 on a 300 x 120 rectangle becomes 60,
    // not 100.
    item.radius = std::min(radius * scale, std::min(rect.width, rect.height) * 0.5f);
    out.push_back(std::move(item));
}

} // namespace engine
