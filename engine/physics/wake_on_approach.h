#pragma once
// Scenery that gives way: street furniture and fences stand as scenery that costs the physics
// nothing, however many a town has, until something moving comes near; then the object's RigidBody
// and colliders are switched on and it is knocked over and falls as the light body it is. Once it
// rests again (its body asleep) with nothing moving near it, it stands as scenery once more, where
// it lies.
//
// Put it on an object with a RigidBody (with its mass) and solid colliders; give them disabled in
// the data (it switches them off when enabled, should they be on). While it stands as scenery the
// object has no part in the physics at all: nothing stands on it, no ray meets it, a kinematic
// body (traffic) passes through it. A dynamic body moving faster than kWakeSpeed wakes it before
// it gets there: before each physics step, every such body's bounds, stretched along its motion
// over kLookAheadSeconds, are tested against the object's colliders' bounds grown by `reach`.
// Without a PhysicsWorld it does nothing.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

namespace engine {

class WakeOnApproach final : public Component {
public:
    static constexpr const char* kTypeName = "WakeOnApproach";
    static void Describe(TypeBuilder<WakeOnApproach>& t) { t.Field("reach", &WakeOnApproach::reach); }
    static constexpr float kWakeSpeed = 0.05f;       // m/s: slower bodies wake nothing
    static constexpr float kLookAheadSeconds = 0.1f; // of a body's motion that wakes what lies on its way

    void OnEnable() override;
    void OnDisable() override;

    bool IsAwake() const { return m_awake; }

    float reach = 0.5f; // metres beyond its colliders' bounds at which a moving body wakes it

    // The physics world's side: before a step, something comes near; after one, its body sleeps.
    void Wake();
    void Rest();

private:
    bool m_awake = false;
    bool m_watched = false; // known to the physics world
};

} // namespace engine
