/*
 * Checks a whole data folder before a world plays from it: the build list, then the scenes it
 * names, then the content index and the template files listed there. Both public functions run
 * this pass through Check, which stops at the first failure and leaves its message in `error`.
 * CheckGameData drops the lists gathered on the way, while OpenGameData moves them into the world
 * after the pass has succeeded.
 */
#include "engine/content/game_data.h"

#include "engine/content/content_catalogue.h"
#include "engine/content/scene_file.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

bool Check(const DataFolder& folder, std::string_view build, const TypeRegistry& types,
           std::vector<std::string>& scenes, ContentIndex& index, std::string& error,
           const DescriptionCheck& check) {
    // This comes first because the length of the list bounds the build indices in the files read
    // below.
    if (!ReadBuildList(folder, build, scenes, error)) {
        return false;
    }
    // Indices into the build are judged against this build: one past its end would leave the
    // game waiting for a scene that never comes.
    const SceneChecks checks{scenes.size()};
    const auto read = [&](const std::string& path, SceneFileKind kind) {
        // The description lives only for this call; `check` sees it only if reading succeeded, and
        // an empty `check` counts as a pass.
        const auto description = ReadSceneFile(path, kind, types, error, checks);
        return description && (!check || check(*description, error));
    };
    for (const std::string& scene : scenes) {
        if (!read(folder.SceneFile(scene), SceneFileKind::Scene)) {
            return false;
        }
    }
    if (!ReadContentIndex(folder, index, error)) {
        return false;
    }
    for (const auto& [address, file] : index.files) {
        if (!read(index.folder + "/" + file, SceneFileKind::Template)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool CheckGameData(const DataFolder& folder, std::string_view build, const TypeRegistry& types,
                   std::string& error, const DescriptionCheck& check) {
    std::vector<std::string> scenes;
    ContentIndex index;
    return Check(folder, build, types, scenes, index, error, check);
}

bool OpenGameData(World& world, const DataFolder& folder, std::string_view build, std::string& error,
                  const DescriptionCheck& check) {
    std::vector<std::string> scenes;
    ContentIndex index;
    if (!Check(folder, build, world.Types(), scenes, index, error, check)) {
        return false;
    }
    // The world is changed only from here on, with nothing left that reports failure.
    world.Scenes().SetBuild(std::move(scenes));
    world.Scenes().SetSource(MakeSceneFileSource(folder, world.Types()));
    world.Provide<ContentCatalogue>(std::make_unique<ContentCatalogue>(world, std::move(index)));
    return true;
}

} // namespace engine
