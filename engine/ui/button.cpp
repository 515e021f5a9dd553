#include "engine/ui/button.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace engine {

Button::ListenerId Button::AddListener(std::function<void()> listener) {
    return m_listeners.Add(std::move(listener));
}

bool Button::RemoveListener(ListenerId id) {
    return m_listeners.Remove(id);
}

void Button::RemoveAllListeners() {
    m_listeners.Clear();
}

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) {
        return false;
    }
    InvokeListeners();
    return true;
}

void Button::InvokeListeners() {
    // Copies: a listener may add or remove listeners, change the bindings or destroy the button.
    std::vector<Binding> bound = onClick;
    std::vector<std::function<void()>> added = m_listeners.Snapshot();
    World& world = GetWorld();
    Ref<Button> self(*this);
    for (std::size_t i = 0; i < bound.size(); ++i) {
        bool ran = true;
        world.Guard(*this, "onClick", [&] { ran = InvokeBinding(bound[i]); });
        if (!ran) {
            world.Logger().Warning("Button \"{}\": onClick[{}] ({}) has no live target; skipped",
                                   Owner().Path(), i, bound[i].operation);
        }
        if (!self) {
            return; // a listener destroyed the button
        }
    }
    for (auto& fn : added) {
        world.Guard(*this, "onClick", [&] { fn(); });
        if (!self) {
            return;
        }
    }
}

void Button::AppendDrawItems(const Rect& rect, float, std::vector<UiDrawItem>& out) const {
    UiDrawItem item;
    item.kind = UiDrawKind::Fill;
    item.rect = rect;
    item.color = interactable ? color : disabledColor;
    out.push_back(std::move(item));
}

} // namespace engine
