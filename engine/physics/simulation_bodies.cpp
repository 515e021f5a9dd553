// Rigid bodies in the simulation: made, removed, set up from their component, moved, and their
// compound shape laid out again when their colliders change; the vehicles that ride on them.

#include "engine/physics/collider.h"
#include "engine/physics/internal/simulation.h"
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_internal {

namespace {

// Drag per second as the usual engines give it, as Bullet's damping: the share of velocity lost
// per second.
btScalar DampingOf(float drag) {
    if (!(drag > 0.0f)) {
        return 0;
    }
    return std::clamp<btScalar>(1 - std::exp(-drag), 0, 1);
}

} // namespace

void Simulation::AddBody(RigidBody& component) {
    ENGINE_ASSERT(!Access::State(component), "RigidBody enabled twice");
    auto owned = std::make_unique<BodyState>();
    BodyState& b = *owned;
    b.kind = Entry::Kind::Body;
    b.simulation = this;
    b.component = &component;
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, m_emptyShape.get(), btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(-1); // no collider yet
    b.body->setUserIndex2(0);
    const btTransform frame = BodyFrame(component);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    // The velocity it had before it was enabled (set in code, or kept from an earlier enable).
    const Vec3 velocity = component.Velocity();
    const Vec3 angular = component.AngularVelocity();
    Access::SetState(component, &b);
    m_bodies.push_back(std::move(owned));
    ApplyBodySettings(b);
    if (IsDynamic(b)) {
        b.body->setLinearVelocity(ToBt(velocity) * b.body->getLinearFactor());
        b.body->setAngularVelocity(ToBt(glm::radians(angular)) * b.body->getAngularFactor());
    }
    LinkOf(component.Owner()).body = &b;
    CaptureColliders(b);
    b.shapeDirty = true;
    m_anyDirty = true;
}

void Simulation::RemoveBody(BodyState& b) {
    RigidBody& component = *b.component;
    Access::KeepVelocity(component, FromBt(b.body->getLinearVelocity()),
                         glm::degrees(FromBt(b.body->getAngularVelocity())));
    DestroyVehicle(b);
    if (b.forced) {
        std::erase(m_forced, &b);
    }
    if (b.body->isInWorld()) {
        m_world->removeRigidBody(b.body.get());
    }
    // Its colliders stay; the next Sync gives them to a body further up, or makes them static.
    for (ColliderState* s : b.solids) {
        s->body = nullptr;
        s->childIndex = -1;
        s->pending = true;
        m_pending.push_back(s);
    }
    for (ColliderState* s : b.triggers) {
        RemoveObject(*s);
        s->body = nullptr;
        s->pending = true;
        m_pending.push_back(s);
    }
    if (auto it = m_links.find(&component.Owner()); it != m_links.end()) {
        it->second->body = nullptr;
        DropLinkIfEmpty(*it->second);
    }
    Access::SetState(component, nullptr);
    std::erase_if(m_bodies, [&](const std::unique_ptr<BodyState>& p) { return p.get() == &b; });
}

void Simulation::ApplyBodySettings(BodyState& b) {
    btRigidBody& r = *b.body;
    const RigidBody& c = *b.component;
    // Bullet sorts bodies into static, kinematic and dynamic when they are added: take it out
    // while the kind may change.
    if (r.isInWorld()) {
        m_world->removeRigidBody(&r);
    }
    const int flags = r.getCollisionFlags() &
                      ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    b.dynamic = !c.IsKinematic();
    if (c.IsKinematic()) {
        r.setMassProps(0, btVector3(0, 0, 0)); // marks it static, which the flags below undo
        r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        r.forceActivationState(DISABLE_DEACTIVATION);
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        r.setCollisionFlags(flags);
        const btScalar mass = std::max(c.Mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (r.getCollisionShape() == m_emptyShape.get()) {
            inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f); // a ball of 1 m across
        } else {
            r.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        r.setMassProps(mass, inertia);
        r.updateInertiaTensor();
        r.forceActivationState(m_settings.allowSleep && !b.vehicle ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        r.activate(true);
    }
    if (c.UseGravity()) {
        r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(ToBt(m_settings.gravity));
    } else {
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
    }
    r.setDamping(DampingOf(c.Drag()), DampingOf(c.AngularDrag()));
    m_world->addRigidBody(&r);
    ApplyConstraints(b);
}

void Simulation::ApplyConstraints(BodyState& b) {
    btRigidBody& r = *b.body;
    const int f = b.component->Constraints();
    b.constraints = f;
    const btVector3 linear((f & Constraint::FreezePositionX) ? 0 : 1,
                           (f & Constraint::FreezePositionY) ? 0 : 1,
                           (f & Constraint::FreezePositionZ) ? 0 : 1);
    const btVector3 angular((f & Constraint::FreezeRotationX) ? 0 : 1,
                            (f & Constraint::FreezeRotationY) ? 0 : 1,
                            (f & Constraint::FreezeRotationZ) ? 0 : 1);
    r.setLinearFactor(linear);
    r.setAngularFactor(angular);
    // Bullet's factors scale forces and impulses but keep the velocity the body has: drop it.
    r.setLinearVelocity(r.getLinearVelocity() * linear);
    r.setAngularVelocity(r.getAngularVelocity() * angular);
    b.preStep = r.getWorldTransform();
    if (IsDynamic(b)) {
        r.activate(true);
    }
}

void Simulation::Teleport(BodyState& b) {
    btRigidBody& r = *b.body;
    const btTransform frame = BodyFrame(*b.component);
    r.setWorldTransform(frame);
    // Kinematic bodies too: a transform write is a jump, not a motion that pushes at speed.
    r.setInterpolationWorldTransform(frame);
    b.preStep = frame;
    if (IsDynamic(b)) {
        r.activate(true);
    }
    UpdateAabb(r);
    FollowBody(b);
}

void Simulation::Rebuild(BodyState& b) {
    btRigidBody& r = *b.body;
    auto bySeq = [](const ColliderState* x, const ColliderState* y) { return x->seq < y->seq; };
    std::sort(b.solids.begin(), b.solids.end(), bySeq);
    std::sort(b.triggers.begin(), b.triggers.end(), bySeq);
    const btTransform toBody = BodyFrame(*b.component).inverse();
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        b.solids[i]->childIndex = static_cast<int>(i);
        b.solids[i]->local = toBody * ColliderFrame(*b.solids[i]->collider);
    }
    for (ColliderState* s : b.triggers) {
        s->local = toBody * ColliderFrame(*s->collider);
    }
    FollowBody(b);

    btCollisionShape* shape = m_emptyShape.get();
    std::unique_ptr<btCompoundShape> compound;
    if (b.solids.size() == 1 && IsIdentity(b.solids.front()->local)) {
        shape = b.solids.front()->shape.get();
    } else if (!b.solids.empty()) {
        // A tree pays off only for many parts.
        compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, static_cast<int>(b.solids.size()));
        for (ColliderState* s : b.solids) {
            compound->addChildShape(s->local, s->shape.get());
        }
        shape = compound.get();
    }
    r.setCollisionShape(shape);
    if (!b.solids.empty()) {
        ApplyMaterial(r, *b.solids.front()->collider);
    }
    r.setUserIndex(!b.solids.empty() && shape == b.solids.front()->shape.get()
                       ? static_cast<int>(b.solids.front()->seq)
                       : -1);
    if (r.getBroadphaseHandle()) {
        // The pair cache keeps collision algorithms made for the old shape.
        m_world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(r.getBroadphaseHandle(),
                                                                                 m_world->getDispatcher());
    }
    b.compound = std::move(compound); // the old one goes now that nothing uses it
    if (IsDynamic(b)) {
        const btScalar mass = std::max(b.component->Mass(), 1e-4f);
        btVector3 inertia(mass * 0.1f, mass * 0.1f, mass * 0.1f);
        if (shape != m_emptyShape.get()) {
            shape->calculateLocalInertia(mass, inertia);
        }
        r.setMassProps(mass, inertia);
        r.updateInertiaTensor();
        r.activate(true);
    }
    UpdateAabb(r);
    b.shapeDirty = false;
}

VehicleState& Simulation::CreateVehicle(BodyState& b, std::unique_ptr<btVehicleRaycaster> raycaster,
                                        std::unique_ptr<btRaycastVehicle> vehicle) {
    DestroyVehicle(b);
    b.vehicle = std::make_unique<VehicleState>();
    b.vehicle->raycaster = std::move(raycaster);
    b.vehicle->vehicle = std::move(vehicle);
    b.vehicle->wheels = std::make_unique<WheelSet>(*b.vehicle);
    m_vehicles.push_back(&b);
    // A vehicle is never put to sleep: its wheels hold it on its springs.
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    return *b.vehicle;
}

void Simulation::DestroyVehicle(BodyState& b) {
    if (!b.vehicle) {
        return;
    }
    std::erase(m_vehicles, &b);
    b.vehicle.reset();
    if (IsDynamic(b)) {
        b.body->forceActivationState(m_settings.allowSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    }
}

} // namespace engine::physics_internal
