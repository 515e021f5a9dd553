// One fixed step: resting scenery woken where bodies move near it, pending structure resolved,
// forces applied, wheels pushed, Bullet stepped, frozen axes restored, poses written back, the
// step's trigger and contact events, and woken scenery that has come to rest put back to rest.

#include "engine/physics/collider.h"
#include "engine/physics/internal/simulation.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wake_on_approach.h"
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

void Simulation::WatchResting(WakeOnApproach& owner, Vec3 lo, Vec3 hi) {
    auto& slot = m_resting[&owner];
    if (!slot) {
        slot = std::make_unique<RestingEntry>();
        slot->owner = &owner;
        slot->order = m_nextRestingOrder++;
    }
    RestingEntry& e = *slot;
    if (e.awake) {
        std::erase(m_awakeScenery, &e);
        e.awake = false;
    }
    e.bounds = btDbvtVolume::FromMM(ToBt(lo), ToBt(hi));
    if (e.leaf) {
        m_restingTree.update(e.leaf, e.bounds);
    } else {
        e.leaf = m_restingTree.insert(e.bounds, &e);
    }
}

void Simulation::WatchAwake(WakeOnApproach& owner) {
    auto it = m_resting.find(&owner);
    if (it == m_resting.end() || it->second->awake) {
        return;
    }
    RestingEntry& e = *it->second;
    if (e.leaf) {
        m_restingTree.remove(e.leaf);
        e.leaf = nullptr;
    }
    e.awake = true;
    m_awakeScenery.push_back(&e);
}

void Simulation::ForgetResting(WakeOnApproach& owner) {
    auto it = m_resting.find(&owner);
    if (it == m_resting.end()) {
        return;
    }
    RestingEntry& e = *it->second;
    if (e.leaf) {
        m_restingTree.remove(e.leaf);
    }
    std::erase(m_awakeScenery, &e);
    m_resting.erase(it);
}

void Simulation::WakeApproached() {
    m_movers.clear();
    if (m_resting.empty()) {
        return;
    }
    const btScalar slowest = WakeOnApproach::kWakeSpeed;
    for (auto& owned : m_bodies) {
        const btRigidBody& r = *owned->body;
        if (!IsDynamic(*owned) || !r.isActive() || !r.isInWorld() ||
            r.getLinearVelocity().length2() < slowest * slowest) {
            continue;
        }
        btVector3 lo;
        btVector3 hi;
        r.getAabb(lo, hi);
        const btVector3 ahead = r.getLinearVelocity() * WakeOnApproach::kLookAheadSeconds;
        lo.setMin(lo + ahead);
        hi.setMax(hi + ahead);
        m_movers.push_back(btDbvtVolume::FromMM(lo, hi));
    }
    if (m_movers.empty() || !m_restingTree.m_root) {
        return;
    }
    struct Collect final : btDbvt::ICollide {
        std::vector<RestingEntry*> found;
        void Process(const btDbvtNode* leaf) override {
            found.push_back(static_cast<RestingEntry*>(leaf->data));
        }
    } collect;
    for (const btDbvtVolume& mover : m_movers) {
        m_restingTree.collideTV(m_restingTree.m_root, mover, collect);
    }
    if (collect.found.empty()) {
        return;
    }
    std::sort(collect.found.begin(), collect.found.end(),
              [](const RestingEntry* a, const RestingEntry* b) { return a->order < b->order; });
    collect.found.erase(std::unique(collect.found.begin(), collect.found.end()), collect.found.end());
    std::vector<WakeOnApproach*> owners;
    for (const RestingEntry* e : collect.found) {
        owners.push_back(e->owner);
    }
    // Waking switches components on, which may add bodies and colliders: after the walk.
    for (WakeOnApproach* owner : owners) {
        if (m_resting.count(owner) != 0) {
            owner->Wake();
        }
    }
}

void Simulation::RestSettled() {
    if (m_awakeScenery.empty()) {
        return;
    }
    std::vector<WakeOnApproach*> settled;
    for (const RestingEntry* e : m_awakeScenery) {
        const RigidBody* component = e->owner->Owner().GetComponent<RigidBody>();
        const BodyState* b = component ? Access::State(*component) : nullptr;
        if (!b || b->body->isActive()) {
            continue;
        }
        btVector3 lo;
        btVector3 hi;
        b->body->getAabb(lo, hi);
        const btDbvtVolume own = btDbvtVolume::FromMM(lo, hi);
        const bool near = std::any_of(m_movers.begin(), m_movers.end(),
                                      [&](const btDbvtVolume& mover) { return Intersect(own, mover); });
        if (!near) {
            settled.push_back(e->owner);
        }
    }
    for (WakeOnApproach* owner : settled) {
        if (m_resting.count(owner) != 0) {
            owner->Rest();
        }
    }
}

void Simulation::Step(World& world, float seconds) {
    WakeApproached();
    Sync();
    for (BodyState* b : m_forced) {
        if (IsDynamic(*b)) {
            b->body->activate(true);
        }
    }
    for (auto& owned : m_bodies) {
        BodyState& b = *owned;
        b.wasAwake = IsDynamic(b) && b.body->isActive();
        b.preLinear = b.body->getLinearVelocity();
        b.preAngular = b.body->getAngularVelocity();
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
    RestSettled();
}

} // namespace engine::physics_internal
