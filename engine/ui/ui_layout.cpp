#include "engine/ui/ui_layout.h"

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

#include <algorithm>

namespace engine {

namespace {

// The first enabled-or-not Canvas on `object`. Most objects in a scene are no UI: comparing type
// records is much cheaper than a failing dynamic_cast per component, per object, per frame.
const Canvas* CanvasOn(const SceneObject& object) {
    const TypeInfo& canvasType = TypeInfo::Of<Canvas>();
    for (const auto& component : object.Components()) {
        if (&component->Type() == &canvasType && !component->IsDestroyed()) {
            return static_cast<const Canvas*>(component.get());
        }
    }
    return nullptr;
}

struct CanvasLayout {
    int sortOrder = 0;
    std::vector<UiLayoutEntry> entries;
};

void LayoutBelow(SceneObject& object, const Rect& parentRect, float scale, std::vector<UiLayoutEntry>& out) {
    Rect rect = parentRect;
    if (const UiRect* layout = object.GetComponent<UiRect>()) {
        rect = layout->Resolve(parentRect, scale);
    }
    for (const auto& component : object.Components()) {
        auto* widget = dynamic_cast<Widget*>(component.get());
        if (widget && !widget->IsDestroyed() && widget->IsEnabled()) {
            out.push_back(UiLayoutEntry{widget, rect, scale});
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        SceneObject& childObject = child->Owner();
        if (childObject.ActiveInHierarchy() && !childObject.IsDestroyed()) {
            LayoutBelow(childObject, rect, scale, out);
        }
    }
}

void FindCanvases(SceneObject& object, const Display& screen, std::vector<CanvasLayout>& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
        return;
    }
    if (const Canvas* canvas = CanvasOn(object)) {
        if (!canvas->IsEnabled()) {
            return; // a disabled canvas hides its whole layout
        }
        CanvasLayout layout;
        layout.sortOrder = canvas->sortOrder;
        Rect full{0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
        // The canvas object's own widgets cover the screen; a UiRect on it is ignored.
        float scale = canvas->ScaleFactor(screen);
        for (const auto& component : object.Components()) {
            auto* widget = dynamic_cast<Widget*>(component.get());
            if (widget && !widget->IsDestroyed() && widget->IsEnabled()) {
                layout.entries.push_back(UiLayoutEntry{widget, full, scale});
            }
        }
        for (Transform* child : object.GetTransform().Children()) {
            SceneObject& childObject = child->Owner();
            if (childObject.ActiveInHierarchy() && !childObject.IsDestroyed()) {
                LayoutBelow(childObject, full, scale, layout.entries);
            }
        }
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
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const CanvasLayout& a, const CanvasLayout& b) { return a.sortOrder < b.sortOrder; });
    std::vector<UiLayoutEntry> entries;
    for (CanvasLayout& canvas : canvases) {
        entries.insert(entries.end(), canvas.entries.begin(), canvas.entries.end());
    }
    return entries;
}

std::vector<UiDrawItem> BuildUiDrawList(World& world) {
    std::vector<UiDrawItem> items;
    for (const UiLayoutEntry& entry : LayoutUi(world)) {
        entry.widget->AppendDrawItems(entry.rect, entry.scale, items);
    }
    return items;
}

Widget* HitTestUi(World& world, Vec2 screenPoint) {
    std::vector<UiLayoutEntry> entries = LayoutUi(world);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->widget->raycastTarget && it->rect.Contains(screenPoint)) {
            return it->widget;
        }
    }
    return nullptr;
}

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
    scale = CanvasOn(**canvasAt)->ScaleFactor(screen);
    Rect rect{0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    for (auto it = std::make_reverse_iterator(canvasAt); it != chain.rend(); ++it) {
        if (const UiRect* layout = (*it)->GetComponent<UiRect>()) {
            rect = layout->Resolve(rect, scale);
        }
    }
    out = rect;
    return true;
}

} // namespace engine
