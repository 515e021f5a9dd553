#include "engine/ui/ui_rect.h"

namespace engine {

Rect UiRect::Resolve(const Rect& parent, float scale) const {
    Rect r;
    r.x = parent.x + anchorMin.x * parent.width + position.x * scale;
    r.y = parent.y + anchorMin.y * parent.height + position.y * scale;
    r.width = (anchorMax.x - anchorMin.x) * parent.width + size.x * scale;
    r.height = (anchorMax.y - anchorMin.y) * parent.height + size.y * scale;
    return r;
}

} // namespace engine
