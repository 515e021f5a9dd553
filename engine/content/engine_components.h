#pragma once
// The engine's own component types, registered so that scene files and templates can name them.
// Each engine concern adds its components to RegisterEngineComponents.

namespace engine {

class TypeRegistry;

void RegisterEngineComponents(TypeRegistry& registry);

} // namespace engine
