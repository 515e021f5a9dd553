/*
 * Turns one pointer, read once a frame, and scripted calls into presses, drags and clicks on
 * buttons and sliders. The pointer and ClickAt start from a hit test and let HandlerOf climb to
 * the control that answers for the hit; Click and SetSliderValue look their object up by path
 * instead. A pointer press lives in m_pressedButton or m_draggedSlider from one frame to the next
 * until the release or a new press. OnFrameBegin must keep its order of hover, press, drag,
 * release, so that a press and release read in the same frame still make a whole click.
 */
#include "engine/ui/ui_events.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_layout.h"

#include <algorithm>

namespace engine {

namespace {
const char* Describe(UiEvents::ClickResult result) {
    switch (result) {
    case UiEvents::ClickResult::Clicked:
        return "clicked";
    case UiEvents::ClickResult::NotFound:
        return "nothing shown there";
    case UiEvents::ClickResult::NoButton:
        return "no button there";
    case UiEvents::ClickResult::Hidden:
        return "the button is not shown";
    case UiEvents::ClickResult::NotInteractable:
        return "the button is not interactable";
    }
    return "?";
}

// Hidden is tested first, so a button that is both hidden and not interactable reports Hidden.
UiEvents::ClickResult ClickButton(Button& button) {
    if (!button.IsActiveAndEnabled()) {
        return UiEvents::ClickResult::Hidden;
    }
    if (!button.interactable) {
        return UiEvents::ClickResult::NotInteractable;
    }
    button.Press(PressSource::Script);
    return UiEvents::ClickResult::Clicked;
}
} // namespace

Widget* UiEvents::HitTest(Vec2 screenPoint) const {
    return HitTestUi(m_world, screenPoint);
}

// Climbs from the hit object to the root and takes the first live, enabled Button or Slider on the
// way: a press on a caption lands on the button above it. `interactable` is not tested here, so a
// button that is not interactable still takes the press instead of passing it to a control further
// up. A null hit gives nullptr.
Widget* UiEvents::HandlerOf(Widget* hit) {
    for (SceneObject* o = hit ? &hit->Owner() : nullptr; o; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            if (component->IsDestroyed() || !component->IsEnabled()) {
                continue;
            }
            if (auto* button = dynamic_cast<Button*>(component.get())) {
                return button;
            }
            if (auto* slider = dynamic_cast<Slider*>(component.get())) {
                return slider;
            }
        }
        if (o->GetComponent<Canvas>() && !o->Parent()) {
            break;
        }
    }
    return nullptr;
}

// The button must be on the named object itself: a path to a button's caption gives NoButton,
// while ClickAt on that caption climbs to the button.
UiEvents::ClickResult UiEvents::Click(std::string_view objectPath) {
    SceneObject* object = m_world.FindObject(objectPath);
    ClickResult result = ClickResult::NotFound;
    if (object) {
        Button* button = object->GetComponent<Button>();
        result = button ? ClickButton(*button) : ClickResult::NoButton;
    }
    if (result != ClickResult::Clicked) {
        m_world.Logger().Warning("ui: click on \"{}\" did nothing: {}", objectPath, Describe(result));
    }
    return result;
}

UiEvents::ClickResult UiEvents::ClickAt(Vec2 screenPoint) {
    Widget* hit = HitTest(screenPoint);
    ClickResult result = ClickResult::NotFound;
    if (hit) {
        // A slider found here fails the cast and so counts as NoButton, as does a hit without a
        // handler.
        auto* button = dynamic_cast<Button*>(HandlerOf(hit));
        result = button ? ClickButton(*button) : ClickResult::NoButton;
    }
    if (result != ClickResult::Clicked) {
        m_world.Logger().Warning("ui: click at ({}, {}) did nothing: {}", screenPoint.x, screenPoint.y,
                                 Describe(result));
    }
    return result;
}

bool UiEvents::SetSliderValue(std::string_view objectPath, float value) {
    SceneObject* object = m_world.FindObject(objectPath);
    Slider* slider = object ? object->GetComponent<Slider>() : nullptr;
    if (!slider || !slider->IsActiveAndEnabled() || !slider->interactable) {
        m_world.Logger().Warning("ui: no shown, interactable slider at \"{}\"", objectPath);
        return false;
    }
    slider->SetValue(value);
    return true;
}

void UiEvents::DragSlider(Slider& slider, Vec2 screenPoint) {
    Rect rect;
    if (!slider.interactable || !slider.GetScreenRect(rect) || rect.width <= 0.0f) {
        return;
    }
    // With the slider at x 100 and 200 wide, a pointer at 150 gives 0.25. One at 350 gives 1.25,
    // which is passed on unclamped. The width test above keeps this from dividing by zero.
    slider.SetNormalizedValue((screenPoint.x - rect.x) / rect.width);
}

void UiEvents::OnFrameBegin(World& world) {
    Input* input = world.Find<Input>();
    if (!input) {
        return;
    }
    // UiFocus asks for the same frame number before its own reads, so neither service counts on
    // the other having run first.
    input->SampleFrame(world.Clock().FrameCount());
    // Input counts y up from the bottom; the UI counts it down from the top.
    Vec2 pointer = input->MousePosition();
    Vec2 point{pointer.x, static_cast<float>(world.Screen().height) - pointer.y};

    // A hit test lays out the whole UI, so hover is only worked out again when the pointer moves
    // or its button changes. A button that appears under a resting pointer therefore gets no hover
    // look until then.
    const bool moved = pointer != m_lastPointer;
    m_lastPointer = pointer;
    if (moved || input->GetMouseButtonDown(0) || input->GetMouseButtonUp(0)) {
        // A touch screen has no hover: the look follows only a pointer that is over the screen.
        auto* over = input->Touches().empty() ? dynamic_cast<Button*>(HandlerOf(HitTest(point))) : nullptr;
        ShowPointerOver(over);
    }

    if (input->GetMouseButtonDown(0)) {
        // A press still held here never saw its release. It ends as a release elsewhere would,
        // without a click, before the new press takes its place.
        if (Button* unreleased = m_pressedButton.Get()) {
            unreleased->EndPress(false);
        }
        m_pressedButton.Reset();
        if (Slider* unreleased = m_draggedSlider.Get()) {
            unreleased->EndDrag();
        }
        m_draggedSlider.Reset();
        Widget* handler = HandlerOf(HitTest(point));
        if (auto* button = dynamic_cast<Button*>(handler)) {
            m_pressedButton = Ref<Button>(button);
            button->BeginPress(input->IsPointerPressByTouch() ? PressSource::Touch : PressSource::Mouse);
        } else if (auto* slider = dynamic_cast<Slider*>(handler); slider && slider->interactable) {
            m_draggedSlider = Ref<Slider>(slider);
            slider->BeginDrag();
        }
    }
    // A drag cut short (the slider hidden or disabled meanwhile) is over: it follows no more.
    if (Slider* slider = m_draggedSlider.Get();
        slider && slider->IsDragged() && (input->GetMouseButton(0) || input->GetMouseButtonUp(0))) {
        // The release frame passes the test above as well, so the slider takes the position of the
        // release before EndDrag below.
        if (slider->IsActiveAndEnabled()) {
            DragSlider(*slider, point);
        }
    }
    if (input->GetMouseButtonUp(0)) {
        // The reference is cleared before EndPress, so a click that leads back into this service
        // finds no press under way.
        Button* pressed = m_pressedButton.Get();
        m_pressedButton.Reset();
        if (Slider* released = m_draggedSlider.Get()) {
            released->EndDrag(); // after its last step above
        }
        m_draggedSlider.Reset();
        if (pressed) {
            // A click when the release comes over the button that took the press.
            pressed->EndPress(HandlerOf(HitTest(point)) == pressed);
        }
    }
}

// The old button loses its look before the new one gets it, so at most one shows hover; nullptr
// just clears it.
void UiEvents::ShowPointerOver(Button* hovered) {
    if (Button* old = m_hovered.Get(); old && old != hovered) {
        old->SetHovered(false);
    }
    m_hovered = Ref<Button>(hovered);
    if (hovered) {
        hovered->SetHovered(true);
    }
}

} // namespace engine
