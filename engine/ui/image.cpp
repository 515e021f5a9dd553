/*
 * Appends one item over the whole rectangle: a plain fill without a sprite name, otherwise the
 * sprite tinted by `color`.
 */
#include "engine/ui/image.h"

namespace engine {

void Image::AppendDrawItems(const Rect& rect, float, std::vector<UiDrawItem>& out) const {
    UiDrawItem item;
    item.kind = sprite.empty() ? UiDrawKind::Fill : UiDrawKind::Image;
    item.rect = rect;
    item.color = color;
    item.sprite = sprite;
    out.push_back(std::move(item));
}

} // namespace engine
