#include "engine/vehicle/car_controller.h"

#include "engine/physics/internal/simulation.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

using physics_internal::Access;
using physics_internal::BodyState;
using physics_internal::FromBt;
using physics_internal::Simulation;
using physics_internal::ToBt;

namespace {

constexpr float kGravity = 9.81f;
constexpr int kWheels = 4;
constexpr float kCreepSpeed = 0.5f; // m/s: below it, throttle against the motion drives instead of braking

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

// Wheel rays miss the chassis itself and everything that stops nothing (triggers).
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(const Simulation& simulation, const btCollisionObject& chassis)
        : m_simulation(simulation), m_chassis(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        auto accept = [](void* context, const btCollisionObject& object, int) {
            return &object != static_cast<const btCollisionObject*>(context) && object.hasContactResponse();
        };
        Simulation::RayResult hit;
        if (!m_simulation.CastRay(from, to, accept, const_cast<btCollisionObject*>(&m_chassis), hit)) {
            return nullptr;
        }
        result.m_hitPointInWorld = from.lerp(to, hit.fraction);
        result.m_hitNormalInWorld = hit.normal;
        result.m_distFraction = hit.fraction;
        return const_cast<btCollisionObject*>(hit.object);
    }

private:
    const Simulation& m_simulation;
    const btCollisionObject& m_chassis;
};

} // namespace

void CarController::Describe(TypeBuilder<CarController>& t) {
    t.Field("canControl", &CarController::canControl);
    t.Field("engineRunning", &CarController::engineRunning);
    t.Field("brakeTorque", &CarController::brakeTorque);
    t.Field("brakeInput", &CarController::brakeInput);
    t.Field("handbrakeInput", &CarController::handbrakeInput);
    t.Field("downforce", &CarController::downforce);
    t.Field("maxSpeedKmh", &CarController::maxSpeedKmh);
    t.Field("reverseSpeedKmh", &CarController::reverseSpeedKmh);
    t.Field("engineForce", &CarController::engineForce);
    t.Field("maxSteerAngle", &CarController::maxSteerAngle);
    t.Field("maxLateralAcceleration", &CarController::maxLateralAcceleration);
    t.Field("steerSpeed", &CarController::steerSpeed);
    t.Field("wheelRadius", &CarController::wheelRadius);
    t.Field("wheelbase", &CarController::wheelbase);
    t.Field("track", &CarController::track);
    t.Field("wheelbaseOffset", &CarController::wheelbaseOffset);
    t.Field("suspensionRestLength", &CarController::suspensionRestLength);
    t.Field("suspensionStiffness", &CarController::suspensionStiffness);
    t.Field("suspensionDamping", &CarController::suspensionDamping);
    t.Field("wheelFriction", &CarController::wheelFriction);
    t.Field("rollInfluence", &CarController::rollInfluence);
    t.Field("rollingResistance", &CarController::rollingResistance);
    t.Field("airDrag", &CarController::airDrag);
    t.Field("wheelObjects", &CarController::wheelObjects);
}

RigidBody* CarController::Body() const {
    return GetComponent<RigidBody>();
}

void CarController::OnDisable() {
    if (RigidBody* rb = Body()) {
        if (BodyState* state = Access::State(*rb)) {
            state->simulation->DestroyVehicle(*state);
        }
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
    BodyState* state = rb ? Access::State(*rb) : nullptr;
    if (!state || !state->vehicle) {
        return 0;
    }
    const btRaycastVehicle& v = *state->vehicle->vehicle;
    int count = 0;
    for (int i = 0; i < v.getNumWheels(); ++i) {
        count += v.getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    }
    return count;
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
    BodyState* state = Access::State(*rb);
    if (!state) {
        return; // no physics world, or the body is disabled
    }
    Simulation& simulation = *state->simulation;
    const float mass = std::max(rb->Mass(), 1e-4f);
    const float radius = std::max(wheelRadius, 0.05f);
    const float stiffness = std::max(suspensionStiffness, 0.1f);
    const float rest = std::max(suspensionRestLength, 0.01f);

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = stiffness;
    tuning.m_suspensionCompression = suspensionDamping * std::sqrt(stiffness);
    tuning.m_suspensionDamping = suspensionDamping * std::sqrt(stiffness);
    tuning.m_maxSuspensionTravelCm = rest * 100.0f;
    tuning.m_frictionSlip = wheelFriction;
    tuning.m_maxSuspensionForce = mass * kGravity * 2.0f;

    if (!simulation.Vehicle(*state)) {
        // Built once per body; the wheel layout is read then, the tuning every step.
        auto raycaster = std::make_unique<WheelRaycaster>(simulation, *state->body);
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning, state->body.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2); // right X, up Y, forward Z
        // The mounts sit so that, with the springs compressed by the weight, the origin is on the ground.
        const float sag = kGravity / (kWheels * stiffness);
        const float mountHeight = radius + std::max(rest - sag, 0.0f);
        for (int i = 0; i < kWheels; ++i) {
            const bool front = i < 2;
            const float x = (i % 2 == 0 ? -0.5f : 0.5f) * track;
            const float z = wheelbaseOffset + (front ? 0.5f : -0.5f) * wheelbase;
            const Vec3 mount = Vec3(x, mountHeight, z) - rb->CenterOfMass();
            vehicle->addWheel(ToBt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0), rest, radius, tuning,
                              front);
        }
        simulation.CreateVehicle(*state, std::move(raycaster), std::move(vehicle));
    }
    btRaycastVehicle& vehicle = *state->vehicle->vehicle;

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

    // The tightest turn at this speed: radius v² / a, reached at the angle atan(wheelbase / radius).
    float limit = maxSteerAngle;
    if (maxLateralAcceleration > 0.0f && std::fabs(speed) > 0.1f) {
        const float turnRadius = speed * speed / maxLateralAcceleration;
        limit = std::min(limit, glm::degrees(std::atan(std::max(wheelbase, 0.1f) / turnRadius)));
    }
    const float target = steering * limit;
    const float turn = std::max(steerSpeed, 0.0f) * dt;
    m_steerAngle = m_steerAngle + std::clamp(target - m_steerAngle, -turn, turn);

    // Bullet takes a brake as the largest impulse per step that may stop the wheel's roll.
    const float brakeImpulse = std::max(brakeTorque, 0.0f) / radius * dt;
    const float coastImpulse = std::max(rollingResistance, 0.0f) * mass * kGravity / kWheels * dt;
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        const bool front = i < 2;
        btWheelInfo& wheel = vehicle.getWheelInfo(i);
        wheel.m_suspensionStiffness = tuning.m_suspensionStiffness;
        wheel.m_wheelsDampingCompression = tuning.m_suspensionCompression;
        wheel.m_wheelsDampingRelaxation = tuning.m_suspensionDamping;
        wheel.m_frictionSlip = tuning.m_frictionSlip;
        wheel.m_maxSuspensionForce = tuning.m_maxSuspensionForce;
        wheel.m_rollInfluence = rollInfluence;
        const float share = front ? brake : std::max(brake, handbrake);
        // Bullet ignores a wheel's brake while it drives: a braked wheel gets no engine force.
        const float force = (!front && share == 0.0f) ? drive * 0.5f : 0.0f;
        float impulse = share * brakeImpulse;
        if (force == 0.0f && impulse == 0.0f) {
            impulse = coastImpulse;
        }
        vehicle.applyEngineForce(force, i);
        vehicle.setBrake(impulse, i);
        if (front) {
            vehicle.setSteeringValue(glm::radians(m_steerAngle), i);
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
    BodyState* state = rb ? Access::State(*rb) : nullptr;
    if (!state || !state->vehicle) {
        return;
    }
    const btRaycastVehicle& vehicle = *state->vehicle->vehicle;
    const std::size_t count = std::min(wheelObjects.size(), static_cast<std::size_t>(vehicle.getNumWheels()));
    for (std::size_t i = 0; i < count; ++i) {
        if (SceneObject* wheel = wheelObjects[i].Get()) {
            const btTransform& t = vehicle.getWheelInfo(static_cast<int>(i)).m_worldTransform;
            wheel->GetTransform().SetPositionAndRotation(FromBt(t.getOrigin()),
                                                         glm::normalize(FromBt(t.getRotation())));
        }
    }
}

} // namespace engine
