#pragma once

namespace engine {
class TypeRegistry;
}

// Registers every component of this subsystem with the registry, so that scene files and
// templates can name them.
void RegisterAmbientComponents(engine::TypeRegistry& registry);
