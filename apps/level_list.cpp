/*
 * Counts the levels without booting a game: the gameplay scene file is read against a registry of
 * the game's components, and the length of its one matching list field is the answer.
 */
#include "apps/level_list.h"

#include "apps/all_components.h"
#include "engine/content/data_folder.h"
#include "engine/content/game_data.h"
#include "engine/content/scene_file.h"
#include "engine/scene/type_info.h"
#include "play/GameManager.h"
#include "progress/scenes.h"

namespace busgame {

std::optional<int> GameplayLevelCount(const std::string& dataDir, std::string& error) {
    engine::TypeRegistry types;
    RegisterAllComponents(types);
    const engine::DataFolder folder(dataDir);
    const std::string file = folder.SceneFile(scenes::kGameplay);
    const std::shared_ptr<const engine::SceneDescription> scene =
        engine::ReadSceneFile(file, engine::SceneFileKind::Scene, types, error);
    if (!scene) {
        return std::nullopt;
    }
    const std::vector<engine::ListFieldUse> lists =
        engine::FindListFields(*scene, GameManager::kTypeName, "levels");
    // Two matches are refused as well as none, since neither count could be preferred; front()
    // below relies on this check.
    if (lists.size() != 1) {
        error = file + ": expected one " + GameManager::kTypeName + " with its level list, found " +
                std::to_string(lists.size());
        return std::nullopt;
    }
    // An empty list gives 0, which is still a value, unlike the nullopt of a failure.
    return static_cast<int>(lists.front().length);
}

} // namespace busgame
