#pragma once
// Adds the physics component types (RigidBody and the colliders) to a registry, so that scene files
// can name them.

namespace engine {

class TypeRegistry;

void RegisterPhysicsComponents(TypeRegistry& registry);

} // namespace engine
