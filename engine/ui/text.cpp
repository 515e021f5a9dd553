/*
 * Appends nothing for an empty text, otherwise one line of text, with a dark copy before it when
 * `shadow` is set.
 */
#include "engine/ui/text.h"

#include <algorithm>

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
    if (shadow) {
        UiDrawItem under = item;
        // 14 pixel text is offset by 1 pixel, 50 pixel text by 3.
        const float offset = std::max(1.0f, item.fontSizePx * 0.06f);
        under.rect.x += offset;
        under.rect.y += offset;
        // Follows the text's alpha, so both fade together.
        under.color = {0.0f, 0.0f, 0.0f, 0.75f * color.a};
        out.push_back(std::move(under));
    }
    out.push_back(std::move(item));
}

} // namespace engine
