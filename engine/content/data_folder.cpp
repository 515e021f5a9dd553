/*
 * Builds the paths under one root by joining strings, and turns scene and build names into checked
 * content. BuildFile and SceneFile paste a name in as it stands, so ReadBuildList and the scene
 * source test it with IsPlainName before they call them. Failures come back as a false or null
 * result with a message in error.
 */
#include "engine/content/data_folder.h"

#include "engine/content/internal/json_text.h"
#include "engine/content/scene_file.h"

#include <algorithm>

namespace engine {

using namespace content_detail;

DataFolder::DataFolder(std::string root) : m_root(std::move(root)) {
    // The size test keeps a lone "/": "data//" becomes "data" and "/" stays. An empty root becomes
    // ".", since "" + "/builds" would point at the top of the file system.
    while (m_root.size() > 1 && m_root.back() == '/') {
        m_root.pop_back();
    }
    if (m_root.empty()) {
        m_root = ".";
    }
}

std::string DataFolder::BuildFile(std::string_view build) const {
    return m_root + "/builds/" + std::string(build) + ".json";
}

std::string DataFolder::SceneFile(std::string_view scene) const {
    return m_root + "/scenes/" + std::string(scene) + ".json";
}

std::string DataFolder::ContentFolder() const {
    return m_root + "/content";
}

std::string DataFolder::CatalogueFile() const {
    return ContentFolder() + "/catalogue.json";
}

std::string DataFolder::SettingsFile() const {
    return m_root + "/settings.json";
}

std::string DataFolder::ModelsFolder() const {
    return m_root + "/models";
}

bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        // The cast makes bytes from 0x80 up count as large values, so UTF-8 names pass; as signed
        // chars they would be negative and fall below 0x20.
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

bool ReadBuildList(const DataFolder& folder, std::string_view build, std::vector<std::string>& scenes,
                   std::string& error) {
    if (!IsPlainName(build)) {
        error = "build " + Quote(build) + ": expected the name of a file in " + folder.Root() + "/builds";
        return false;
    }
    std::string path = folder.BuildFile(build);
    std::string text;
    Json root;
    if (!ReadTextFile(path, text, error) || !ParseJson(text, path, root, error)) {
        return false;
    }
    // The order matters: contains guards root["scenes"], which would add the key to an object that
    // lacks it.
    if (!root.is_object() || root.size() != 1 || !root.contains("scenes") || !root["scenes"].is_array()) {
        error = path + ": expected a build, {\"scenes\": [\"Name\", ...]}, found " + Describe(root);
        return false;
    }
    // Collected apart so that a bad entry leaves the caller's scenes as they were.
    std::vector<std::string> names;
    const Json& list = root["scenes"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        std::string where = path + ": scenes[" + std::to_string(i) + "]: ";
        // The type test comes first because get_ref throws on a value that is not a string.
        if (!entry.is_string() || !IsPlainName(entry.get_ref<const std::string&>())) {
            error = where + "expected a scene name (a file of scenes/, without \".json\"), found " +
                    Describe(entry);
            return false;
        }
        // Checked against the names before it, so the later entry is the one reported: ["A", "B",
        // "A"] fails at scenes[2].
        if (std::find(names.begin(), names.end(), entry.get_ref<const std::string&>()) != names.end()) {
            error = where + Describe(entry) + " is listed twice (a scene has one build index)";
            return false;
        }
        names.push_back(entry.get<std::string>());
    }
    if (names.empty()) {
        error = path + ": expected at least one scene, found an empty list";
        return false;
    }
    scenes = std::move(names);
    return true;
}

// The returned source keeps folder itself but only a reference to types.
SceneSource MakeSceneFileSource(DataFolder folder, const TypeRegistry& types) {
    return [folder = std::move(folder), &types](std::string_view name,
                                                std::string& error) -> std::unique_ptr<SceneContent> {
        if (!IsPlainName(name)) {
            error = "scene " + Quote(name) + ": expected the name of a file in " + folder.Root() + "/scenes";
            return nullptr;
        }
        auto description = ReadSceneFile(folder.SceneFile(name), SceneFileKind::Scene, types, error);
        if (!description) {
            return nullptr;
        }
        return MakeSceneContent(std::move(description));
    };
}

} // namespace engine
