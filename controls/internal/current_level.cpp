/*
 * Finds the level being played in two steps: LevelFlow gives the index, and the shared
 * GameManager's list gives the entry. Each failure logs its own error and yields nullptr, so
 * callers must test the result.
 */
#include "controls/internal/current_level.h"

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "play/GameManager.h"
#include "play/LevelProperties.h"
#include "play/level_flow.h"

namespace controls_internal {

LevelProperties* FindCurrentLevel(const engine::Component& asker) {
    const GameManager* manager = GameManager::instance.Get();
    if (!manager) {
        asker.Logger().Error("{} on \"{}\": no GameManager to find the current level through",
                             asker.TypeName(), asker.Owner().Path());
        return nullptr;
    }
    const int index = LevelFlow::In(asker.GetWorld()).LevelIndex();
    // With three levels, 0 to 2 pass and 3 is refused; an empty list refuses every index.
    if (index < 0 || static_cast<std::size_t>(index) >= manager->levels.size()) {
        asker.Logger().Error("{} on \"{}\": level {} is outside the level list of {}", asker.TypeName(),
                             asker.Owner().Path(), index, manager->levels.size());
        return nullptr;
    }
    // Get also reads as nullptr for a level that has been destroyed, not only for an empty entry.
    LevelProperties* level = manager->levels[static_cast<std::size_t>(index)].Get();
    if (!level) {
        asker.Logger().Error("{} on \"{}\": levels[{}] names no level", asker.TypeName(),
                             asker.Owner().Path(), index);
    }
    return level;
}

} // namespace controls_internal
