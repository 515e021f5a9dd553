/*
 * Finds a widget's screen rectangle through its owner object, discarding the canvas scale.
 */
#include "engine/ui/widget.h"

#include "engine/scene/world.h"
#include "engine/ui/ui_layout.h"

namespace engine {

bool Widget::GetScreenRect(Rect& out) const {
    float scale = 1.0f;
    return ResolveScreenRect(Owner(), GetWorld().Screen(), out, scale);
}

} // namespace engine
