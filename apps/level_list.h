#pragma once
// The number of levels of the current game, read from the data as the game reads it: the length
// of the gameplay scene's level list (GameManager.levels). The tools that check progress against
// the levels (the save's import) ask here, so that the count lives in the level list alone.

#include <optional>
#include <string>

namespace busgame {

// The levels of the gameplay scene in `dataDir`; nothing, with the reason in `error`, when its
// scene cannot be read or holds no level list.
std::optional<int> GameplayLevelCount(const std::string& dataDir, std::string& error);

} // namespace busgame
