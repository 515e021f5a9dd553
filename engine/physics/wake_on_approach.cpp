/*
 * Swaps an object between two states: at rest, its colliders and body are off and the simulation
 * watches one world box in their place; awake, they are on and the simulation watches the object
 * itself. Enabling goes straight to rest, and from then on Wake and Rest alternate. The box is
 * measured afresh on each Rest, so it follows the object to wherever it was knocked.
 */
#include "engine/physics/wake_on_approach.h"

#include "engine/physics/collider.h"
#include "engine/physics/internal/simulation.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <cmath>

namespace engine {

namespace {

// The world bounds of a collider's shape, from its geometry and its object's pose and scale.
void GrowByCollider(const Collider& collider, Vec3& lo, Vec3& hi) {
    const Transform& t = collider.GetTransform();
    const Vec3 scale = glm::abs(t.LossyScale());
    const ColliderGeometry g = collider.Geometry();
    Vec3 half(0.0f);
    switch (g.kind) {
    case ColliderGeometry::Kind::Box:
        half = glm::abs(g.size) * scale * 0.5f;
        break;
    case ColliderGeometry::Kind::Sphere:
        half = Vec3(std::fabs(g.radius) * std::max({scale.x, scale.y, scale.z}));
        break;
    case ColliderGeometry::Kind::Capsule:
        // A cube holds the capsule whichever axis it lies along: height 2 and radius 0.3 at scale
        // 1 give half edges of 1.
        half = Vec3(std::max(std::fabs(g.height) * 0.5f, std::fabs(g.radius)) *
                    std::max({scale.x, scale.y, scale.z}));
        break;
    }
    const Quat rotation = glm::normalize(t.Rotation());
    // The signed scale is used here, unlike for the half edges, so a mirrored object's offset
    // changes side: centre x 1 at scale -2 lies at -2.
    const Vec3 centre = t.Position() + rotation * (t.LossyScale() * collider.center);
    // The box's extent along each world axis: its rotated half edges, summed.
    const glm::mat3 m = glm::mat3_cast(rotation);
    Vec3 extent(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // Half edges (1, 2, 1) turned 90 degrees about Z give an extent of (2, 1, 1).
        extent += glm::abs(m[axis]) * half[axis];
    }
    lo = glm::min(lo, centre - extent);
    hi = glm::max(hi, centre + extent);
}

} // namespace

void WakeOnApproach::OnEnable() {
    if (!GetWorld().Find<PhysicsWorld>()) {
        return;
    }
    Rest();
}

void WakeOnApproach::OnDisable() {
    if (m_watched) {
        if (PhysicsWorld* physics = GetWorld().Find<PhysicsWorld>()) {
            physics->Internal().ForgetResting(*this);
        }
        m_watched = false;
    }
}

void WakeOnApproach::Wake() {
    PhysicsWorld* physics = GetWorld().Find<PhysicsWorld>();
    if (m_awake || !physics) {
        return;
    }
    m_awake = true;
    for (Collider* collider : Owner().GetComponents<Collider>()) {
        collider->SetEnabled(true);
    }
    if (RigidBody* body = Owner().GetComponent<RigidBody>()) {
        body->SetEnabled(true);
    }
    physics->Internal().WatchAwake(*this);
    m_watched = true;
}

void WakeOnApproach::Rest() {
    PhysicsWorld* physics = GetWorld().Find<PhysicsWorld>();
    if (!physics) {
        return;
    }
    // Starts inside out, so the first solid collider sets both corners.
    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(std::numeric_limits<float>::lowest());
    bool any = false;
    for (Collider* collider : Owner().GetComponents<Collider>()) {
        if (!collider->isTrigger) {
            GrowByCollider(*collider, lo, hi);
            any = true;
        }
        collider->SetEnabled(false);
    }
    if (RigidBody* body = Owner().GetComponent<RigidBody>()) {
        body->SetEnabled(false);
    }
    m_awake = false;
    if (!any) {
        return; // nothing to hit: it stays as it is
    }
    // A negative reach counts as 0 and cannot shrink the box.
    const Vec3 grow(std::max(reach, 0.0f));
    physics->Internal().WatchResting(*this, lo - grow, hi + grow);
    m_watched = true;
}

} // namespace engine
