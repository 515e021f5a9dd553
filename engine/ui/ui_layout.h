#pragma once
// Lays out the UI of a world: every shown widget under a root Canvas, with its rectangle on the
// screen, in draw order (back to front: canvases by sortOrder, then depth first through the
// objects in scene order, an object's widgets in component order before its children). Inactive
// objects and disabled canvases hide everything below them; a disabled widget hides only itself.
// The results name live components and are good until objects are created or destroyed.

#include "engine/math/math.h"
#include "engine/scene/display.h"
#include "engine/ui/rect.h"
#include "engine/ui/widget.h"

#include <vector>

namespace engine {

class SceneObject;
class World;

struct UiLayoutEntry {
    Widget* widget = nullptr;
    Rect rect;          // screen pixels
    float scale = 1.0f; // the canvas's scale factor
};

std::vector<UiLayoutEntry> LayoutUi(World& world);

// The flat list the window draws, back to front, each item with its `source`. A pressed Button
// or a held HoldButton (Widget::PressDepth) is drawn pressed in with everything drawn on it (its
// caption, its icon: the objects below it), as theme::PressedRect moves them; the layout, and so
// the hit areas, stay where the button is at rest.
std::vector<UiDrawItem> BuildUiDrawList(World& world);

// The bounds (pixels, top-left origin) of what `items` (a draw list) draws for the widgets on
// `object`, not counting its children's or a focus ring; false when it draws nothing for them. For
// finding a control where the player sees it (tests, the page's tools).
bool DrawnBounds(const std::vector<UiDrawItem>& items, const SceneObject& object, Rect& out);

// The topmost shown raycast target under `screenPoint` (pixels, top-left origin), or nullptr.
Widget* HitTestUi(World& world, Vec2 screenPoint);

// The rectangle of `object` on `screen` and its canvas's scale; false when no root canvas is
// above it (or on it).
bool ResolveScreenRect(const SceneObject& object, const Display& screen, Rect& out, float& scale);

} // namespace engine
