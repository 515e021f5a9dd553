/*
 * Turns presses into clicks and clicks into listener calls, and builds the button's draw items.
 * EndPress hands over to Click, which tests the button's state again before InvokeListeners runs.
 * The press pair writes the held flag and release time, and PressDepth derives the animation from
 * them on demand, so nothing has to be advanced each frame. A listener may destroy the button, so
 * no member is touched once the listeners have run.
 */
#include "engine/ui/button.h"

#include "engine/platform/haptics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/theme.h"

#include <algorithm>

namespace engine {

void Button::BeginPress(PressSource source) {
    if (m_pressedDown || !interactable || !IsActiveAndEnabled()) {
        return;
    }
    m_pressedDown = true;
    if (source == PressSource::Touch) {
        if (auto* haptics = GetWorld().Find<Haptics>()) {
            haptics->Play(kButtonPressHaptic);
        }
    }
}

bool Button::EndPress(bool click) {
    // The release is recorded before Click, while the button surely still exists. Without a held
    // press no release time is stamped, yet `click` still goes through.
    if (m_pressedDown) {
        m_pressedDown = false;
        m_releasedAt = GetWorld().Clock().RealTime();
    }
    return click && Click(); // ignored when it became non-interactable meanwhile
}

bool Button::Press(PressSource source) {
    // Returning early also leaves a press that is already held as it is; EndPress would release
    // it.
    if (!interactable || !IsActiveAndEnabled()) {
        return false;
    }
    BeginPress(source);
    return EndPress(true);
}

float Button::PressDepth() const {
    if (m_pressedDown) {
        return 1.0f;
    }
    // Halfway through the release time this gives 1 - 0.5 = 0.5. The far-past initial release time
    // clamps to 0, so a button never pressed lies flat.
    const double since = GetWorld().Clock().RealTime() - m_releasedAt;
    return std::clamp(1.0f - static_cast<float>(since / theme::kPressReleaseSeconds), 0.0f, 1.0f);
}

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
        // Starts true so that a binding that throws is not also reported as having no target.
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

void Button::AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const {
    theme::ButtonState state = theme::ButtonState::Normal;
    // The first match wins: an unavailable button keeps its greyed state while held, and a
    // released one stays Pressed, even under the pointer, until its depth reaches 0.
    if (!interactable) {
        state = theme::ButtonState::Disabled;
    } else if (unavailable) {
        state = theme::ButtonState::Unavailable;
    } else if (PressDepth() > 0.0f) {
        state = theme::ButtonState::Pressed;
    } else if (m_hovered) {
        state = theme::ButtonState::Hover;
    }
    // Capped at half the shorter side: a 40 x 20 rectangle gets at most 10.
    const float radius = std::min(theme::kButtonRadius * scale, std::min(rect.width, rect.height) * 0.5f);
    if (color.a > 0.0f) {
        // The lip shows under the face; a held button sinks onto it.
        const float depth = std::min(theme::kButtonDepth * scale, rect.height * 0.2f);
        UiDrawItem lip;
        lip.kind = UiDrawKind::Fill;
        lip.rect = rect;
        lip.color = theme::ButtonLip(color, state);
        lip.radius = radius;
        out.push_back(lip);
        UiDrawItem face = lip;
        // With height 50 and depth 6 the face spans 0 to 44, or 6 to 50 when pressed, covering the
        // lip's lower edge.
        face.rect = {rect.x, rect.y, rect.width, rect.height - depth};
        if (state == theme::ButtonState::Pressed) {
            face.rect.y += depth;
        }
        face.color = theme::ButtonFace(color, state);
        out.push_back(face);
    }
    if (m_focused) {
        const float gap = theme::kFocusGap * scale;
        UiDrawItem ring;
        ring.kind = UiDrawKind::Ring;
        // Grown by the gap on every side; the radius grows equally, keeping the corners
        // concentric.
        ring.rect = {rect.x - gap, rect.y - gap, rect.width + 2.0f * gap, rect.height + 2.0f * gap};
        ring.color = theme::kFocus;
        ring.radius = radius + gap;
        ring.thickness = std::max(2.0f, theme::kFocusWidth * scale);
        out.push_back(ring);
    }
}

} // namespace engine
