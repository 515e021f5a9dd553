#include "engine/input/input_source.h"

namespace engine {

namespace {
InputEvent Make(InputEvent::Type type, int id = 0, Vec2 position = Vec2(0.0f)) {
    InputEvent e;
    e.type = type;
    e.id = id;
    e.position = position;
    return e;
}
} // namespace

void ScriptedInput::TouchBegin(int fingerId, Vec2 position) {
    m_pending.push_back(Make(InputEvent::Type::TouchDown, fingerId, position));
}
void ScriptedInput::TouchMove(int fingerId, Vec2 position) {
    m_pending.push_back(Make(InputEvent::Type::TouchMove, fingerId, position));
}
void ScriptedInput::TouchEnd(int fingerId, Vec2 position) {
    m_pending.push_back(Make(InputEvent::Type::TouchUp, fingerId, position));
}
void ScriptedInput::TouchCancel(int fingerId) {
    m_pending.push_back(Make(InputEvent::Type::TouchCancel, fingerId));
}
void ScriptedInput::PointerMove(Vec2 position) {
    m_pending.push_back(Make(InputEvent::Type::PointerMove, 0, position));
}
void ScriptedInput::PointerDown(int button) {
    m_pending.push_back(Make(InputEvent::Type::PointerDown, button));
}
void ScriptedInput::PointerUp(int button) {
    m_pending.push_back(Make(InputEvent::Type::PointerUp, button));
}

void ScriptedInput::PointerClick(Vec2 position) {
    PointerMove(position);
    PointerDown(0);
    PointerUp(0);
}

void ScriptedInput::SetAcceleration(Vec3 g) {
    InputEvent e = Make(InputEvent::Type::Acceleration);
    e.acceleration = g;
    m_pending.push_back(e);
}

void ScriptedInput::KeyDown(Key key) {
    InputEvent e = Make(InputEvent::Type::KeyDown);
    e.key = key;
    m_pending.push_back(e);
}

void ScriptedInput::KeyUp(Key key) {
    InputEvent e = Make(InputEvent::Type::KeyUp);
    e.key = key;
    m_pending.push_back(e);
}

void ScriptedInput::Collect(std::vector<InputEvent>& out) {
    out.insert(out.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

} // namespace engine
