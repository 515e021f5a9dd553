#pragma once

namespace engine {

class TypeRegistry;

// ModelRenderer and WalkCycle.
void RegisterModelComponents(TypeRegistry& registry);

} // namespace engine
