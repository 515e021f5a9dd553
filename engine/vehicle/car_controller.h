#pragma once

// The car controller of the vehicle package: drives the rigid body on its own object as a vehicle
// on four ray-cast wheels (front steered, rear driven). Its defaults make a 12 t coach: 0-50 km/h
// in about 9 s, a top speed of about 90 km/h, engine braking that stops it within about 25 m once
// the throttle is let go at 30 km/h, and brakes that stop it from 50 km/h in about 15 m. Set the
// RigidBody's mass (its default of 1 kg would be flung about by a coach's engine) and a centre of
// mass about 1 m up; a lighter or heavier vehicle wants its forces scaled with its mass.
//
// The body's object is laid out with its origin on the ground between the wheels, +Z forward:
// the wheels stand at (+-track/2, -, wheelbaseOffset +- wheelbase/2), and their springs are set
// so that the origin rests at ground level under the body's weight.
//
// What the game sets, read at every fixed step:
//   canControl, engineRunning: the driving input (SetInput) is obeyed only while both are true.
//     While it is obeyed the controller copies the driver's brake and handbrake into brakeInput and
//     handbrakeInput; while it is not, those keep what the game wrote, and they apply.
//   brakeTorque, brakeInput, handbrakeInput: brake torque per wheel at full brake, and the brake
//     and handbrake (rear wheels) as shares of it; inputs above 1 count as 1, so 199000 is a full
//     brake that holds the coach where it stops. The brakes never ask more of a wheel than its
//     tyre can take (an anti-lock limit), so a torque far above the build's brakes, as the
//     stop and the bay write, stops the coach as hard as the tyres allow and no harder.
//   downforce: newtons per m/s of speed pressing the body onto its wheels.
//   SetCurrentSpeed: sets the body's speed along its forward axis at once (0 stops it).

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <cmath>
#include <vector>

namespace engine {

class RigidBody;

// What a driver does this moment; values outside the ranges are clamped.
struct DrivingInput {
    float throttle = 0.0f;  // -1 (reverse) .. 1 (full power); against the motion it brakes
    float steering = 0.0f;  // -1 (full left) .. 1 (full right)
    float brake = 0.0f;     // 0 .. 1
    float handbrake = 0.0f; // 0 .. 1, rear wheels
    bool horn = false;      // sounded while true; the car itself ignores it
};

class CarController final : public Component {
public:
    static constexpr const char* kTypeName = "CarController";
    static void Describe(TypeBuilder<CarController>& t);

    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

    // km/h along the body's forward axis, negative when rolling backwards.
    float CurrentSpeed() const;
    void SetCurrentSpeed(float kmh);
    // Slower than this either way a vehicle counts as standing: doors may open, a driver waiting
    // behind it may give way.
    static constexpr float kStandingKmh = 1.0f;
    bool IsStanding() const { return std::abs(CurrentSpeed()) < kStandingKmh; }

    void SetInput(const DrivingInput& input) { m_input = input; }
    const DrivingInput& Input() const { return m_input; }
    bool IsObeyingInput() const { return canControl && engineRunning; }
    // The front wheels' angle now, degrees (positive to the right).
    float SteerAngle() const { return m_steerAngle; }
    // The widest the front wheels may turn at `speedKmh` (either way), degrees: maxSteerAngle up to
    // fullLockKmh, narrowing above it.
    float SteerLimit(float speedKmh) const;
    // Wheels touching the ground after the last step.
    int WheelsOnGround() const;

    // Set by the game.
    bool canControl = true;
    bool engineRunning = true;
    float brakeTorque = 11000.0f; // N m per wheel at full brake
    float brakeInput = 0.0f;      // 0..1
    float handbrakeInput = 0.0f;  // 0..1
    float downforce = 25.0f;      // N per m/s

    // The build of the vehicle (editor fields; five buses differ by these and the body's mass).
    float maxSpeedKmh = 90.0f;
    float reverseSpeedKmh = 18.0f;
    float engineForce = 20000.0f; // N at the driven wheels at full throttle
    // m/s² the engine holds the vehicle back with while the throttle is released (through the
    // driven wheels, down to a standstill, where it holds): what makes a coach slow to a stop
    // when the driver lets go, rather than coast for a street's length.
    float engineBraking = 1.3f;
    // Degrees at the front wheels, the lock a driver has in town; up to kMaxSteerAngleDegrees.
    float maxSteerAngle = 35.0f;
    // A wheel turned past this faces across the way it rolls; no vehicle's lock comes near.
    static constexpr double kMaxSteerAngleDegrees = 80.0;
    // Up to this speed (km/h) full lock is maxSteerAngle, so a coach takes a junction at full lock.
    // Above it the lock narrows: the sideways pull full lock gives at this speed eases down to
    // maxLateralAcceleration by twice the speed, so that at speed full lock is a wide, steady
    // curve, and nowhere does the lock jump as the speed changes.
    float fullLockKmh = 30.0f;
    float maxLateralAcceleration = 4.0f; // m/s², the sideways pull full lock asks for at speed
    // Degrees per second the front wheels turn towards the lock asked for, and back towards the
    // middle: they come back faster than they go, as a wheel let go self-centres, so a tap of
    // the steering does not run on into a turn it was not meant to be. From full lock back to the
    // middle in about a sixth of a second.
    float steerSpeed = 120.0f;
    float steerReturnSpeed = 240.0f;
    float wheelRadius = 0.55f;          // metres
    float wheelbase = 6.2f;             // metres between the axles
    float track = 2.1f;                 // metres between the left and right wheels
    float wheelbaseOffset = 0.0f;       // z of the midpoint between the axles, metres
    float suspensionRestLength = 0.35f; // metres of spring travel below the wheel's mount
    float suspensionStiffness = 25.0f;  // per unit of mass: m/s² per metre of compression
    float suspensionDamping = 0.7f;     // share of critical damping
    float wheelFriction = 1.1f;         // tyre grip: friction force at most this x the wheel's load
    float rollInfluence = 0.08f;        // 1 is physical body roll in turns, 0 none
    float rollingResistance = 0.015f;   // share of the weight that slows a coasting vehicle
    float airDrag = 3.0f;               // N per (m/s)²
    // Objects that show the wheels, front left, front right, rear left, rear right; each is posed
    // with its +X along the axle (outwards to the right) every frame. Optional; they carry shapes
    // or models only (a collider on one would reshape the body every frame). Further pairs (left,
    // right: a coach's tag axle) keep their place along the body and roll with the rear wheels.
    std::vector<Ref<SceneObject>> wheelObjects;

private:
    RigidBody* Body() const;

    DrivingInput m_input;
    std::vector<Vec3> m_extraRest; // the tag axle's wheels' places in the body's space
    float m_steerAngle = 0.0f;
    bool m_warned = false;
};

} // namespace engine
