/*
 * Turns anchors, offsets and a reference rectangle into screen pixels; both overloads share one
 * formula and differ in how they choose its inputs.
 */
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {
Rect Place(const UiPlacement& p, const Rect& ref, float scale) {
    Rect r;
    r.x = ref.x + p.anchorMin.x * ref.width + p.position.x * scale;
    r.y = ref.y + p.anchorMin.y * ref.height + p.position.y * scale;
    // With anchors 0 and 1, ref.width 800, size.x -20 and scale 2, this gives 800 - 40 = 760.
    r.width = (p.anchorMax.x - p.anchorMin.x) * ref.width + p.size.x * scale;
    r.height = (p.anchorMax.y - p.anchorMin.y) * ref.height + p.size.y * scale;
    return r;
}
} // namespace

Rect UiRect::Resolve(const Rect& parent, float scale) const {
    return Place({anchorMin, anchorMax, position, size}, parent, scale);
}

Rect UiRect::Resolve(const Rect& parent, const UiFrame& frame) const {
    const Rect& ref = relativeTo == UiRelativeTo::Screen     ? frame.screen
                      : relativeTo == UiRelativeTo::SafeArea ? frame.safe
                                                             : parent;
    // Orientation swaps only the placement; ref stays as relativeTo chose it.
    if (hasPortrait && frame.portrait) {
        return Place(portrait, ref, frame.scale);
    }
    return Place({anchorMin, anchorMax, position, size}, ref, frame.scale);
}

} // namespace engine
