/*
 * Keeps the slider's value in range, tells listeners about changes and drag ends, and draws the
 * result. Reads and writes both pass through Clamped. SetNormalizedValue goes through SetValue,
 * and so on to Notify when the value changes. Listeners run from copies under World::Guard, and
 * each loop stops once the slider itself is gone.
 */
#include "engine/ui/slider.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamped(float value) const {
    // The two ends may be given in either order; std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    float v = std::clamp(value, lo, hi);
    if (wholeNumbers) {
        // Rounding can step outside the range, so the value is clamped again to the whole numbers
        // within it: in 0.5 to 3.5, 3.5 rounds to 4 and comes back to 3.
        v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    }
    return v;
}

float Slider::Value() const {
    // Clamped on reading too, since the scene field and the public range can be set without
    // passing through a setter.
    return Clamped(m_value);
}

void Slider::SetValueWithoutNotify(float value) {
    m_value = Clamped(value);
}

void Slider::SetValue(float value) {
    // The clamped old value is compared, so a stored 5 in a range of 0 to 1 counts as 1, and
    // setting 1 fires nothing.
    float before = Value();
    m_value = Clamped(value);
    if (m_value != before) {
        Notify(m_value);
    }
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) {
        return 0.0f;
    }
    return (Value() - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

Slider::ListenerId Slider::AddListener(std::function<void(float)> listener) {
    return m_listeners.Add(std::move(listener));
}

bool Slider::RemoveListener(ListenerId id) {
    return m_listeners.Remove(id);
}

void Slider::RemoveAllListeners() {
    m_listeners.Clear();
}

void Slider::BeginDrag() {
    EndDrag(); // a drag whose release went unseen ends before the next begins
    m_dragged = true;
}

void Slider::EndDrag() {
    if (!m_dragged) {
        return;
    }
    // Cleared before the listeners run, so one that disables the slider or calls EndDrag again
    // does not start a second round.
    m_dragged = false;
    const float value = Value();
    World& world = GetWorld();
    // Checked after each call, because a listener may destroy the slider; nothing of `this` may be
    // touched after that.
    Ref<Slider> self(*this);
    for (auto& fn : m_dragEndListeners.Snapshot()) {
        world.Guard(*this, "onDragEnd", [&] { fn(value); });
        if (!self) {
            return;
        }
    }
}

Slider::ListenerId Slider::AddDragEndListener(std::function<void(float)> listener) {
    return m_dragEndListeners.Add(std::move(listener));
}

bool Slider::RemoveDragEndListener(ListenerId id) {
    return m_dragEndListeners.Remove(id);
}

void Slider::Notify(float value) {
    // Both lists are copied before anything runs, so a listener added or removed during this round
    // counts from the next change.
    std::vector<Binding> bound = onValueChanged;
    std::vector<std::function<void(float)>> added = m_listeners.Snapshot();
    World& world = GetWorld();
    Ref<Slider> self(*this);
    for (std::size_t i = 0; i < bound.size(); ++i) {
        // A copy, so that the new value filled in below does not stay behind as a fixed argument.
        Binding binding = bound[i];
        // The dynamic form: a float operation bound without an argument gets the new value.
        if (Component* target = binding.target.Get();
            target && std::holds_alternative<std::monostate>(binding.argument)) {
            const OperationInfo* op = target->Type().FindOperation(binding.operation);
            if (op && op->argument == ArgKind::Float) {
                binding.argument = value;
            }
        }
        // Starts true so that only a false from InvokeBinding leads to the warning.
        bool ran = true;
        world.Guard(*this, "onValueChanged", [&] { ran = InvokeBinding(binding); });
        if (!ran) {
            world.Logger().Warning("Slider \"{}\": onValueChanged[{}] ({}) has no live target; skipped",
                                   Owner().Path(), i, binding.operation);
        }
        if (!self) {
            return;
        }
    }
    for (auto& fn : added) {
        world.Guard(*this, "onValueChanged", [&] { fn(value); });
        if (!self) {
            return;
        }
    }
}

// A rounded track, filled up to the value, and a round handle a little larger than the track, kept
// inside the slider's rectangle so that it never pokes past it at either end.
void Slider::AppendDrawItems(const Rect& rect, float, std::vector<UiDrawItem>& out) const {
    const float t = NormalizedValue();
    const float knob = std::min(rect.height, rect.width);
    const float track = knob * 0.5f;
    const float trackY = rect.y + (rect.height - track) * 0.5f;
    UiDrawItem background;
    background.rect = Rect{rect.x, trackY, rect.width, track};
    background.color = backgroundColor;
    background.radius = track * 0.5f;
    out.push_back(background);
    UiDrawItem fill = background;
    // Never narrower than the track is high, which keeps the round end whole at 0.
    fill.rect.width = std::max(track, rect.width * t);
    fill.color = fillColor;
    out.push_back(fill);
    UiDrawItem handle;
    // The centre travels the width less one knob: on a 200 x 20 slider at x 0 it runs from 10 to
    // 190.
    const float centre = rect.x + knob * 0.5f + (rect.width - knob) * t;
    handle.rect = Rect{centre - knob * 0.5f, rect.y, knob, knob};
    handle.color = handleColor;
    handle.radius = knob * 0.5f;
    out.push_back(handle);
}

} // namespace engine
