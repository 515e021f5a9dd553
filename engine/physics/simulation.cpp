// The Bullet side of the physics world: its set-up, and the questions every part of it asks
// (frames, which collider a Bullet object stands for, which pairs may touch).

#include "engine/physics/internal/simulation.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

namespace engine::physics_internal {

namespace {

class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        return Simulation::ShouldPair(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                      static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    }
};

BodyState* BodyOf(const Entry* e) {
    if (e->kind == Entry::Kind::Body) {
        return const_cast<BodyState*>(static_cast<const BodyState*>(e));
    }
    return static_cast<const ColliderState*>(e)->body;
}

// Bullet multiplies the two bouncinesses, so a wall that bounces would bounce nothing that does not
// bounce itself; the larger of the two is what a designer means by a bouncy wall.
btScalar CombinedBounciness(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

} // namespace

BodyState* Access::State(const RigidBody& body) {
    return body.m_state;
}
ColliderState* Access::State(const Collider& collider) {
    return collider.m_state;
}
void Access::SetState(RigidBody& body, BodyState* state) {
    body.m_state = state;
}
void Access::SetState(Collider& collider, ColliderState* state) {
    collider.m_state = state;
}
void Access::KeepVelocity(RigidBody& body, Vec3 velocity, Vec3 angularVelocity) {
    body.m_velocity = velocity;
    body.m_angularVelocity = angularVelocity;
}

Simulation::Simulation(const PhysicsSettings& settings) : m_settings(settings) {
    m_settings.substeps = std::max(1, settings.substeps);
    m_configuration = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_configuration.get());
    m_filter = std::make_unique<PairFilter>();
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_broadphase->getOverlappingPairCache()->setOverlapFilterCallback(m_filter.get());
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_world = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                        m_solver.get(), m_configuration.get());
    m_world->setGravity(ToBt(m_settings.gravity));
    // Bullet's combining rules are one for the whole program; every world of ours uses this one.
    gCalculateCombinedRestitutionCallback = &CombinedBounciness;
    // Static colliders get their bounds updated when they move (PoseChanged); Bullet need not
    // recompute every one of them each step.
    m_world->setForceUpdateAllAabbs(false);
    m_emptyShape = std::make_unique<btEmptyShape>();
}

Simulation::~Simulation() {
    // Normally every component has left before (the world destroys its objects first); a physics
    // world replaced while bodies live lets go of them, and they stop being simulated.
    for (auto& b : m_bodies) {
        DestroyVehicle(*b);
        m_world->removeRigidBody(b->body.get());
        Access::SetState(*b->component, nullptr);
    }
    for (auto& c : m_colliders) {
        RemoveObject(*c);
        Access::SetState(*c->collider, nullptr);
    }
    for (auto& entry : m_links) {
        entry.second->object->GetTransform().SetPoseListener(nullptr, nullptr);
    }
    m_links.clear();
    m_bodies.clear();
    m_colliders.clear();
}

void Simulation::SetGravity(Vec3 gravity) {
    m_settings.gravity = gravity;
    m_world->setGravity(ToBt(gravity));
    // Bullet updates only awake bodies; a sleeping one would wake to the old gravity.
    for (auto& b : m_bodies) {
        if (b->component->UseGravity() && IsDynamic(*b)) {
            b->body->setGravity(ToBt(gravity));
            b->body->activate(true);
        }
    }
}

btTransform Simulation::BodyFrame(const RigidBody& component) {
    const Transform& t = component.GetTransform();
    const Quat rotation = glm::normalize(t.Rotation());
    const Vec3 origin = t.Position() + rotation * component.CenterOfMass();
    return btTransform(ToBt(rotation), ToBt(origin));
}

btTransform Simulation::ColliderFrame(const Collider& component) {
    const Transform& t = component.GetTransform();
    const Quat rotation = glm::normalize(t.Rotation());
    const Vec3 origin = t.Position() + rotation * (t.LossyScale() * component.center);
    return btTransform(ToBt(rotation), ToBt(origin));
}

ColliderState* Simulation::Resolve(const btCollisionObject* object, int childIndex) {
    auto* e = static_cast<Entry*>(object->getUserPointer());
    if (!e) {
        return nullptr;
    }
    if (e->kind == Entry::Kind::Collider) {
        return static_cast<ColliderState*>(e);
    }
    auto* b = static_cast<BodyState*>(e);
    if (b->compound) {
        if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) {
            return b->solids[static_cast<std::size_t>(childIndex)];
        }
        return nullptr;
    }
    return b->solids.size() == 1 ? b->solids.front() : nullptr;
}

bool Simulation::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) {
    const auto* ea = static_cast<const Entry*>(a->getUserPointer());
    const auto* eb = static_cast<const Entry*>(b->getUserPointer());
    if (!ea || !eb) {
        return true; // not one of ours
    }
    const BodyState* ba = BodyOf(ea);
    const BodyState* bb = BodyOf(eb);
    if (ba == bb) {
        return false; // parts of one body, or two static colliders: nothing to simulate or report
    }
    const bool triggerA = ea->kind == Entry::Kind::Collider && static_cast<const ColliderState*>(ea)->trigger;
    const bool triggerB = eb->kind == Entry::Kind::Collider && static_cast<const ColliderState*>(eb)->trigger;
    if (triggerA || triggerB) {
        return true; // at least one side has a body (ba != bb)
    }
    return (ba && IsDynamic(*ba)) || (bb && IsDynamic(*bb));
}

} // namespace engine::physics_internal
