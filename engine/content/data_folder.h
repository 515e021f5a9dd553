#pragma once
// The data folder the game runs on: builds (scene lists), scenes, content templates, settings.
// The program's default is the data/ it was built with (BUSGAME_DATA_DIR); `busgame --data DIR`
// runs it on another one, for mods and tests.
//
//   <root>/builds/<build>.json      {"scenes": ["Services", "Menu", "MySceneMobile"]}
//   <root>/scenes/<scene>.json      a scene file (docs/SCENE_FILES.md)
//   <root>/content/catalogue.json   {"addresses": {"environment": "environment.json", ...}}
//   <root>/settings.json
//   <root>/models/manifest.json     {"models": {"coach_city": {"file": "coach_city.glb", ...}, ...}}

#include "engine/scene/scene.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TypeRegistry;

class DataFolder {
public:
    explicit DataFolder(std::string root = BUSGAME_DATA_DIR);

    // As given, without a trailing '/'; messages name files under it ("data/scenes/Menu.json").
    const std::string& Root() const { return m_root; }
    std::string BuildFile(std::string_view build) const;
    std::string SceneFile(std::string_view scene) const;
    std::string ContentFolder() const;
    std::string CatalogueFile() const;
    std::string SettingsFile() const;
    std::string ModelsFolder() const; // the .glb files and their table, manifest.json

private:
    std::string m_root;
};

// Whether `name` can name a scene or a build: a file name of its own folder, never a path (no
// '/', '\\', "." or "..", no control characters).
bool IsPlainName(std::string_view name);

// Reads builds/<build>.json: the scene names in build order. On failure returns false and sets
// `error` to one message naming the file.
bool ReadBuildList(const DataFolder& folder, std::string_view build, std::vector<std::string>& scenes,
                   std::string& error);

// A scene source that reads scenes/<name>.json from the folder and checks it against `types`
// (which must outlive the source and not change while a load runs). Usable from worker threads.
SceneSource MakeSceneFileSource(DataFolder folder, const TypeRegistry& types);

} // namespace engine
