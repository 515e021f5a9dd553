#pragma once
// Ray-cast wheels on a rigid body: the physics world's support for vehicles, which the vehicle
// package's car controller builds on. Each wheel is a spring and a ray under a mount on the body; the
// world casts the rays (exactly, as its own ray casts do, missing the body itself and triggers), and
// pushes the springs and the tyres' grip before each of its steps, so that a vehicle at rest reads no
// velocity. No type of the physics library shows here.
//
// A wheel stands only on what it cannot push away: static colliders, kinematic bodies and bodies of
// kGroundBodyKg or more. The wheel model holds what it stands on as fixed, so a lamp post or a cone
// under a wheel would lift a coach as a rock does; lighter bodies are left to the vehicle's body,
// which shoves them aside.
//
// The wheels belong to the body's state in the world: they go when the body is disabled or destroyed,
// or with Remove. A vehicle's body never sleeps while it has wheels.

#include "engine/math/math.h"

#include <span>

namespace engine {

class Collider;
class RigidBody;

namespace physics_internal {
struct VehicleState;
}

struct WheelMount {
    Vec3 position{0.0f};      // the top of the spring, in the body's object space (metres)
    float restLength = 0.35f; // spring travel below the mount, metres
    float radius = 0.5f;      // metres
    bool steered = false;     // turned by SetSteering
};

// The same for every wheel; read again at every step, so a game may change it while driving.
struct WheelTuning {
    float stiffness = 25.0f;           // per unit of mass: m/s² per metre of compression
    float compressionDamping = 3.5f;   // the spring's damping while it compresses
    float relaxationDamping = 3.5f;    // and while it extends
    float maxTravel = 0.35f;           // metres the spring may compress
    float frictionSlip = 1.1f;         // tyre grip: friction force at most this x the wheel's load
    float maxSuspensionForce = 2.0e5f; // newtons
    float rollInfluence = 0.1f;        // 1 is physical body roll in turns, 0 none
};

// What a wheel stands on.
struct WheelGround {
    Collider* collider = nullptr; // nullptr while the wheel is in the air; valid until it is destroyed
    Vec3 point{0.0f};             // where its ray meets it, world axes
};

class WheelSet {
public:
    static constexpr float kGroundBodyKg = 800.0f; // the lightest dynamic body a wheel stands on

    // The wheels on `body`, made with `mounts` if it has none yet (later mounts are ignored: the
    // layout is read once). nullptr while the body has no state in a physics world (none provided,
    // or the body is disabled).
    static WheelSet* Ensure(RigidBody& body, std::span<const WheelMount> mounts, const WheelTuning& tuning);
    static WheelSet* Find(const RigidBody& body);
    static void Remove(RigidBody& body);

    int Count() const;
    void SetTuning(const WheelTuning& tuning);
    // For the coming steps: the driving force at the wheel (newtons) and the brake, as the largest
    // impulse per step (newton seconds) that may stop the wheel's roll. The physics library ignores a
    // wheel's brake while the wheel drives, so give a braked wheel no force.
    void SetDrive(int wheel, float engineForce, float brakeImpulse);
    void SetSteering(int wheel, float radians); // positive turns to the right
    // After the last step.
    bool IsOnGround(int wheel) const;
    // What the wheel stands on after the last step (its ray cast again, as the step cast it).
    WheelGround Ground(int wheel) const;
    // The wheel's pose in the world after the last step, its spin and steering included; +X along the
    // axle.
    void GetPose(int wheel, Vec3& position, Quat& rotation) const;

    explicit WheelSet(physics_internal::VehicleState& state) : m_state(state) {}

private:
    physics_internal::VehicleState& m_state;
};

} // namespace engine
