#pragma once
// The definition of the level being played, as the input components find it: the level flow's
// entry of GameManager::instance->levels.

class LevelProperties;
namespace engine {
class Component;
} // namespace engine

namespace controls_internal {

// nullptr, with an error naming `asker`, when there is no GameManager or its level list has no such
// live entry (a mistake in the scene: the level is activated from that list before its objects run).
LevelProperties* FindCurrentLevel(const engine::Component& asker);

} // namespace controls_internal
