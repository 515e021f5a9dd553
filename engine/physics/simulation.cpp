// The Bullet side of the physics world.
//
// Sections: conversions and shapes; pair filter and ray callback; set-up; bodies; colliders;
// poses and links; the step; contacts and events; ray casts; vehicles.

#include "engine/physics/internal/simulation.h"

#include "engine/base/assert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

namespace engine::physics_internal {

// ---- conversions and shapes ----------------------------------------------------------------------

namespace {

constexpr float kMinExtent = 0.001f;    // metres: the smallest shape Bullet is given
constexpr float kMaxRayMetres = 1.0e5f; // an "infinite" ray, long enough for any level
constexpr btScalar kPoseTolerance = 1e-5f;

// Drag per second as the usual engines give it, as Bullet's damping: the share of velocity lost
// per second.
btScalar DampingOf(float drag) {
    if (!(drag > 0.0f)) {
        return 0;
    }
    return std::clamp<btScalar>(1 - std::exp(-drag), 0, 1);
}

bool NearlyEqual(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) {
        return false;
    }
    return std::fabs(a.getRotation().dot(b.getRotation())) > 1 - kPoseTolerance;
}

bool IsIdentity(const btTransform& t) {
    return NearlyEqual(t, btTransform::getIdentity());
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider) {
    const Vec3 scale = glm::abs(collider.GetTransform().LossyScale());
    const ColliderGeometry g = collider.Geometry();
    switch (g.kind) {
    case ColliderGeometry::Kind::Box: {
        const Vec3 half = glm::max(glm::abs(g.size) * scale * 0.5f, Vec3(kMinExtent));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // Bullet keeps a margin inside boxes (0.04 m); a thin box needs a thinner one.
        const float thinnest = std::min({half.x, half.y, half.z});
        if (thinnest < 0.2f) {
            box->setMargin(thinnest * 0.2f);
        }
        return box;
    }
    case ColliderGeometry::Kind::Sphere: {
        const float radius =
            std::max(std::fabs(g.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
        return std::make_unique<btSphereShape>(radius);
    }
    case ColliderGeometry::Kind::Capsule: {
        const int axis = std::clamp(g.axis, 0, 2);
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float radius = std::max(std::fabs(g.radius) * across, kMinExtent);
        // Bullet's capsule height is the distance between the centres of its two end spheres.
        const float between = std::max(std::fabs(g.height) * scale[axis] - 2.0f * radius, 0.0f);
        switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, between);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, between);
        default:
            return std::make_unique<btCapsuleShape>(radius, between);
        }
    }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

BodyState* BodyOf(const Entry* e) {
    if (e->kind == Entry::Kind::Body) {
        return const_cast<BodyState*>(static_cast<const BodyState*>(e));
    }
    return static_cast<const ColliderState*>(e)->body;
}

bool IsDynamic(const BodyState& b) {
    return b.dynamic;
}

// ---- pair filter and ray callback ---------------------------------------------------------------------

class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        return Simulation::ShouldPair(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                      static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    }
};

// Exact ray tests in a shape's own space: the ray is p + t d, t in [0, 1]. Each returns the entry
// parameter and the outward normal there; a ray starting inside misses.
bool RayBox(const btVector3& half, const btVector3& p, const btVector3& d, btScalar& t, btVector3& normal) {
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar leave = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < SIMD_EPSILON) {
            if (p[i] < -half[i] || p[i] > half[i]) {
                return false;
            }
            continue;
        }
        const btScalar nearFace = d[i] > 0 ? -half[i] : half[i];
        const btScalar t0 = (nearFace - p[i]) / d[i];
        const btScalar t1 = (-nearFace - p[i]) / d[i];
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = d[i] > 0 ? -1 : 1;
        }
        leave = std::min(leave, t1);
    }
    if (axis < 0 || enter > leave || enter < 0 || enter > 1) {
        return false;
    }
    t = enter;
    normal.setZero();
    normal[axis] = side;
    return true;
}

bool RaySphere(const btVector3& centre, btScalar radius, const btVector3& p, const btVector3& d, btScalar& t,
               btVector3& normal) {
    const btVector3 m = p - centre;
    const btScalar c = m.length2() - radius * radius;
    if (c < 0) {
        return false; // starts inside
    }
    const btScalar a = d.length2();
    const btScalar b = m.dot(d);
    const btScalar disc = b * b - a * c;
    if (a < SIMD_EPSILON || disc < 0) {
        return false;
    }
    const btScalar hit = (-b - std::sqrt(disc)) / a;
    if (hit < 0 || hit > 1) {
        return false;
    }
    t = hit;
    normal = (m + d * hit) / radius;
    return true;
}

bool RayCapsule(int axis, btScalar halfHeight, btScalar radius, const btVector3& p, const btVector3& d,
                btScalar& t, btVector3& normal) {
    // Inside when nearer than the radius to the segment between the end spheres' centres.
    btVector3 onAxis(0, 0, 0);
    onAxis[axis] = std::clamp(p[axis], -halfHeight, halfHeight);
    if ((p - onAxis).length2() < radius * radius) {
        return false;
    }
    bool found = false;
    btScalar best = 2;
    btVector3 bestNormal;
    // The side: the infinite cylinder, kept between the ends.
    btVector3 pc = p;
    btVector3 dc = d;
    pc[axis] = 0;
    dc[axis] = 0;
    const btScalar a = dc.length2();
    if (a > SIMD_EPSILON) {
        const btScalar b = pc.dot(dc);
        const btScalar c = pc.length2() - radius * radius;
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar hit = (-b - std::sqrt(disc)) / a;
            const btScalar along = p[axis] + d[axis] * hit;
            if (hit >= 0 && hit <= 1 && along >= -halfHeight && along <= halfHeight) {
                best = hit;
                bestNormal = (pc + dc * hit) / radius;
                found = true;
            }
        }
    }
    // The ends: whole spheres, since a sphere's hit inside the side's reach comes after the side's.
    for (btScalar end : {-halfHeight, halfHeight}) {
        btVector3 centre(0, 0, 0);
        centre[axis] = end;
        btScalar hit;
        btVector3 n;
        if (RaySphere(centre, radius, p, d, hit, n) && hit < best) {
            best = hit;
            bestNormal = n;
            found = true;
        }
    }
    if (found) {
        t = best;
        normal = bestNormal;
    }
    return found;
}

// One primitive shape at `pose`, the ray given in world space.
bool RayPrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                  const btVector3& to, btScalar& t, btVector3& normal) {
    const btTransform inverse = pose.inverse();
    const btVector3 p = inverse * from;
    const btVector3 d = inverse * to - p;
    bool hit = false;
    btVector3 local;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        hit = RayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), p, d, t, local);
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        hit = RaySphere(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), p, d, t,
                        local);
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        hit = RayCapsule(capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius(), p, d, t, local);
        break;
    }
    default:
        return false; // the empty shape of a body without colliders
    }
    if (hit) {
        normal = (pose.getBasis() * local).normalized();
    }
    return hit;
}

// Visits the objects whose bounds the ray crosses, keeping the nearest accepted hit.
class RayVisitor final : public btBroadphaseRayCallback {
public:
    RayVisitor(const btVector3& from, const btVector3& to, Simulation::RayAccept accept, void* context,
               Simulation::RayResult& out)
        : m_from(from), m_to(to), m_accept(accept), m_context(context), m_out(out) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape& shape = *object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                Consider(*object, i, *compound.getChildShape(i), pose * compound.getChildTransform(i));
            }
        } else {
            Consider(*object, -1, shape, pose);
        }
        return true;
    }

private:
    void Consider(const btCollisionObject& object, int part, const btCollisionShape& shape,
                  const btTransform& pose) {
        btScalar t;
        btVector3 normal;
        if (RayPrimitive(shape, pose, m_from, m_to, t, normal) && t < m_out.fraction &&
            m_accept(m_context, object, part)) {
            m_out.object = &object;
            m_out.part = part;
            m_out.fraction = t;
            m_out.normal = normal;
        }
    }

    btVector3 m_from;
    btVector3 m_to;
    Simulation::RayAccept m_accept;
    void* m_context;
    Simulation::RayResult& m_out;
};

} // namespace

// ---- component access -------------------------------------------------------------------------------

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

// ---- set-up ---------------------------------------------------------------------------------------------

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

// ---- bodies
// ------------------------------------------------------------------------------------------------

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

// ---- colliders
// ----------------------------------------------------------------------------------------------

void Simulation::AddCollider(Collider& component) {
    ENGINE_ASSERT(!Access::State(component), "Collider enabled twice");
    auto owned = std::make_unique<ColliderState>();
    ColliderState& s = *owned;
    s.kind = Entry::Kind::Collider;
    s.simulation = this;
    s.collider = &component;
    ENGINE_ASSERT(m_nextSeq < (1u << 31),
                  "more than two thousand million colliders made in one physics world");
    s.seq = m_nextSeq++;
    s.pending = true;
    Access::SetState(component, &s);
    LinkOf(component.Owner()).colliders.push_back(&s);
    m_pending.push_back(&s);
    m_colliders.push_back(std::move(owned));
}

void Simulation::RemoveCollider(ColliderState& s) {
    std::erase_if(m_touching, [&](Pair p) { return PairLo(p) == s.seq || PairHi(p) == s.seq; });
    if (s.pending) {
        std::erase(m_pending, &s);
    }
    RemoveObject(s);
    if (BodyState* b = s.body) {
        s.body = nullptr;
        if (s.trigger) {
            std::erase(b->triggers, &s);
        } else {
            std::erase(b->solids, &s);
            Rebuild(*b); // at once: the body's shape refers to this collider's
        }
    }
    if (auto it = m_links.find(&s.collider->Owner()); it != m_links.end()) {
        std::erase(it->second->colliders, &s);
        DropLinkIfEmpty(*it->second);
    }
    Access::SetState(*s.collider, nullptr);
    std::erase_if(m_colliders, [&](const std::unique_ptr<ColliderState>& p) { return p.get() == &s; });
}

BodyState* Simulation::FindBody(const Collider& component) const {
    for (const SceneObject* o = &component.Owner(); o; o = o->Parent()) {
        if (const RigidBody* rb = o->GetComponent<RigidBody>()) {
            if (BodyState* b = Access::State(*rb)) {
                return b;
            }
        }
    }
    return nullptr;
}

void Simulation::CaptureColliders(BodyState& body) {
    SceneObject* root = &body.component->Owner();
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o != root) {
            if (const RigidBody* rb = o->GetComponent<RigidBody>(); rb && Access::State(*rb)) {
                continue; // that body keeps its own colliders
            }
        }
        if (auto it = m_links.find(o); it != m_links.end()) {
            for (ColliderState* s : it->second->colliders) {
                if (s->body != &body) {
                    Detach(*s);
                }
            }
        }
        for (Transform* child : o->GetTransform().Children()) {
            stack.push_back(&child->Owner());
        }
    }
}

void Simulation::Detach(ColliderState& s) {
    RemoveObject(s);
    if (BodyState* b = s.body) {
        s.body = nullptr;
        if (s.trigger) {
            std::erase(b->triggers, &s);
        } else {
            std::erase(b->solids, &s);
            Rebuild(*b); // at once: the old body's shape must not keep this collider's
        }
    }
    s.childIndex = -1;
    if (!s.pending) {
        s.pending = true;
        m_pending.push_back(&s);
    }
}

void Simulation::Attach(ColliderState& s, BodyState& b) {
    s.body = &b;
    if (s.trigger) {
        b.triggers.push_back(&s);
        MakeObject(s); // placed by the body's rebuild
    } else {
        b.solids.push_back(&s);
    }
    b.shapeDirty = true;
    m_anyDirty = true;
}

void Simulation::MakeObject(ColliderState& s) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(s.shape.get());
    object->setUserPointer(&s);
    object->setUserIndex(static_cast<int>(s.seq));
    object->setUserIndex2(s.trigger ? 1 : 0);
    int flags = s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (s.body) {
        // A trigger of a body: moved with it, like a kinematic part.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setWorldTransform(s.body->body->getWorldTransform() * s.local);
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object->setWorldTransform(ColliderFrame(*s.collider));
        // As Bullet does for its static bodies: sleeping bodies resting on it are left alone.
        object->forceActivationState(ISLAND_SLEEPING);
    }
    object->setCollisionFlags(flags);
    m_world->addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    s.object = std::move(object);
}

void Simulation::RemoveObject(ColliderState& s) {
    if (s.object) {
        m_world->removeCollisionObject(s.object.get());
        s.object.reset();
    }
}

// ---- poses and links
// ---------------------------------------------------------------------------------------

Simulation::Link& Simulation::LinkOf(SceneObject& object) {
    auto& slot = m_links[&object];
    if (!slot) {
        slot = std::make_unique<Link>();
        slot->simulation = this;
        slot->object = &object;
        object.GetTransform().SetPoseListener(&Simulation::OnPoseChanged, slot.get());
    }
    return *slot;
}

void Simulation::DropLinkIfEmpty(Link& link) {
    if (link.body || !link.colliders.empty()) {
        return;
    }
    link.object->GetTransform().SetPoseListener(nullptr, nullptr);
    m_links.erase(link.object);
}

void Simulation::OnPoseChanged(void* context, Transform&) {
    auto* link = static_cast<Link*>(context);
    link->simulation->PoseChanged(*link);
}

void Simulation::PoseChanged(Link& link) {
    if (m_writingBack) {
        return; // the step writing a body's pose back to its transform
    }
    if (link.body) {
        Teleport(*link.body);
    }
    for (ColliderState* s : link.colliders) {
        if (s->pending) {
            continue;
        }
        if (s->body) {
            if (s->body == link.body) {
                continue; // on the body's own object: it moves with the body
            }
            // Below a body: re-parented elsewhere, or moved against the body.
            if (FindBody(*s->collider) != s->body) {
                Detach(*s);
                continue;
            }
            const btTransform local = BodyFrame(*s->body->component).inverse() * ColliderFrame(*s->collider);
            if (!NearlyEqual(local, s->local)) {
                s->body->shapeDirty = true;
                m_anyDirty = true;
            }
        } else if (s->object) {
            if (FindBody(*s->collider)) {
                Detach(*s); // now below a body: it joins it at the next sync
                continue;
            }
            s->object->setWorldTransform(ColliderFrame(*s->collider));
            UpdateAabb(*s->object);
        }
    }
}

void Simulation::FollowBody(BodyState& b) {
    for (ColliderState* s : b.triggers) {
        if (s->object) {
            s->object->setWorldTransform(b.body->getWorldTransform() * s->local);
            UpdateAabb(*s->object);
        }
    }
}

void Simulation::UpdateAabb(btCollisionObject& object) {
    if (object.getBroadphaseHandle()) {
        m_world->updateSingleAabb(&object);
    }
}

// ---- the step
// ----------------------------------------------------------------------------------------------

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

// ---- contacts and events --------------------------------------------------------------------------------

Simulation::Pair Simulation::MakePair(std::uint32_t a, std::uint32_t b, bool trigger) {
    if (a > b) {
        std::swap(a, b);
    }
    return (static_cast<std::uint64_t>(a) << 33) | (static_cast<std::uint64_t>(b) << 1) | (trigger ? 1u : 0u);
}

ColliderState* Simulation::BySeq(std::uint32_t seq) const {
    auto it = std::lower_bound(
        m_colliders.begin(), m_colliders.end(), seq,
        [](const std::unique_ptr<ColliderState>& c, std::uint32_t key) { return c->seq < key; });
    return it != m_colliders.end() && (*it)->seq == seq ? it->get() : nullptr;
}

void Simulation::GatherPairs(std::vector<Pair>& out) const {
    out.clear();
    const int manifolds = m_dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) {
            continue;
        }
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // The common case reads only the two objects: each stands for one collider.
        const int seq0 = o0->getUserIndex();
        const int seq1 = o1->getUserIndex();
        if (seq0 >= 0 && seq1 >= 0) {
            if (seq0 != seq1) {
                out.push_back(MakePair(static_cast<std::uint32_t>(seq0), static_cast<std::uint32_t>(seq1),
                                       (o0->getUserIndex2() | o1->getUserIndex2()) != 0));
            }
            continue;
        }
        // A compound body: each contact point names the part it touches.
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            const ColliderState* a = Resolve(o0, p.m_index0);
            const ColliderState* b = Resolve(o1, p.m_index1);
            if (a && b && a != b) {
                out.push_back(MakePair(a->seq, b->seq, a->trigger || b->trigger));
            }
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void Simulation::DeliverEvents(World& world) {
    enum class Kind { TriggerExit, TriggerEnter, Contact };
    struct Event {
        Kind kind;
        Ref<Collider> a, b;
        Ref<SceneObject> receiversA[2]; // the collider's object, and its body's object when another
        Ref<SceneObject> receiversB[2];
    };
    auto receivers = [](const ColliderState& s, Ref<SceneObject>(&out)[2]) {
        SceneObject& own = s.collider->Owner();
        out[0] = Ref<SceneObject>(own);
        if (s.body && &s.body->component->Owner() != &own) {
            out[1] = Ref<SceneObject>(s.body->component->Owner());
        }
    };
    std::vector<Event> exits;
    std::vector<Event> entries;
    auto add = [&](std::vector<Event>& list, Kind kind, Pair p) {
        const ColliderState* a = BySeq(PairLo(p));
        const ColliderState* b = BySeq(PairHi(p));
        if (!a || !b) {
            return;
        }
        Event e{kind, Ref<Collider>(*a->collider), Ref<Collider>(*b->collider), {}, {}};
        receivers(*a, e.receiversA);
        receivers(*b, e.receiversB);
        list.push_back(std::move(e));
    };

    const std::vector<Pair>& current = m_scan;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < m_touching.size() || j < current.size()) {
        if (j == current.size() || (i < m_touching.size() && m_touching[i] < current[j])) {
            if (PairIsTrigger(m_touching[i])) {
                add(exits, Kind::TriggerExit, m_touching[i]);
            }
            ++i;
        } else if (i == m_touching.size() || current[j] < m_touching[i]) {
            add(entries, PairIsTrigger(current[j]) ? Kind::TriggerEnter : Kind::Contact, current[j]);
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    m_touching.swap(m_scan);
    if (exits.empty() && entries.empty()) {
        return;
    }

    // Hooks may destroy or disable anything, this physics world's colliders included: events
    // hold references, and each delivery checks that both colliders still live.
    auto send = [&world](Kind kind, const Ref<SceneObject>(&to)[2], const Ref<Collider>& other) {
        for (const Ref<SceneObject>& receiver : to) {
            SceneObject* object = receiver.Get();
            Collider* with = other.Get();
            if (!object || !with) {
                continue;
            }
            switch (kind) {
            case Kind::TriggerExit:
                world.SendTriggerExit(*object, *with);
                break;
            case Kind::TriggerEnter:
                world.SendTriggerEnter(*object, *with);
                break;
            case Kind::Contact:
                world.SendCollisionEnter(*object, *with);
                break;
            }
        }
    };
    for (const std::vector<Event>* list : {&exits, &entries}) {
        for (const Event& e : *list) {
            if (!e.a || !e.b) {
                continue;
            }
            send(e.kind, e.receiversA, e.b);
            if (e.a) {
                send(e.kind, e.receiversB, e.a);
            }
        }
    }
}

// ---- ray casts
// -----------------------------------------------------------------------------------------------

bool Simulation::CastRay(const btVector3& from, const btVector3& to, RayAccept accept, void* context,
                         RayResult& out) const {
    out = RayResult{};
    out.fraction = 2; // beyond the end: nothing yet
    if ((to - from).length2() < SIMD_EPSILON) {
        return false;
    }
    RayVisitor visitor(from, to, accept, context, out);
    m_world->getBroadphase()->rayTest(from, to, visitor);
    if (!out.object) {
        out.fraction = 1;
        return false;
    }
    return true;
}

std::optional<RaycastHit> Simulation::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                              std::uint32_t layerMask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    Sync();
    const Vec3 unit = direction / length;
    const float reach = std::min(maxDistance, kMaxRayMetres);
    struct Filter {
        std::uint32_t layerMask;
        bool hitTriggers;
    } filter{layerMask, triggers == QueryTriggers::Collide};
    auto accept = [](void* context, const btCollisionObject& object, int part) {
        const auto& f = *static_cast<const Filter*>(context);
        const ColliderState* s = Resolve(&object, part);
        return s && (!s->trigger || f.hitTriggers) &&
               ((f.layerMask >> s->collider->Owner().Layer()) & 1u) != 0;
    };
    RayResult result;
    if (!CastRay(ToBt(origin), ToBt(origin + unit * reach), accept, &filter, result)) {
        return std::nullopt;
    }
    const ColliderState* s = Resolve(result.object, result.part);
    RaycastHit hit;
    hit.distance = static_cast<float>(result.fraction) * reach;
    hit.point = origin + unit * hit.distance;
    hit.normal = FromBt(result.normal);
    hit.collider = s->collider;
    hit.rigidBody = s->body ? s->body->component : nullptr;
    return hit;
}

// ---- vehicles
// --------------------------------------------------------------------------------------------------

VehicleState& Simulation::CreateVehicle(BodyState& b, std::unique_ptr<btVehicleRaycaster> raycaster,
                                        std::unique_ptr<btRaycastVehicle> vehicle) {
    DestroyVehicle(b);
    b.vehicle = std::make_unique<VehicleState>();
    b.vehicle->raycaster = std::move(raycaster);
    b.vehicle->vehicle = std::move(vehicle);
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
