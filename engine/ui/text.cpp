#include "engine/ui/text.h"

namespace engine {

void Text::AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const {
    if (text.empty()) {
        return;
    }
    UiDrawItem item;
    item.kind = UiDrawKind::Text;
    item.rect = rect;
    item.color = color;
    item.text = text;
    item.fontSizePx = static_cast<float>(fontSize) * scale;
    item.alignment = alignment;
    item.bold = bold;
    out.push_back(std::move(item));
}

} // namespace engine
