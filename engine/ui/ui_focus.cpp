/*
 * Keeps one focused button and moves or presses it from the keyboard and the game pad. Each move
 * or press asks ReachableButtons for a fresh layout; only m_focused and the last stick directions
 * last between frames. OnFrameBegin first drops a focus that is no longer shown, then yields to a
 * pointer press or touch, and only after that turns keys, d-pad and stick into MoveFocus,
 * PressFocused and PressCancel. Every change of focus goes through SetFocused, which takes it from
 * the old button before giving it to the new one.
 */
#include "engine/ui/ui_focus.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_layout.h"

#include <cmath>
#include <limits>

namespace engine {

Button* UiFocus::Focused() const {
    return m_focused.Get();
}

namespace {

Vec2 Centre(const Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

struct Reachable {
    Button* button = nullptr;
    Rect rect;
};

// The shown buttons that a press at their centre would reach, in draw order.
std::vector<Reachable> ReachableButtons(World& world) {
    std::vector<Reachable> out;
    const std::vector<UiLayoutEntry> entries = LayoutUi(world);
    for (const UiLayoutEntry& entry : entries) {
        auto* button = dynamic_cast<Button*>(entry.widget);
        if (!button || !button->interactable || entry.rect.width <= 0.0f || entry.rect.height <= 0.0f) {
            continue;
        }
        // This is the search HitTestUi does, run over the one layout already at hand instead of
        // laying out the UI again for each button. A caption drawn over the centre does not block
        // its button, because HandlerOf climbs from it to that button; a panel of a dialog in
        // front does.
        const Vec2 centre = Centre(entry.rect);
        Widget* top = nullptr;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->widget->raycastTarget && it->rect.Contains(centre)) {
                top = it->widget;
                break;
            }
        }
        if (UiEvents::HandlerOf(top) == button) {
            out.push_back({button, entry.rect});
        }
    }
    return out;
}

// -1, 0 or 1 for a stick's reading, with some give so that a resting stick reads 0.
int StickDirection(float value, int last) {
    // A push starts past 0.6 but lasts until the reading falls to 0.3. Readings of 0.5, 0.7, 0.4
    // and 0.2 from rest give 0, 1, 1 and 0, so a stick wavering around 0.6 does not count as
    // several pushes.
    if (value > 0.6f || (last > 0 && value > 0.3f)) {
        return 1;
    }
    if (value < -0.6f || (last < 0 && value < -0.3f)) {
        return -1;
    }
    return 0;
}

} // namespace

std::vector<Button*> UiFocus::Candidates() const {
    std::vector<Button*> out;
    for (const Reachable& r : ReachableButtons(m_world)) {
        if (r.button->navigable) {
            out.push_back(r.button);
        }
    }
    return out;
}

void UiFocus::SetFocused(Button* button) {
    if (Button* old = m_focused.Get(); old && old != button) {
        old->SetFocus(false);
    }
    m_focused = Ref<Button>(button);
    if (button) {
        button->SetFocus(true);
    }
}

void UiFocus::ClearFocus() {
    SetFocused(nullptr);
}

bool UiFocus::MoveFocus(Move move) {
    std::vector<Reachable> all = ReachableButtons(m_world);
    // The filter is applied here and not in ReachableButtons because PressCancel also accepts
    // buttons that are not navigable.
    std::erase_if(all, [](const Reachable& r) { return !r.button->navigable; });
    if (all.empty()) {
        ClearFocus();
        return false;
    }
    const Reachable* current = nullptr;
    for (const Reachable& r : all) {
        if (r.button == m_focused.Get()) {
            current = &r;
        }
    }
    // Nothing is focused, or the focused button can no longer be reached: whichever way the move
    // goes, it lands on the first button in draw order.
    if (!current) {
        SetFocused(all.front().button);
        return true;
    }
    const Vec2 dir = move == Move::Up     ? Vec2(0.0f, -1.0f)
                     : move == Move::Down ? Vec2(0.0f, 1.0f)
                     : move == Move::Left ? Vec2(-1.0f, 0.0f)
                                          : Vec2(1.0f, 0.0f);
    const Vec2 from = Centre(current->rect);
    const Reachable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Reachable& r : all) {
        if (&r == current) {
            continue;
        }
        const Vec2 d = Centre(r.rect) - from;
        const float along = d.x * dir.x + d.y * dir.y;
        // The one pixel margin keeps buttons of the same row, whose centres may differ by a
        // fraction, from counting as above or below each other.
        if (along <= 1.0f) {
            continue; // not that way
        }
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Distance sideways costs double. Moving right, a button 200 pixels straight ahead scores
        // 200, while one 80 ahead and 70 to the side scores 80 + 140 = 220 and loses, though it is
        // nearer. On a tie the earlier in draw order stays.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = &r;
        }
    }
    if (!best) {
        return false; // the edge of the screen: the focus stays
    }
    SetFocused(best->button);
    return true;
}

bool UiFocus::PressFocused() {
    Button* focused = m_focused.Get();
    if (!focused) {
        return MoveFocus(Move::Down); // a first press shows where the focus is
    }
    // Something may have come to cover the focused button since it took the focus. It is pressed
    // only if a pointer could still reach it; otherwise the focus goes and nothing is pressed.
    for (const Reachable& r : ReachableButtons(m_world)) {
        if (r.button == focused) {
            return focused->Press(PressSource::Keys);
        }
    }
    ClearFocus();
    return false;
}

bool UiFocus::PressCancel() {
    const std::vector<Reachable> all = ReachableButtons(m_world);
    // Searched from the front, so of several cancel buttons in reach the one drawn last is
    // pressed.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->button->cancel) {
            Ref<Button> target(it->button);
            ClearFocus(); // the screen changes: its first arrow focuses afresh
            return target->Press(PressSource::Keys);
        }
    }
    return false;
}

void UiFocus::OnFrameBegin(World& world) {
    Input* input = world.Find<Input>();
    if (!input) {
        return;
    }
    input->SampleFrame(world.Clock().FrameCount());
    if (Button* focused = m_focused.Get(); focused && !focused->IsActiveAndEnabled()) {
        ClearFocus();
    }
    // Any finger on the screen, not only a new press, keeps the keys and pad from being read this
    // frame.
    if (input->GetMouseButtonDown(0) || !input->Touches().empty()) {
        ClearFocus();
        return;
    }
    const int stickX = StickDirection(input->GetPadAxis(PadAxis::LeftX), m_stickX);
    const int stickY = StickDirection(input->GetPadAxis(PadAxis::LeftY), m_stickY);
    // A direction counts only in the frame it is entered, so these comparisons must come before
    // m_stickX and m_stickY take the new values.
    const bool stickLeft = stickX < 0 && m_stickX >= 0;
    const bool stickRight = stickX > 0 && m_stickX <= 0;
    const bool stickUp = stickY > 0 && m_stickY <= 0; // the stick's y counts up
    const bool stickDown = stickY < 0 && m_stickY >= 0;
    m_stickX = stickX;
    m_stickY = stickY;

    if (input->GetKeyDown(Key::Up) || input->GetPadButtonDown(PadButton::DpadUp) || stickUp) {
        MoveFocus(Move::Up);
    }
    if (input->GetKeyDown(Key::Down) || input->GetPadButtonDown(PadButton::DpadDown) || stickDown) {
        MoveFocus(Move::Down);
    }
    if (input->GetKeyDown(Key::Left) || input->GetPadButtonDown(PadButton::DpadLeft) || stickLeft) {
        MoveFocus(Move::Left);
    }
    if (input->GetKeyDown(Key::Right) || input->GetPadButtonDown(PadButton::DpadRight) || stickRight) {
        MoveFocus(Move::Right);
    }
    // Comes after the moves, so an arrow and Return in the same frame press the newly focused
    // button.
    if (input->GetKeyDown(Key::Return) || input->GetPadButtonDown(PadButton::A)) {
        PressFocused();
    }
    if (input->GetKeyDown(Key::Escape) || input->GetKeyDown(Key::Backspace) ||
        input->GetPadButtonDown(PadButton::B)) {
        PressCancel();
    }
}

} // namespace engine
