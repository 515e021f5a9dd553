// One fixed step: pending structure resolved, forces applied, wheels pushed, Bullet stepped, frozen
// axes restored, poses written back, then the step's trigger and contact events.

#include "engine/physics/collider.h"
#include "engine/physics/internal/simulation.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace engine::physics_internal {

void Simulation::Sync() {
    if (!m_pending.empty()) {
        std::vector<ColliderState*> pending;
        pending.swap(m_pending);
        std::sort(pending.begin(), pending.end(),
                  [](const ColliderState* x, const ColliderState* y) { return x->seq < y->seq; });
        for (ColliderState* s : pending) {
            if (!s->pending) {
                continue;
            }
            s->pending = false;
            if (!s->shape) {
                // Read now rather than when enabled, so that code may set the size just after
                // adding the collider.
                s->trigger = s->collider->isTrigger;
                s->shape = MakeShape(*s->collider);
            }
            if (BodyState* b = FindBody(*s->collider)) {
                Attach(*s, *b);
            } else {
                MakeObject(*s);
            }
        }
    }
    if (m_anyDirty) {
        m_anyDirty = false;
        for (auto& b : m_bodies) {
            if (b->shapeDirty) {
                Rebuild(*b);
            }
        }
    }
}

void Simulation::RestoreFrozen(BodyState& b) {
    const int f = b.constraints;
    if (f == Constraint::None) {
        return;
    }
    // The factors stop forces and impulses on frozen axes; what Bullet still lets through
    // (position correction, gyroscopic terms) is undone here so that frozen means exactly held.
    btRigidBody& r = *b.body;
    btTransform t = r.getWorldTransform();
    btVector3 origin = t.getOrigin();
    const btVector3& before = b.preStep.getOrigin();
    if (f & Constraint::FreezePositionX) {
        origin.setX(before.x());
    }
    if (f & Constraint::FreezePositionY) {
        origin.setY(before.y());
    }
    if (f & Constraint::FreezePositionZ) {
        origin.setZ(before.z());
    }
    t.setOrigin(origin);
    if ((f & Constraint::FreezeRotation) == Constraint::FreezeRotation) {
        t.setBasis(b.preStep.getBasis());
    }
    r.setWorldTransform(t);
    r.setInterpolationWorldTransform(t);
    r.setLinearVelocity(r.getLinearVelocity() * r.getLinearFactor());
    r.setAngularVelocity(r.getAngularVelocity() * r.getAngularFactor());
}

void Simulation::AddForce(BodyState& b, const btVector3& force) {
    if (!b.forced) {
        b.forced = true;
        m_forced.push_back(&b);
    }
    b.pendingForce += force;
}

void Simulation::Step(World& world, float seconds) {
    Sync();
    for (BodyState* b : m_forced) {
        if (IsDynamic(*b)) {
            b->body->activate(true);
        }
    }
    for (auto& owned : m_bodies) {
        BodyState& b = *owned;
        b.wasAwake = IsDynamic(b) && b.body->isActive();
        if (b.constraints != Constraint::None) {
            b.preStep = b.body->getWorldTransform();
        }
        if (!b.triggers.empty()) {
            FollowBody(b);
        }
    }
    const int substeps = m_settings.substeps;
    const btScalar h = seconds / static_cast<btScalar>(substeps);
    for (int i = 0; i < substeps; ++i) {
        // Bullet clears forces after each of its steps; a force lasts the whole fixed step.
        for (BodyState* b : m_forced) {
            if (IsDynamic(*b)) {
                b->body->applyCentralForce(b->pendingForce);
            }
        }
        // Wheels push before the step (not as Bullet's after-step action), so that gravity and
        // the springs balance within the step: a coach at rest reads a velocity of zero.
        for (BodyState* b : m_vehicles) {
            b->vehicle->vehicle->updateVehicle(h);
        }
        m_world->stepSimulation(h, 0);
    }
    for (BodyState* b : m_forced) {
        b->pendingForce.setZero();
        b->forced = false;
    }
    m_forced.clear();
    for (BodyState* b : m_vehicles) {
        btRaycastVehicle& v = *b->vehicle->vehicle;
        for (int w = 0; w < v.getNumWheels(); ++w) {
            // Where the wheels are after the step, for their visuals; Bullet's update clears the
            // contact flag, which still tells of the step.
            btWheelInfo& wheel = v.getWheelInfo(w);
            const bool touching = wheel.m_raycastInfo.m_isInContact;
            v.updateWheelTransform(w, false);
            wheel.m_raycastInfo.m_isInContact = touching;
        }
    }

    m_writingBack = true;
    for (auto& owned : m_bodies) {
        BodyState& b = *owned;
        btRigidBody& r = *b.body;
        if (!b.wasAwake && !(IsDynamic(b) && r.isActive())) {
            continue; // asleep throughout: nothing moved
        }
        RestoreFrozen(b);
        const btTransform& frame = r.getWorldTransform();
        const Quat rotation = FromBt(frame.getRotation());
        const Vec3 position = FromBt(frame.getOrigin()) - rotation * b.component->CenterOfMass();
        b.component->GetTransform().SetPositionAndRotation(position, rotation);
    }
    m_writingBack = false;
    ++m_steps;

    GatherPairs(m_scan);
    DeliverEvents(world);
}

} // namespace engine::physics_internal
