/*
 * Turns the text of a scene or template file into a shared, read-only description, and lets
 * callers ask which string fields a description sets. ReadSceneFile loads the text and hands it to
 * ParseSceneFile, which parses the JSON and then has a SceneReader fill a fresh DescriptionData.
 * Any step that refuses returns null and leaves its one message in `error`. FindStringFields works
 * only on the finished description, so it needs no world and no registry.
 */
#include "engine/content/scene_file.h"

#include "engine/content/internal/json_text.h"
#include "engine/content/internal/scene_description.h"
#include "engine/content/internal/scene_reader.h"

#include <memory>
#include <string>
#include <utility>

namespace engine {

using namespace content_detail;

SceneDescription::SceneDescription(std::unique_ptr<DescriptionData> data) : m_data(std::move(data)) {}
// Defined here, where DescriptionData is a complete type: the header only declares it, and
// unique_ptr cannot delete an incomplete type.
SceneDescription::~SceneDescription() = default;
const std::string& SceneDescription::Label() const {
    return m_data->label;
}
std::size_t SceneDescription::ObjectCount() const {
    return m_data->objects.size();
}
std::size_t SceneDescription::RootCount() const {
    return m_data->roots.size();
}
const std::string& SceneDescription::RootName(std::size_t index) const {
    // `roots` holds indices into `objects`, so the lookup takes two steps. An index past the last
    // root throws std::out_of_range from at().
    return m_data->objects[static_cast<std::size_t>(m_data->roots.at(index))].name;
}

std::shared_ptr<const SceneDescription> ParseSceneFile(std::string_view text, std::string_view fileLabel,
                                                       SceneFileKind kind, const TypeRegistry& types,
                                                       std::string& error, const SceneChecks& checks) {
    Json root;
    if (!ParseJson(text, fileLabel, root, error)) {
        return nullptr;
    }
    auto data = std::make_unique<DescriptionData>();
    // Copied, because `fileLabel` is a view whose text may be gone while the description lives on.
    data->label = std::string(fileLabel);
    try {
        SceneReader(fileLabel, types, checks, *data).File(root, kind);
    } catch (const LoadError& e) {
        // Only LoadError becomes a message; any other exception passes to the caller. Either way
        // the half-filled `data` is destroyed here and never gets out.
        error = e.message;
        return nullptr;
    }
    return std::make_shared<const SceneDescription>(std::move(data));
}

std::shared_ptr<const SceneDescription> ReadSceneFile(const std::string& path, SceneFileKind kind,
                                                      const TypeRegistry& types, std::string& error,
                                                      const SceneChecks& checks) {
    std::string text;
    if (!ReadTextFile(path, text, error)) {
        return nullptr;
    }
    return ParseSceneFile(text, path, kind, types, error, checks);
}

std::vector<StringFieldUse> FindStringFields(const SceneDescription& description, std::string_view typeName,
                                             std::string_view fieldName) {
    const content_detail::DescriptionData& data = description.Data();
    std::vector<StringFieldUse> uses;
    for (const content_detail::ObjectDesc& object : data.objects) {
        for (const content_detail::ComponentDesc& component : object.components) {
            if (component.type->name != typeName) {
                continue;
            }
            for (const content_detail::FieldSetting& setting : component.fields) {
                // Null when the value is not a plain string, so a field of the same name but
                // another type is passed over. Strings inside lists or structs are not searched.
                const auto* text = std::get_if<std::string>(&setting.value.data);
                if (setting.field->name != fieldName || !text) {
                    continue;
                }
                // Built from the object upwards by putting each parent in front: "Level3", then
                // "Levels/Level3", then "Canvas/Levels/Level3". The walk ends at a root, whose
                // parent is negative.
                std::string path = object.name;
                for (std::int32_t p = object.parent; p >= 0;
                     p = data.objects[static_cast<std::size_t>(p)].parent) {
                    path.insert(0, data.objects[static_cast<std::size_t>(p)].name + "/");
                }
                uses.push_back({data.label + ": object " + content_detail::Quote(path, SIZE_MAX) + ", " +
                                    component.type->name + "." + setting.field->name,
                                *text});
            }
        }
    }
    return uses;
}

} // namespace engine
