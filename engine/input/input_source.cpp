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
    e.value = std::isnan(value) ? 0.0f : std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    return e;
}

void ScriptedInput::PointerClick(Vec2 position) {
    PointerMove(position);
    PointerDown(0);
    PointerUp(0);
}

void ScriptedInput::Collect(std::vector<InputEvent>& out) {
    out.insert(out.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

} // namespace engine
