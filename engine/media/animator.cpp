#include "engine/media/animator.h"

#include "engine/scene/world.h"

#include <algorithm>

namespace engine {

void Animator::Awake() {
    if (m_state.empty()) {
        m_state = defaultState;
    }
}

void Animator::OnDisable() {
    m_walking = false;
}

void Animator::Play(const std::string& stateName) {
    m_state = stateName;
    m_stateSeconds = 0.0f;
    m_walking = stateName == kWalk;
}

void Animator::SetTrigger(const std::string& name) {
    // A figure fires "walk" once per journey; a log without a bound keeps a runaway caller visible
    // but caps its memory.
    constexpr std::size_t kMaxLogged = 1024;
    if (m_triggers.size() < kMaxLogged) {
        m_triggers.push_back(name);
    }
    Play(name);
}

bool Animator::WasTriggered(std::string_view name) const {
    return std::find(m_triggers.begin(), m_triggers.end(), name) != m_triggers.end();
}

void Animator::Update() {
    const float dt = GetWorld().Clock().DeltaTime();
    m_stateSeconds += dt;
    if (m_walking) {
        GetTransform().Translate(math::kForward * (walkSpeed * dt), Space::Self);
    }
}

} // namespace engine
