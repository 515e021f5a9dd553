#pragma once
// Adds the scene-wiring component types (OpenSceneOnStart, ObjectSwitch) to a registry, so that
// scene files can name them.

namespace engine {

class TypeRegistry;

void RegisterContentComponents(TypeRegistry& registry);

} // namespace engine
