/*
 * Builds the events that need more than a plain field fill, turns one finger's touches into
 * pointer events, and queues scripted input until a frame collects it. A scripted touch goes into
 * the queue first, and the pointer events derived from it follow in the same queue.
 */
#include "engine/input/input_source.h"

#include <algorithm>
#include <cmath>

namespace engine {

InputEvent InputEvent::Accelerate(Vec3 g) {
    InputEvent e = At(Type::Acceleration, 0, Vec2(0.0f));
    e.acceleration = g;
    return e;
}

InputEvent InputEvent::PadAxisMoved(PadAxis axis, float value) {
    InputEvent e = At(Type::PadAxisMoved, static_cast<int>(axis), Vec2(0.0f));
    const bool trigger = axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight;
    // std::clamp would let NaN through, so it becomes 0 first. A reading of -0.2 stays -0.2 on a
    // stick but becomes 0 on a trigger.
    e.value = std::isnan(value) ? 0.0f : std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    return e;
}

void FingerPointer::Follow(const InputEvent& touch, std::vector<InputEvent>& out) {
    using Type = InputEvent::Type;
    switch (touch.type) {
    case Type::TouchDown:
        // A finger already down never takes over when the holder lifts; the pointer waits for a
        // new TouchDown.
        if (!m_held) {
            m_held = true;
            m_finger = touch.id;
            out.push_back(InputEvent::PointerMove(touch.position));
            out.push_back(InputEvent::PointerDown(0, touch.position));
        }
        break;
    case Type::TouchMove:
        if (m_held && touch.id == m_finger) {
            out.push_back(InputEvent::PointerMove(touch.position));
        }
        break;
    case Type::TouchUp:
        if (m_held && touch.id == m_finger) {
            m_held = false;
            out.push_back(InputEvent::PointerMove(touch.position));
            out.push_back(InputEvent::PointerUp(0, touch.position));
        }
        break;
    case Type::TouchCancel:
        if (m_held && touch.id == m_finger) {
            m_held = false; // where it was: a cancelled touch has no position
            out.push_back(InputEvent::PointerUp(0));
        }
        break;
    default:
        break;
    }
}

void ScriptedInput::PushTouch(const InputEvent& touch) {
    m_pending.push_back(touch);
    // Follow appends to m_pending while reading `touch`, so `touch` must not refer to an element
    // of m_pending: growth could move it.
    m_fingerPointer.Follow(touch, m_pending);
}

void ScriptedInput::PointerClick(Vec2 position) {
    PointerMove(position);
    // The press and release carry the point too, as the window's do: a full-screen ad's close
    // button reads it from the press.
    Push(InputEvent::PointerDown(0, position));
    Push(InputEvent::PointerUp(0, position));
}

void ScriptedInput::Collect(std::vector<InputEvent>& out) {
    out.insert(out.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

} // namespace engine
