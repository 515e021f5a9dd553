#include "engine/vehicle/car_controller.h"

#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_set.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
constexpr int kWheels = 4;
constexpr float kCreepSpeed = 0.5f; // m/s: below it, throttle against the motion drives instead of braking
// Of the tyre's grip, what the brakes may use: an anti-lock system keeps a little in hand for steering.
constexpr float kAntiLockShare = 0.85f;

float Clamp(float v, float lo, float hi) {
    return std::isnan(v) ? 0.0f : std::clamp(v, lo, hi);
}

// Full force up to 85 % of the top speed, none at it.
float Taper(float speed, float topSpeed) {
    if (!(topSpeed > 0.0f)) {
        return 0.0f;
    }
    return std::clamp((topSpeed - speed) / (0.15f * topSpeed), 0.0f, 1.0f);
}

} // namespace

void CarController::Describe(TypeBuilder<CarController>& t) {
    // Each physical field's range: a bus outside them loads, then cannot finish a level (wheels
    // of negative radius, no wheelbase, brakes that push, a lock past a right angle).
    const FieldRange none = FieldRange::AtLeast(0.0);
    const FieldRange some = FieldRange::Positive();
    const FieldRange share{0.0, true, 1.0};
    t.Field("canControl", &CarController::canControl);
    t.Field("engineRunning", &CarController::engineRunning);
    t.Field("brakeTorque", &CarController::brakeTorque, none);
    t.Field("brakeInput", &CarController::brakeInput, share);
    t.Field("handbrakeInput", &CarController::handbrakeInput, share);
    t.Field("downforce", &CarController::downforce, none);
    t.Field("maxSpeedKmh", &CarController::maxSpeedKmh, some);
    t.Field("reverseSpeedKmh", &CarController::reverseSpeedKmh, none);
    t.Field("engineForce", &CarController::engineForce, none);
    t.Field("engineBraking", &CarController::engineBraking, none);
    t.Field("maxSteerAngle", &CarController::maxSteerAngle, FieldRange{0.0, true, kMaxSteerAngleDegrees});
    t.Field("fullLockKmh", &CarController::fullLockKmh, none);
    t.Field("maxLateralAcceleration", &CarController::maxLateralAcceleration, some);
    t.Field("steerSpeed", &CarController::steerSpeed, some);
    t.Field("steerReturnSpeed", &CarController::steerReturnSpeed, some);
    t.Field("wheelRadius", &CarController::wheelRadius, some);
    t.Field("wheelbase", &CarController::wheelbase, some);
    t.Field("track", &CarController::track, some);
    t.Field("wheelbaseOffset", &CarController::wheelbaseOffset);
    t.Field("suspensionRestLength", &CarController::suspensionRestLength, some);
    t.Field("suspensionStiffness", &CarController::suspensionStiffness, some);
    t.Field("suspensionDamping", &CarController::suspensionDamping, none);
    t.Field("wheelFriction", &CarController::wheelFriction, some);
    t.Field("rollInfluence", &CarController::rollInfluence, share);
    t.Field("rollingResistance", &CarController::rollingResistance, none);
    t.Field("airDrag", &CarController::airDrag, none);
    t.Field("wheelObjects", &CarController::wheelObjects);
}

RigidBody* CarController::Body() const {
    return GetComponent<RigidBody>();
}

void CarController::OnDisable() {
    if (RigidBody* rb = Body()) {
        WheelSet::Remove(*rb);
    }
}

float CarController::CurrentSpeed() const {
    const RigidBody* rb = Body();
    if (!rb) {
        return 0.0f;
    }
    return glm::dot(rb->Velocity(), GetTransform().Forward()) * 3.6f;
}

void CarController::SetCurrentSpeed(float kmh) {
    RigidBody* rb = Body();
    if (!rb) {
        return;
    }
    const Vec3 forward = GetTransform().Forward();
    const Vec3 v = rb->Velocity();
    rb->SetVelocity(v + forward * (kmh / 3.6f - glm::dot(v, forward)));
}

int CarController::WheelsOnGround() const {
    const RigidBody* rb = Body();
    const WheelSet* wheels = rb ? WheelSet::Find(*rb) : nullptr;
    if (!wheels) {
        return 0;
    }
    int count = 0;
    for (int i = 0; i < wheels->Count(); ++i) {
        count += wheels->IsOnGround(i) ? 1 : 0;
    }
    return count;
}

float CarController::SteerLimit(float speedKmh) const {
    const float lock = std::max(maxSteerAngle, 0.0f);
    const float speed = std::fabs(speedKmh) / 3.6f;
    const float fullLock = std::max(fullLockKmh, 0.0f) / 3.6f;
    if (!(maxLateralAcceleration > 0.0f) || speed <= fullLock || speed < 0.1f) {
        return lock;
    }
    const float base = std::max(wheelbase, 0.1f);
    // The sideways pull of full lock at fullLockKmh (v² tan(lock) / wheelbase), eased down to the
    // limit at speed; never more than full lock itself would give here.
    const float atFullLock = fullLock * fullLock * std::tan(glm::radians(std::min(lock, 89.0f))) / base;
    const float eased = fullLock > 0.0f ? std::clamp((speed - fullLock) / fullLock, 0.0f, 1.0f) : 1.0f;
    const float pull =
        std::max(atFullLock + (maxLateralAcceleration - atFullLock) * eased, maxLateralAcceleration);
    // The turn of radius v² / pull, reached at the angle atan(wheelbase / radius).
    return std::min(lock, glm::degrees(std::atan(base * pull / (speed * speed))));
}

void CarController::FixedUpdate() {
    RigidBody* rb = Body();
    if (!rb) {
        if (!m_warned) {
            m_warned = true;
            Logger().Warning("vehicle: the CarController on \"{}\" needs a RigidBody on its object",
                             Owner().Path());
        }
        return;
    }
    const float mass = std::max(rb->Mass(), 1e-4f);
    const float radius = std::max(wheelRadius, 0.05f);
    const float stiffness = std::max(suspensionStiffness, 0.1f);
    const float rest = std::max(suspensionRestLength, 0.01f);

    WheelTuning tuning;
    tuning.stiffness = stiffness;
    tuning.compressionDamping = suspensionDamping * std::sqrt(stiffness);
    tuning.relaxationDamping = suspensionDamping * std::sqrt(stiffness);
    tuning.maxTravel = rest;
    tuning.frictionSlip = wheelFriction;
    tuning.maxSuspensionForce = mass * kGravity * 2.0f;
    tuning.rollInfluence = rollInfluence;

    // The mounts sit so that, with the springs compressed by the weight, the origin is on the ground.
    // The layout is read when the wheels are made, the tuning at every step.
    const float sag = kGravity / (kWheels * stiffness);
    const float mountHeight = radius + std::max(rest - sag, 0.0f);
    std::array<WheelMount, kWheels> mounts;
    for (int i = 0; i < kWheels; ++i) {
        const bool front = i < 2;
        WheelMount& mount = mounts[static_cast<std::size_t>(i)];
        mount.position = Vec3((i % 2 == 0 ? -0.5f : 0.5f) * track, mountHeight,
                              wheelbaseOffset + (front ? 0.5f : -0.5f) * wheelbase);
        mount.restLength = rest;
        mount.radius = radius;
        mount.steered = front;
    }
    WheelSet* wheels = WheelSet::Ensure(*rb, mounts, tuning);
    if (!wheels) {
        return; // no physics world, or the body is disabled
    }

    const float dt = GetWorld().Clock().FixedDeltaTime();
    const float speed = CurrentSpeed() / 3.6f;
    const bool obey = IsObeyingInput();
    if (obey) {
        brakeInput = Clamp(m_input.brake, 0.0f, 1.0f);
        handbrakeInput = Clamp(m_input.handbrake, 0.0f, 1.0f);
    }
    const float throttle = obey ? Clamp(m_input.throttle, -1.0f, 1.0f) : 0.0f;
    const float steering = obey ? Clamp(m_input.steering, -1.0f, 1.0f) : 0.0f;
    float brake = Clamp(brakeInput, 0.0f, 1.0f);
    const float handbrake = Clamp(handbrakeInput, 0.0f, 1.0f);

    float drive = 0.0f;
    if (throttle > 0.0f) {
        if (speed < -kCreepSpeed) {
            brake = std::max(brake, throttle);
        } else {
            drive = throttle * engineForce * Taper(speed, maxSpeedKmh / 3.6f);
        }
    } else if (throttle < 0.0f) {
        if (speed > kCreepSpeed) {
            brake = std::max(brake, -throttle);
        } else {
            drive = throttle * engineForce * Taper(-speed, reverseSpeedKmh / 3.6f);
        }
    }

    const float target = steering * SteerLimit(speed * 3.6f);
    // Towards the middle (or across it) at the return speed, away from it at the turning speed.
    const bool returning = std::fabs(target) < std::fabs(m_steerAngle) || target * m_steerAngle < 0.0f;
    const float rate = std::max(returning ? std::max(steerReturnSpeed, steerSpeed) : steerSpeed, 0.0f);
    const float turn = rate * dt;
    m_steerAngle = m_steerAngle + std::clamp(target - m_steerAngle, -turn, turn);

    // A brake is the largest impulse per step that may stop the wheel's roll; no more than the
    // tyre's grip under its share of the weight, so that a wheel never locks and skids.
    const float wheelWeight = mass * kGravity / kWheels;
    const float gripImpulse = kAntiLockShare * std::max(wheelFriction, 0.0f) * wheelWeight * dt;
    const float brakeImpulse = std::min(std::max(brakeTorque, 0.0f) / radius * dt, gripImpulse);
    const float coastImpulse = std::max(rollingResistance, 0.0f) * wheelWeight * dt;
    // Shared by the two driven wheels; the coasting drag of all four comes on top.
    const float engineImpulse =
        throttle == 0.0f ? std::max(engineBraking, 0.0f) * mass * 0.5f * dt + coastImpulse : coastImpulse;
    for (int i = 0; i < wheels->Count(); ++i) {
        const bool front = i < 2;
        const float share = front ? brake : std::max(brake, handbrake);
        // A braked wheel gets no engine force (the physics ignores the brake of a driving wheel).
        const float force = (!front && share == 0.0f) ? drive * 0.5f : 0.0f;
        float impulse = share * brakeImpulse;
        if (force == 0.0f) {
            impulse = std::max(impulse, front ? coastImpulse : engineImpulse);
        }
        wheels->SetDrive(i, force, impulse);
        if (front) {
            wheels->SetSteering(i, glm::radians(m_steerAngle));
        }
    }

    const Vec3 v = rb->Velocity();
    const float vLength = glm::length(v);
    if (vLength > 0.0f) {
        rb->AddForce(-v * (std::max(airDrag, 0.0f) * vLength) - GetTransform().Up() * (downforce * vLength));
    }
}

void CarController::Update() {
    if (wheelObjects.empty()) {
        return;
    }
    const RigidBody* rb = Body();
    const WheelSet* wheels = rb ? WheelSet::Find(*rb) : nullptr;
    if (!wheels) {
        return;
    }
    const Transform& body = GetTransform();
    // A tag axle's wheels keep the place they were given, measured once, before the first pose.
    if (m_extraRest.size() != wheelObjects.size()) {
        m_extraRest.assign(wheelObjects.size(), Vec3(0.0f));
        for (std::size_t i = static_cast<std::size_t>(wheels->Count()); i < wheelObjects.size(); ++i) {
            if (const SceneObject* wheel = wheelObjects[i].Get()) {
                m_extraRest[i] = body.InverseTransformPoint(wheel->GetTransform().Position());
            }
        }
    }
    const auto count = static_cast<std::size_t>(wheels->Count());
    for (std::size_t i = 0; i < wheelObjects.size(); ++i) {
        SceneObject* wheel = wheelObjects[i].Get();
        if (!wheel) {
            continue;
        }
        Vec3 position;
        Quat rotation;
        if (i < count) {
            wheels->GetPose(static_cast<int>(i), position, rotation);
        } else {
            // It rolls with the rear wheel on its side (unsteered, as fast) and rides as high.
            const int rear = 2 + static_cast<int>(i % 2);
            if (rear >= wheels->Count()) {
                continue;
            }
            wheels->GetPose(rear, position, rotation);
            Vec3 local = m_extraRest[i];
            local.y = body.InverseTransformPoint(position).y;
            position = body.TransformPoint(local);
        }
        wheel->GetTransform().SetPositionAndRotation(position, rotation);
    }
}

} // namespace engine
