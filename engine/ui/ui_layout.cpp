/*
 * Turns the object trees of the active and persistent scenes into screen rectangles, and those
 * into draw items and hit tests. LayoutUi finds the outermost canvases and hands each parent's
 * rectangle down to its children, in back to front order. BuildUiDrawList reads that list forwards
 * and HitTestUi backwards, so what is drawn last is hit first; both lay out afresh on each call.
 * ResolveScreenRect works out a single object by following only its ancestors, so a change to how
 * children are placed has to be made in both walks.
 */
#include "engine/ui/ui_layout.h"

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_rect.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace engine {

namespace {

// The first enabled-or-not Canvas on `object`. Most objects in a scene are no UI: comparing type
// records is much cheaper than a failing dynamic_cast per component, per object, per frame.
const Canvas* CanvasOn(const SceneObject& object) {
    // The match is on the exact type, which is what makes the static_cast below valid; a class
    // derived from Canvas would not be found.
    const TypeInfo& canvasType = TypeInfo::Of<Canvas>();
    for (const auto& component : object.Components()) {
        if (&component->Type() == &canvasType && !component->IsDestroyed()) {
            return static_cast<const Canvas*>(component.get());
        }
    }
    return nullptr;
}

// The widgets of one root canvas, kept together so that sorting the canvases cannot mix them.
struct CanvasLayout {
    int sortOrder = 0;
    std::vector<UiLayoutEntry> entries;
};

bool IsShown(const SceneObject& object) {
    return object.ActiveInHierarchy() && !object.IsDestroyed();
}

// The rectangle of `object` whose parent's rectangle is `parentRect`; `cell` when the parent's grid
// places it.
Rect OwnRect(const SceneObject& object, const Rect& parentRect, const UiFrame& frame, const Rect* cell) {
    if (cell) {
        return *cell;
    }
    if (const UiRect* layout = object.GetComponent<UiRect>()) {
        return layout->Resolve(parentRect, frame);
    }
    // An object with neither a cell nor a UiRect fills its parent, so a plain grouping object
    // passes the rectangle on unchanged.
    return parentRect;
}

// Calls `visit(child, cell)` for each shown child of `object`, with the cell its grid gives it (or
// nullptr when `object` has no grid).
template <class Visit>
void ForEachShownChild(const SceneObject& object, const Rect& rect, const UiFrame& frame, Visit&& visit) {
    const UiGrid* grid = object.GetComponent<UiGrid>();
    int count = 0;
    // CellRect needs the total before the first cell can be placed, hence two passes. Both must
    // skip the same children: with A shown, B hidden and C shown, the count is 2 and C gets index
    // 1, leaving no gap for B.
    if (grid) {
        for (Transform* child : object.GetTransform().Children()) {
            count += IsShown(child->Owner()) ? 1 : 0;
        }
    }
    int index = 0;
    for (Transform* child : object.GetTransform().Children()) {
        SceneObject& childObject = child->Owner();
        if (!IsShown(childObject)) {
            continue;
        }
        if (grid) {
            // Lives only for the call: `visit` must not keep the pointer.
            const Rect cell = grid->CellRect(rect, frame.scale, index++, count);
            visit(childObject, &cell);
        } else {
            visit(childObject, nullptr);
        }
    }
}

void AppendWidgets(SceneObject& object, const Rect& rect, float scale, std::vector<UiLayoutEntry>& out) {
    for (const auto& component : object.Components()) {
        // Widget is a base class of many types, so the exact type comparison used in CanvasOn
        // would not do here.
        auto* widget = dynamic_cast<Widget*>(component.get());
        if (widget && !widget->IsDestroyed() && widget->IsEnabled()) {
            out.push_back(UiLayoutEntry{widget, rect, scale});
        }
    }
}

// Adds an object's widgets before its children's, which gives the draw order and keeps each
// subtree in one unbroken run; BuildUiDrawList depends on that run. The frame stays that of the
// root canvas all the way down, and a Canvas met on the way has its sortOrder ignored.
void LayoutBelow(SceneObject& object, const Rect& rect, const UiFrame& frame,
                 std::vector<UiLayoutEntry>& out) {
    AppendWidgets(object, rect, frame.scale, out);
    ForEachShownChild(object, rect, frame, [&](SceneObject& child, const Rect* cell) {
        LayoutBelow(child, OwnRect(child, rect, frame, cell), frame, out);
    });
}

UiFrame FrameOf(const Canvas& canvas, const Display& screen) {
    UiFrame frame;
    frame.screen = ScreenRect(screen);
    frame.safe = SafeRect(screen);
    frame.scale = canvas.ScaleFactor(screen);
    frame.portrait = screen.IsPortrait();
    return frame;
}

// Goes down each branch only as far as its first canvas, which may sit below ordinary objects.
// That canvas lays out everything under it, so the search must not go on into its children.
void FindCanvases(SceneObject& object, const Display& screen, std::vector<CanvasLayout>& out) {
    if (!IsShown(object)) {
        return;
    }
    if (const Canvas* canvas = CanvasOn(object)) {
        if (!canvas->IsEnabled()) {
            return; // a disabled canvas hides its whole layout
        }
        CanvasLayout layout;
        layout.sortOrder = canvas->sortOrder;
        const UiFrame frame = FrameOf(*canvas, screen);
        // The canvas object's own widgets cover the screen; a UiRect on it is ignored.
        AppendWidgets(object, frame.screen, frame.scale, layout.entries);
        // The children are placed in the canvas's layout area, not in the full screen its own
        // widgets get. ResolveScreenRect makes the same split.
        const Rect area = canvas->LayoutArea(screen);
        ForEachShownChild(object, area, frame, [&](SceneObject& child, const Rect* cell) {
            LayoutBelow(child, OwnRect(child, area, frame, cell), frame, layout.entries);
        });
        out.push_back(std::move(layout));
        return;
    }
    for (Transform* child : object.GetTransform().Children()) {
        FindCanvases(child->Owner(), screen, out);
    }
}

} // namespace

std::vector<UiLayoutEntry> LayoutUi(World& world) {
    std::vector<CanvasLayout> canvases;
    for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        for (SceneObject* root : scene->Roots()) {
            FindCanvases(*root, world.Screen(), canvases);
        }
    }
    // Stable, so that canvases of equal order keep the order they were found in: A with 0, B with
    // 5 and C with 0 come out as A, C, B. The active scene is searched first, so on a tie the
    // persistent scene is drawn over it.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const CanvasLayout& a, const CanvasLayout& b) { return a.sortOrder < b.sortOrder; });
    std::vector<UiLayoutEntry> entries;
    for (CanvasLayout& canvas : canvases) {
        entries.insert(entries.end(), canvas.entries.begin(), canvas.entries.end());
    }
    return entries;
}

namespace {

bool IsSelfOrBelow(const SceneObject& object, const SceneObject& top) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (o == &top) {
            return true;
        }
    }
    return false;
}

// A pressed button, whose object's subtree is drawn pressed in with it.
struct PressedButton {
    const SceneObject* owner = nullptr;
    Rect rect;
    float depth = 0.0f;
    float scale = 1.0f;
};

// The rectangle moves relative to the pressed button's own rectangle; the other three are plain
// lengths and depend on the depth alone.
void PressIn(UiDrawItem& item, const PressedButton& pressed) {
    item.rect = theme::PressedRect(item.rect, pressed.rect, pressed.depth, pressed.scale);
    item.fontSizePx = theme::PressedLength(item.fontSizePx, pressed.depth);
    item.radius = theme::PressedLength(item.radius, pressed.depth);
    item.thickness = theme::PressedLength(item.thickness, pressed.depth);
}

} // namespace

std::vector<UiDrawItem> BuildUiDrawList(World& world) {
    std::vector<UiDrawItem> items;
    // The layout is depth first, so a button's subtree follows it: the innermost pressed button
    // whose subtree an entry lies in moves it.
    std::vector<PressedButton> pressed;
    for (const UiLayoutEntry& entry : LayoutUi(world)) {
        const SceneObject& owner = entry.widget->Owner();
        // Drops the buttons whose subtree has been left. For a pressed button with a caption,
        // followed by a sibling image, the caption keeps the button on the stack and the image
        // takes it off, so the image is drawn at rest.
        while (!pressed.empty() && !IsSelfOrBelow(owner, *pressed.back().owner)) {
            pressed.pop_back();
        }
        if (const float depth = entry.widget->PressDepth(); depth > 0.0f) {
            // Pushed before the widget draws, so that its own items are pressed in along with
            // those below it.
            pressed.push_back({&owner, entry.rect, depth, entry.scale});
        }
        // A widget may add several items or none; those from `first` on are its own.
        const std::size_t first = items.size();
        entry.widget->AppendDrawItems(entry.rect, entry.scale, items);
        for (std::size_t i = first; i < items.size(); ++i) {
            items[i].source = entry.widget;
            if (!pressed.empty()) {
                PressIn(items[i], pressed.back());
            }
        }
    }
    return items;
}

// Leaves `out` as it was when it returns false.
bool DrawnBounds(const std::vector<UiDrawItem>& items, const SceneObject& object, Rect& out) {
    bool found = false;
    for (const UiDrawItem& item : items) {
        if (!item.source || &item.source->Owner() != &object || item.kind == UiDrawKind::Ring) {
            continue;
        }
        if (!found) {
            out = item.rect;
            found = true;
            continue;
        }
        // Grows the bounds to hold both: (10, 10) sized 20 by 20 and (25, 5) sized 10 by 10 give
        // (10, 5) sized 25 by 25.
        const float x = std::min(out.x, item.rect.x);
        const float y = std::min(out.y, item.rect.y);
        out = {x, y, std::max(out.XMax(), item.rect.XMax()) - x, std::max(out.YMax(), item.rect.YMax()) - y};
    }
    return found;
}

// Tests the rectangles at rest, so a button that is drawn pressed in keeps its full hit area.
// Widgets that are not raycast targets are looked through.
Widget* HitTestUi(World& world, Vec2 screenPoint) {
    std::vector<UiLayoutEntry> entries = LayoutUi(world);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->widget->raycastTarget && it->rect.Contains(screenPoint)) {
            return it->widget;
        }
    }
    return nullptr;
}

// Does not ask whether the object or its canvas is shown, so a hidden one gets a rectangle too.
// `out` and `scale` are left alone when there is no canvas.
bool ResolveScreenRect(const SceneObject& object, const Display& screen, Rect& out, float& scale) {
    std::vector<const SceneObject*> chain; // from `object` up to the root
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        chain.push_back(o);
    }
    auto canvasAt = chain.end();
    for (auto it = chain.begin(); it != chain.end(); ++it) {
        if (CanvasOn(**it)) {
            canvasAt = it; // keep looking: the outermost canvas counts
        }
    }
    if (canvasAt == chain.end()) {
        return false;
    }
    const Canvas& canvas = *CanvasOn(**canvasAt);
    const UiFrame frame = FrameOf(canvas, screen);
    scale = frame.scale;
    if (canvasAt == chain.begin()) {
        out = frame.screen; // the canvas object itself
        return true;
    }
    Rect rect = canvas.LayoutArea(screen);
    // Walks back down from the canvas. A reverse iterator refers to the element before its base,
    // so `*it` is the child and `*it.base()` its parent. For the chain caption, button, canvas the
    // first pass places the button in the canvas, the second the caption in the button.
    for (auto it = std::make_reverse_iterator(canvasAt); it != chain.rend(); ++it) {
        const SceneObject& parent = **it.base();
        const SceneObject& child = **it;
        std::optional<Rect> cell;
        if (const UiGrid* grid = parent.GetComponent<UiGrid>()) {
            // Counts as ForEachShownChild does: `index` becomes the number of shown siblings
            // before the child, `count` the number of all shown ones.
            int index = 0;
            int count = 0;
            for (Transform* t : parent.GetTransform().Children()) {
                if (&t->Owner() == &child) {
                    index = count;
                }
                count += IsShown(t->Owner()) ? 1 : 0;
            }
            cell = grid->CellRect(rect, frame.scale, index, count);
        }
        // The child's rectangle becomes the parent's rectangle for the next pass.
        rect = OwnRect(child, rect, frame, cell ? &*cell : nullptr);
    }
    out = rect;
    return true;
}

} // namespace engine
