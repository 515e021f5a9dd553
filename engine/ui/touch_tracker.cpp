/*
 * Assigns touches to hold buttons, one full pass per Update. A pass first works out which control
 * each live finger holds, using the fingers remembered from the last pass, and only then writes
 * the result to the controls. Whether a finger began on a control is decided once, at its first
 * sight, and carried along while it stays down. Reset lets go of the fingers and of the controls
 * last written to.
 */
#include "engine/ui/touch_tracker.h"

#include "engine/input/input.h"

#include <algorithm>

namespace engine {

namespace {
HoldButton* ControlAt(const std::vector<TouchControlRect>& controls, Vec2 point) {
    // The last listed is drawn on top.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (it->control && it->rect.Contains(point)) {
            return it->control;
        }
    }
    return nullptr;
}
} // namespace

void TouchTracker::Update(const std::vector<Touch>& touches, float screenHeight,
                          const std::vector<TouchControlRect>& controls) {
    std::vector<Finger> kept;
    std::vector<std::pair<HoldButton*, int>> held;
    for (const Touch& touch : touches) {
        // Touches count y up from the bottom, the rectangles down from the top: on a screen 1080
        // high, a touch at y 100 is at 980 here.
        const Vec2 point{touch.position.x, screenHeight - touch.position.y};
        HoldButton* under = ControlAt(controls, point);
        auto known = std::find_if(m_fingers.begin(), m_fingers.end(),
                                  [&](const Finger& f) { return f.id == touch.fingerId; });
        Finger finger{touch.fingerId, false};
        // Decided afresh even when the id is already known, so an id used again does not inherit
        // the earlier finger's start.
        if (touch.phase == TouchPhase::Began) {
            finger.beganOnControl = under != nullptr;
        } else if (known != m_fingers.end()) {
            finger = *known;
        }
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            continue; // lifted: holds nothing, forgotten
        }
        kept.push_back(finger);
        if (finger.beganOnControl && under) {
            held.emplace_back(under, touch.fingerId);
        }
    }
    m_fingers = std::move(kept);

    // Release first: a control that was in the last list but is missing from this one gets no call
    // below and would otherwise keep its fingers.
    for (const Ref<HoldButton>& ref : m_updated) {
        if (HoldButton* control = ref.Get()) {
            control->SetFingers({});
        }
    }
    m_updated.clear();
    for (const TouchControlRect& entry : controls) {
        if (!entry.control) {
            continue;
        }
        std::vector<int> fingers;
        for (const auto& [control, id] : held) {
            if (control == entry.control) {
                fingers.push_back(id);
            }
        }
        entry.control->SetFingers(std::move(fingers));
        m_updated.emplace_back(entry.control);
    }
}

bool TouchTracker::IsOnControls(int finger) const {
    return std::any_of(m_fingers.begin(), m_fingers.end(),
                       [&](const Finger& f) { return f.id == finger && f.beganOnControl; });
}

void TouchTracker::Reset() {
    for (const Ref<HoldButton>& ref : m_updated) {
        if (HoldButton* control = ref.Get()) {
            control->SetFingers({});
        }
    }
    m_updated.clear();
    m_fingers.clear();
}

} // namespace engine
