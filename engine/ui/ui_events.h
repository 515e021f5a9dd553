#pragma once
// Turns pointer presses into widget clicks, and lets scripts click widgets by object path.
//
// The primary pointer button (a finger on a touch screen) is read from the Input service at the
// start of every frame. A press is hit-tested against the shown widgets, topmost first (see
// ui_layout.h); the press goes to the nearest Button or Slider on the hit object or above it,
// and a raycast target without one (a panel) swallows it. A button is clicked when the release
// comes over the same button (Button::BeginPress at the press, EndPress at the release: the one
// press path, which draws the press and gives a finger's tap its haptic); a slider follows the
// pointer while the button is held. Touches reach the UI through the pointer, which the window's
// source moves with the first finger; the input says which presses a finger made.
//
// The button under the pointer draws its hover look once the pointer has moved over it (a finger
// that lifted leaves none), and a pressed button its held look until the release.
//
// Scripted clicks (Click, ClickAt) happen at once, outside the frame's input step, as a press that
// goes down and up (Button::Press); each says whether it clicked and, when it did not, logs a
// warning with the reason.

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/service.h"

#include <string_view>

namespace engine {

class Button;
class Slider;
class Widget;
class World;

class UiEvents : public Service {
public:
    enum class ClickResult {
        Clicked,
        NotFound,        // no shown object at the path, or nothing under the point
        NoButton,        // the object (or the hit widget's chain) has no Button
        Hidden,          // the button is disabled or its object inactive
        NotInteractable, // the button is not interactable
    };

    explicit UiEvents(World& world) : m_world(world) {}

    // Clicks the Button on the object at `objectPath` ("Canvas/Menu/Play"), as the player would,
    // whatever lies over it on the screen.
    ClickResult Click(std::string_view objectPath);
    // A press and release at `screenPoint` (pixels, top-left origin), hit-tested as the pointer is.
    ClickResult ClickAt(Vec2 screenPoint);
    // Sets the Slider at `objectPath` as a drag would (listeners fire); false, with a warning,
    // when there is no shown, interactable slider there.
    bool SetSliderValue(std::string_view objectPath, float value);

    // The topmost shown raycast target at `screenPoint` (pixels, top-left origin).
    Widget* HitTest(Vec2 screenPoint) const;

    FrameSlot Slot() const override { return {"UI events", FramePhase::Input, frame_rank::kUiEvents}; }
    void OnFrameBegin(World& world) override;

    // The Button or Slider that takes a press on `hit`, or nothing (the press is swallowed).
    static Widget* HandlerOf(Widget* hit);

private:
    void DragSlider(Slider& slider, Vec2 screenPoint);
    void ShowPointerOver(Button* hovered);

    World& m_world;
    Ref<Button> m_pressedButton;
    Ref<Slider> m_draggedSlider;
    Ref<Button> m_hovered; // the button that draws its hover look
    Vec2 m_lastPointer{-1.0f, -1.0f};
};

} // namespace engine
