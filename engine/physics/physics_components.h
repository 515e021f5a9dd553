#pragma once
// Registers the component types of physics, the vehicle package and media (cameras, audio,
// animation, particles) so that scene files and templates can name them. The engine's central
// registration calls it; Shape is registered there.

namespace engine {

class TypeRegistry;

void RegisterPhysicsComponents(TypeRegistry& registry);

} // namespace engine
