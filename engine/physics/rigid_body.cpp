/*
 * Keeps a body's settings in the component and passes changes on to its simulated state while one
 * exists. m_state decides the path: OnEnable asks the PhysicsWorld for a state, OnDisable gives it
 * back, and while it is null the setters just store their value. Velocities live in one place at a
 * time: in the Bullet body while simulated, otherwise in m_velocity and m_angularVelocity.
 */
#include "engine/physics/rigid_body.h"

#include "engine/physics/internal/simulation.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace engine {

using physics_internal::FromBt;
using physics_internal::ToBt;

namespace {
// The floor keeps the impulse division finite for a zero or negative mass: an impulse of 1 on mass
// 0 gives 10000 m/s. m_mass itself stays as set.
float EffectiveMass(float mass) {
    return std::max(mass, 1e-4f);
}
} // namespace

RigidBody::~RigidBody() {
    ENGINE_ASSERT(!m_state,
                  "a RigidBody freed while simulated: the world disables components before freeing them");
}

void RigidBody::OnEnable() {
    if (PhysicsWorld* physics = GetWorld().Find<PhysicsWorld>()) {
        physics->Internal().AddBody(*this);
    } else {
        Logger().Warning(
            "physics: \"{}\" has a RigidBody but the world has no PhysicsWorld; it will not move",
            Owner().Path());
    }
}

void RigidBody::OnDisable() {
    if (m_state) {
        m_state->simulation->RemoveBody(*m_state);
    }
}

void RigidBody::SetMass(float kg) {
    m_mass = kg;
    if (m_state) {
        m_state->simulation->ApplyBodySettings(*m_state);
    }
}

void RigidBody::SetDrag(float perSecond) {
    m_drag = perSecond;
    if (m_state) {
        m_state->simulation->ApplyBodySettings(*m_state);
    }
}

void RigidBody::SetAngularDrag(float perSecond) {
    m_angularDrag = perSecond;
    if (m_state) {
        m_state->simulation->ApplyBodySettings(*m_state);
    }
}

void RigidBody::SetUseGravity(bool use) {
    m_useGravity = use;
    if (m_state) {
        m_state->simulation->ApplyBodySettings(*m_state);
    }
}

void RigidBody::SetKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) {
        return;
    }
    m_isKinematic = kinematic;
    if (m_state) {
        m_state->simulation->ApplyBodySettings(*m_state);
    }
}

void RigidBody::SetConstraints(int flags) {
    // Bits outside FreezeAll are dropped: 127 is stored as 126, 1 as 0.
    m_constraints = flags & Constraint::FreezeAll;
    if (m_state) {
        m_state->simulation->ApplyConstraints(*m_state);
    }
}

void RigidBody::SetCenterOfMass(Vec3 local) {
    m_centerOfMass = local;
    if (m_state) {
        // The body's frame moves against its object; its shape is laid out in that frame again.
        m_state->simulation->Teleport(*m_state);
        m_state->simulation->MarkShapeDirty(*m_state);
    }
}

Vec3 RigidBody::Velocity() const {
    return m_state ? FromBt(m_state->body->getLinearVelocity()) : m_velocity;
}

void RigidBody::SetVelocity(Vec3 velocity) {
    if (!m_state) {
        m_velocity = velocity;
        return;
    }
    if (m_isKinematic) {
        return; // a kinematic body's velocity comes from its motion
    }
    btRigidBody& r = *m_state->body;
    // The factor scales each world axis, so velocity along an axis whose factor is 0 is dropped.
    // Bullet does not move a sleeping body, hence the activate that follows.
    r.setLinearVelocity(ToBt(velocity) * r.getLinearFactor());
    r.activate(true);
}

Vec3 RigidBody::AngularVelocity() const {
    return m_state ? glm::degrees(FromBt(m_state->body->getAngularVelocity())) : m_angularVelocity;
}

void RigidBody::SetAngularVelocity(Vec3 degreesPerSecond) {
    if (!m_state) {
        m_angularVelocity = degreesPerSecond;
        return;
    }
    if (m_isKinematic) {
        return;
    }
    btRigidBody& r = *m_state->body;
    // Callers use degrees, Bullet radians: 180 becomes about 3.14.
    r.setAngularVelocity(ToBt(glm::radians(degreesPerSecond)) * r.getAngularFactor());
    r.activate(true);
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (m_isKinematic) {
        return;
    }
    const float mass = EffectiveMass(m_mass);
    switch (mode) {
    case ForceMode::Force:
        if (m_state) {
            m_state->simulation->AddForce(*m_state, ToBt(force));
        }
        return;
    case ForceMode::Acceleration:
        if (m_state) {
            // Scaled by mass first because the simulation takes newtons: 3 m/s² on 2 kg queues 6
            // N.
            m_state->simulation->AddForce(*m_state, ToBt(force * mass));
        }
        return;
    case ForceMode::Impulse:
        // Works through SetVelocity, so before the body is enabled it changes the kept velocity,
        // whereas the two modes above do nothing without a state. 10 newton-seconds on 2 kg add 5
        // m/s.
        SetVelocity(Velocity() + force / mass);
        return;
    case ForceMode::VelocityChange:
        SetVelocity(Velocity() + force);
        return;
    }
}

bool RigidBody::IsSleeping() const {
    // False for a kinematic or unsimulated body, whatever its activation state.
    return m_state && !m_isKinematic && !m_state->body->isActive();
}

void RigidBody::WakeUp() {
    if (m_state && !m_isKinematic) {
        m_state->body->activate(true);
    }
}

} // namespace engine
