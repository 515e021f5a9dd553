#pragma once
// Every component type of the engine, registered so that scene files and templates can name them.
// Each engine module registers its own; this is the one place that knows them all, so that it sits
// above every module and no module has to know another's components.

namespace engine {

class TypeRegistry;

void RegisterEngineComponents(TypeRegistry& registry);

} // namespace engine
