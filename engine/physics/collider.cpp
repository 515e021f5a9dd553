/*
 * Enters colliders into the world's physics simulation, takes them out again and describes their
 * shapes. OnEnable registers with the PhysicsWorld, OnDisable leaves through m_state, and the
 * destructor asserts that no state remains, so disabling has to come before freeing.
 */
#include "engine/physics/collider.h"

#include "engine/physics/internal/simulation.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"

namespace engine {

Collider::~Collider() {
    ENGINE_ASSERT(!m_state,
                  "a Collider freed while simulated: the world disables components before freeing them");
}

void Collider::OnEnable() {
    if (PhysicsWorld* physics = GetWorld().Find<PhysicsWorld>()) {
        physics->Internal().AddCollider(*this);
    } else {
        Logger().Warning("physics: \"{}\" has a {} but the world has no PhysicsWorld; it touches nothing",
                         Owner().Path(), TypeName());
    }
}

void Collider::OnDisable() {
    // Null when the world had no PhysicsWorld on enabling; there is nothing to remove then.
    if (m_state) {
        m_state->simulation->RemoveCollider(*m_state);
    }
}

RigidBody* Collider::AttachedRigidBody() const {
    // Starts at the collider's own object, and the nearest active body wins; a disabled one is
    // passed over and the climb goes on.
    for (const SceneObject* o = &Owner(); o; o = o->Parent()) {
        if (RigidBody* body = o->GetComponent<RigidBody>(); body && body->IsActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

ColliderGeometry BoxCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.size = size;
    return g;
}

ColliderGeometry SphereCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.radius = radius;
    return g;
}

ColliderGeometry CapsuleCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.radius = radius;
    g.height = height;
    // Relies on CapsuleAxis listing X, Y, Z in the order of the geometry's 0, 1, 2.
    g.axis = static_cast<int>(direction);
    return g;
}

} // namespace engine
