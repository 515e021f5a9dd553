/*
 * Puts Bullet's ray-cast vehicle on a rigid body and passes the wheels' controls and readings
 * through to it. Ensure builds the vehicle once per body state and hands it to the simulation;
 * later calls only renew the tuning. The vehicle's own rays and the repeated ray in Ground share
 * one filter, StandsOn, so both accept the same kinds of object as ground.
 */
#include "engine/physics/wheel_set.h"

#include "engine/physics/internal/simulation.h"
#include "engine/physics/rigid_body.h"

#include <memory>

namespace engine {

using physics_internal::Access;
using physics_internal::BodyState;
using physics_internal::FromBt;
using physics_internal::Simulation;
using physics_internal::ToBt;

namespace {

// Wheel rays miss the chassis itself, everything that stops nothing (triggers) and bodies light
// enough to be pushed away (see the header).
bool StandsOn(void* chassis, const btCollisionObject& object, int) {
    if (&object == static_cast<const btCollisionObject*>(chassis) || !object.hasContactResponse()) {
        return false;
    }
    // Objects that are not rigid bodies upcast to null and count as fixed ground.
    const btRigidBody* body = btRigidBody::upcast(&object);
    if (!body || body->isStaticOrKinematicObject()) {
        return true;
    }
    // Compared as inverse masses, so the sense is turned round: the limit is 1/800 = 0.00125, a
    // 1000 kg body (0.001) carries a wheel and an 80 kg one (0.0125) does not.
    return body->getInvMass() <= 1 / btScalar(WheelSet::kGroundBodyKg);
}

// Wheel rays as the wheels cast them.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(const Simulation& simulation, const btCollisionObject& chassis)
        : m_simulation(simulation), m_chassis(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        Simulation::RayResult hit;
        // The const_cast only fits the filter's void* parameter; StandsOn compares the address and
        // changes nothing.
        if (!m_simulation.CastRay(from, to, &StandsOn, const_cast<btCollisionObject*>(&m_chassis), hit)) {
            // Bullet takes null as a wheel in the air.
            return nullptr;
        }
        result.m_hitPointInWorld = from.lerp(to, hit.fraction);
        result.m_hitNormalInWorld = hit.normal;
        // Bullet derives the spring's length from this fraction: with a rest length of 0.35 and a
        // radius of 0.5 the ray is 0.85 long, so a hit at 0.9 is 0.765 down and leaves a spring of
        // 0.265.
        result.m_distFraction = hit.fraction;
        return const_cast<btCollisionObject*>(hit.object);
    }

private:
    const Simulation& m_simulation;
    const btCollisionObject& m_chassis;
};

btRaycastVehicle::btVehicleTuning ToBt(const WheelTuning& t) {
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = t.stiffness;
    tuning.m_suspensionCompression = t.compressionDamping;
    tuning.m_suspensionDamping = t.relaxationDamping;
    // Bullet wants centimetres here: 0.35 m becomes 35.
    tuning.m_maxSuspensionTravelCm = t.maxTravel * 100.0f;
    tuning.m_frictionSlip = t.frictionSlip;
    tuning.m_maxSuspensionForce = t.maxSuspensionForce;
    return tuning;
}

} // namespace

WheelSet* WheelSet::Ensure(RigidBody& body, std::span<const WheelMount> mounts, const WheelTuning& tuning) {
    BodyState* state = Access::State(body);
    if (!state) {
        return nullptr;
    }
    Simulation& simulation = *state->simulation;
    if (!simulation.Vehicle(*state)) {
        const btRaycastVehicle::btVehicleTuning bt = ToBt(tuning);
        auto raycaster = std::make_unique<WheelRaycaster>(simulation, *state->body);
        // The vehicle keeps a bare pointer to the raycaster, so the raycaster must live as long as
        // it does; both are handed over together below.
        auto vehicle = std::make_unique<btRaycastVehicle>(bt, state->body.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2); // right X, up Y, forward Z
        for (const WheelMount& mount : mounts) {
            // Bullet mounts wheels in the body's mass frame.
            const Vec3 local = mount.position - body.CenterOfMass();
            // The ray points down and the axle along -X, because Bullet takes up crossed with the
            // axle as the wheel's forward, which gives +Z. Wheels are numbered from 0 in the order
            // of the mounts.
            vehicle->addWheel(ToBt(local), btVector3(0, -1, 0), btVector3(-1, 0, 0), mount.restLength,
                              mount.radius, bt, mount.steered);
        }
        simulation.CreateVehicle(*state, std::move(raycaster), std::move(vehicle));
    }
    WheelSet& wheels = *state->vehicle->wheels;
    // Needed for new wheels too: Bullet's tuning struct has no roll influence, so only this call
    // sets it.
    wheels.SetTuning(tuning);
    return &wheels;
}

WheelSet* WheelSet::Find(const RigidBody& body) {
    BodyState* state = Access::State(body);
    return state && state->vehicle ? state->vehicle->wheels.get() : nullptr;
}

void WheelSet::Remove(RigidBody& body) {
    if (BodyState* state = Access::State(body)) {
        state->simulation->DestroyVehicle(*state);
    }
}

int WheelSet::Count() const {
    return m_state.vehicle->getNumWheels();
}

// Bullet copies the tuning into each wheel when it is added, so a change has to be written to
// every wheel.
void WheelSet::SetTuning(const WheelTuning& tuning) {
    btRaycastVehicle& vehicle = *m_state.vehicle;
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        btWheelInfo& wheel = vehicle.getWheelInfo(i);
        wheel.m_suspensionStiffness = tuning.stiffness;
        wheel.m_wheelsDampingCompression = tuning.compressionDamping;
        wheel.m_wheelsDampingRelaxation = tuning.relaxationDamping;
        wheel.m_maxSuspensionTravelCm = tuning.maxTravel * 100.0f;
        wheel.m_frictionSlip = tuning.frictionSlip;
        wheel.m_maxSuspensionForce = tuning.maxSuspensionForce;
        wheel.m_rollInfluence = tuning.rollInfluence;
    }
}

// Here and in the methods below, `wheel` must be from 0 to Count() - 1.
void WheelSet::SetDrive(int wheel, float engineForce, float brakeImpulse) {
    m_state.vehicle->applyEngineForce(engineForce, wheel);
    m_state.vehicle->setBrake(brakeImpulse, wheel);
}

void WheelSet::SetSteering(int wheel, float radians) {
    m_state.vehicle->setSteeringValue(radians, wheel);
}

bool WheelSet::IsOnGround(int wheel) const {
    return m_state.vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

WheelGround WheelSet::Ground(int wheel) const {
    const btWheelInfo& info = m_state.vehicle->getWheelInfo(wheel);
    WheelGround ground;
    if (!info.m_raycastInfo.m_isInContact) {
        return ground;
    }
    const auto* chassis = static_cast<const btCollisionObject*>(m_state.vehicle->getRigidBody());
    const auto* entry = static_cast<const physics_internal::Entry*>(chassis->getUserPointer());
    if (!entry) {
        return ground;
    }
    const btVector3 from = info.m_raycastInfo.m_hardPointWS;
    const btVector3 to =
        from + info.m_raycastInfo.m_wheelDirectionWS * (info.getSuspensionRestLength() + info.m_wheelsRadius);
    // The ray is cast again because Bullet's wheel info does not keep the object that was hit.
    // This cast can miss although the step's did not, so the collider may be null even while
    // IsOnGround is true.
    Simulation::RayResult hit;
    if (!entry->simulation->CastRay(from, to, &StandsOn, const_cast<btCollisionObject*>(chassis), hit)) {
        return ground;
    }
    if (const physics_internal::ColliderState* s = Simulation::Resolve(hit.object, hit.part)) {
        ground.collider = s->collider;
        ground.point = FromBt(from.lerp(to, hit.fraction));
    }
    return ground;
}

void WheelSet::GetPose(int wheel, Vec3& position, Quat& rotation) const {
    const btTransform& t = m_state.vehicle->getWheelInfo(wheel).m_worldTransform;
    position = FromBt(t.getOrigin());
    // Normalised because a quaternion taken from a rotation matrix carries rounding error.
    rotation = glm::normalize(FromBt(t.getRotation()));
}

} // namespace engine
