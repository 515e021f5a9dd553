/*
 * Appends one gauge item, clamping the value on the way out so that the stored field keeps what
 * was set.
 */
#include "engine/ui/dial.h"

#include <algorithm>

namespace engine {

void Dial::AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const {
    UiDrawItem item;
    item.kind = UiDrawKind::Gauge;
    item.rect = rect;
    item.color = trackColor;
    item.accent = fillColor;
    item.value = std::clamp(value, 0.0f, 1.0f);
    // At least 2 pixels, so the track stays visible at a small canvas scale.
    item.thickness = std::max(2.0f, thickness * scale);
    out.push_back(std::move(item));
}

} // namespace engine
