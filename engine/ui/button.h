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
//
// Every press takes one path, whatever made it: the pointer's (a mouse click, or a finger's tap,
// from UiEvents), the keys' and the pad's (UiFocus) and a script's. BeginPress when it goes down on
// the button, EndPress when it lets go; Press for both at once. While pressed, and for
// theme::kPressReleaseSeconds after, the button is drawn pressed in (theme.h, applied to it and
// everything drawn on it by the UI's draw list), and a press by a touch screen's finger plays the
// haptics' press preset: a tap is felt, a mouse click is not.

#include "engine/scene/type_info.h"
#include "engine/ui/listener_list.h"
#include "engine/ui/widget.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// What pressed a button. Keys stands for the keyboard and the game pad alike.
enum class PressSource { Mouse, Touch, Keys, Script };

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
    void SetFocus(bool focused) { m_focused = focused; }

    // A press goes down on the button: it is held down (only while interactable), and a touch is
    // felt. A second BeginPress before the EndPress only changes nothing.
    void BeginPress(PressSource source);
    // The press lets go: the button comes back out, and clicks (Click) when `click` (the release
    // came over it). Says whether it clicked.
    bool EndPress(bool click);
    // A press that goes down and up at once (a key, a pad button, a script), clicking. Says whether
    // it clicked: not while the button is not interactable or not shown, when nothing is felt or drawn.
    bool Press(PressSource source);
    // How far the button is drawn pressed in, 0 .. 1: 1 while held down, then out again over
    // theme::kPressReleaseSeconds of the clock's real time (which runs while the game is paused).
    float PressDepth() const override;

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
    double m_releasedAt = -1.0e9; // the clock's real time of the last release; long ago
};

} // namespace engine
