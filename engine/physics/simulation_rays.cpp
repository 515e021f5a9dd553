// Ray casts, and the wheels' ground rays, with exact tests of our own.
//
// Bullet's own ray query (btCollisionWorld::rayTest) converges on a hit iteratively and drifted by 0.1
// to 0.3 m on the 2 km ground box of a level: a coach's wheels found the ground too low, so it floated,
// then sank through. The tests below solve the ray against each box, sphere and capsule in closed form
// at any size, and walk Bullet's broadphase only to find the candidates.

#include "engine/physics/collider.h"
#include "engine/physics/internal/simulation.h"
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_internal {

namespace {

constexpr float kMaxRayMetres = 1.0e5f; // an "infinite" ray, long enough for any level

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

} // namespace engine::physics_internal
