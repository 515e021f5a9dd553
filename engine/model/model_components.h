#pragma once

namespace engine {

class TypeRegistry;

// ModelRenderer, WalkCycle and RollingWheels.
void RegisterModelComponents(TypeRegistry& registry);

} // namespace engine
