#pragma once
// An animation state machine, as far as the game sees one: it is in a named state, a named state
// can be played, and named triggers can be fired. Our scenes author no transition graphs: a
// trigger takes the machine to the state of the same name. The state and every trigger fired are
// observable (the window shows the state; the fade, for one, draws from "Fade" and its time).
//
// The "walk" state moves its object forward along its own +Z at `walkSpeed` metres per second of
// game time, for as long as the object stays active: boarding figures walk to the bus (a look-at
// behaviour turns them and hides them on arrival) and walk out of it. Deactivating the object
// ends the walk; the state is kept otherwise.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator final : public Component {
public:
    static constexpr const char* kTypeName = "Animator";
    static void Describe(TypeBuilder<Animator>& t) {
        t.Field("defaultState", &Animator::defaultState);
        t.Field("walkSpeed", &Animator::walkSpeed);
        t.Operation("Play", &Animator::Play);
        t.Operation("SetTrigger", &Animator::SetTrigger);
    }

    static constexpr const char* kWalk = "walk";

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    // Enters `stateName` from its start (again, when it is the current state).
    void Play(const std::string& stateName);
    // Records the trigger and takes the machine to the state of that name.
    void SetTrigger(const std::string& name);

    const std::string& CurrentState() const { return m_state; }
    // Game seconds spent in the current state.
    float StateSeconds() const { return m_stateSeconds; }
    bool IsWalking() const { return m_walking; }
    bool WasTriggered(std::string_view name) const;
    // Every trigger fired, in order.
    const std::vector<std::string>& TriggerLog() const { return m_triggers; }

    std::string defaultState = "Idle"; // the state it starts in
    float walkSpeed = 1.4f;            // metres per second in the "walk" state

private:
    std::string m_state;
    float m_stateSeconds = 0.0f;
    bool m_walking = false;
    std::vector<std::string> m_triggers;
};

} // namespace engine
