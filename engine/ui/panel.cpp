#include "engine/ui/panel.h"

namespace engine {

void Panel::AppendDrawItems(const Rect& rect, float, std::vector<UiDrawItem>& out) const {
    UiDrawItem item;
    item.kind = sprite.empty() ? UiDrawKind::Fill : UiDrawKind::Image;
    item.rect = rect;
    item.color = color;
    item.sprite = sprite;
    out.push_back(std::move(item));
}

} // namespace engine
