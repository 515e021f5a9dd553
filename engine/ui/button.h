#pragma once
// A push button. Its click listeners form one ordered list: first the operations bound in the
// scene file (`onClick`, in file order), then the listeners added from code (AddListener, in the
// order added). A click runs all of them in that order; an exception in one is logged as an error
// naming the object and the rest still run. A listener added or removed during a click takes
// effect from the next click.
//
// A click from the player (a press and release on the button, see UiEvents) or from a script
// (Click) happens only while the button is interactable and shown (enabled, on an active object);
// otherwise it is ignored. InvokeListeners runs the list regardless, as code that fires the event
// itself expects.
//
// The button draws a raised, rounded face of `color` over its rectangle, lighter under the pointer,
// darker while held, greyed while not interactable, with the theme's ring while it has the
// keyboard's or the pad's focus (theme.h); a Text or Icon on the same object or below it adds the
// caption. `unavailable` gives it the greyed look while it still takes presses: a purchase the
// coins do not cover still answers with its price.
//
// For the keyboard and the pad (UiFocus): `navigable` buttons take the focus, and a `cancel`
// button is the one Escape and the pad's B press (Back, Close, No, the pause button in play).

#include "engine/scene/type_info.h"
#include "engine/ui/listener_list.h"
#include "engine/ui/widget.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Button : public Widget {
public:
    static constexpr const char* kTypeName = "Button";
    static void Describe(TypeBuilder<Button>& t) {
        t.Field("interactable", &Button::interactable);
        t.Field("onClick", &Button::onClick);
        t.Field("color", &Button::color);
        t.Field("disabledColor", &Button::disabledColor);
        t.Field("unavailable", &Button::unavailable);
        t.Field("navigable", &Button::navigable);
        t.Field("cancel", &Button::cancel);
        DescribeWidget(t);
    }

    using ListenerId = ListenerList<void()>::Id;

    bool interactable = true;
    std::vector<Binding> onClick; // bound in the scene file; they run before the code listeners
    Color color = Color::White();
    Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f}; // kept for old scenes; the theme greys `color`
    bool unavailable = false;                          // greyed, yet clickable
    bool navigable = true;                             // the keyboard's and the pad's arrows may focus it
    bool cancel = false;                               // Escape and the pad's B click it

    // The look of the moment, set by UiEvents (pointer) and UiFocus (keys, pad) every frame.
    bool IsHovered() const { return m_hovered; }
    bool IsPressedDown() const { return m_pressedDown; }
    bool HasFocus() const { return m_focused; }
    void SetHovered(bool hovered) { m_hovered = hovered; }
    void SetPressedDown(bool pressed) { m_pressedDown = pressed; }
    void SetFocus(bool focused) { m_focused = focused; }

    // Adds a listener after the others. Capture a Ref, not a raw pointer, when the listener may
    // outlive what it calls.
    ListenerId AddListener(std::function<void()> listener);
    // False when no such listener (already removed).
    bool RemoveListener(ListenerId id);
    // Removes the listeners added from code; the bound ones are editor data and stay.
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return m_listeners.Size(); } // added from code

    // A click as the player makes it: runs the listeners when interactable and shown, and says
    // whether it did.
    bool Click();
    // Runs every listener, interactable or not.
    void InvokeListeners();

    void AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const override;

private:
    ListenerList<void()> m_listeners;
    bool m_hovered = false;
    bool m_pressedDown = false;
    bool m_focused = false;
};

} // namespace engine
