#pragma once
// Every component type the game's scene files may name: the engine's and each game folder's. The
// program and the tests that load shipped content register through here, so that a new folder is
// added in one place.

namespace engine {
class TypeRegistry;
}

namespace busgame {

void RegisterAllComponents(engine::TypeRegistry& types);

} // namespace busgame
