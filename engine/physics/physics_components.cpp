/*
 * Hands the registry five component types: the body, three collider shapes and WakeOnApproach.
 * Another physics component would need its own Add here.
 */
#include "engine/physics/physics_components.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wake_on_approach.h"
#include "engine/scene/type_info.h"

namespace engine {

void RegisterPhysicsComponents(TypeRegistry& registry) {
    registry.Add<RigidBody>();
    registry.Add<BoxCollider>();
    registry.Add<SphereCollider>();
    registry.Add<CapsuleCollider>();
    registry.Add<WakeOnApproach>();
}

} // namespace engine
