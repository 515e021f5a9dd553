/*
 * Turns scene text into an immutable description and answers questions about it without a world.
 * Reading a file passes its text on to the parsing step, which parses the JSON, lets a SceneReader
 * fill a fresh DescriptionData, and hands that over only when the reader finishes. The query
 * functions then walk objects, components and set fields in stored order, comparing type and field
 * names exactly. They see only what the file wrote down, so a field left at its default is absent
 * from their results.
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

namespace {

// The path of `object`: its names from the root down, as references write it.
std::string PathOf(const DescriptionData& data, const ObjectDesc& object) {
    std::string path = object.name;
    // Climbs the parent indices until -1, putting each name in front: "Level3" becomes
    // "Levels/Level3", then "Canvas/Levels/Level3". A root keeps its bare name.
    for (std::int32_t p = object.parent; p >= 0; p = data.objects[static_cast<std::size_t>(p)].parent) {
        path.insert(0, data.objects[static_cast<std::size_t>(p)].name + "/");
    }
    return path;
}

} // namespace

SceneDescription::SceneDescription(std::unique_ptr<DescriptionData> data) : m_data(std::move(data)) {}
// Defined here because the header only forward-declares DescriptionData, and unique_ptr needs the
// complete type to delete it.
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
    // The root list holds indices into the object list, hence the two lookups. An index of
    // RootCount() or more makes at() throw std::out_of_range.
    return m_data->objects[static_cast<std::size_t>(m_data->roots.at(index))].name;
}

std::shared_ptr<const SceneDescription> ParseSceneFile(std::string_view text, std::string_view fileLabel,
                                                       SceneFileKind kind, const TypeRegistry& types,
                                                       std::string& error, const SceneChecks& checks) {
    Json root;
    if (!ParseJson(text, fileLabel, root, error)) {
        return nullptr;
    }
    // Owned locally while it is being filled, so a refusal halfway through destroys the partial
    // description with it.
    auto data = std::make_unique<DescriptionData>();
    data->label = std::string(fileLabel);
    try {
        // The reader keeps references to the registry, the checks and the data, so it lives only
        // for this one statement.
        SceneReader(fileLabel, types, checks, *data).File(root, kind);
    } catch (const LoadError& e) {
        // Only LoadError becomes a message; any other exception, such as a failed allocation, goes
        // on to the caller.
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
            // Exact name match: a component of a type derived from the named one is not found.
            if (component.type->name != typeName) {
                continue;
            }
            for (const content_detail::FieldSetting& setting : component.fields) {
                // Null when the value holds another alternative, so a list of strings is skipped
                // too: its strings sit one level down, inside a ValueList.
                const auto* text = std::get_if<std::string>(&setting.value.data);
                if (setting.field->name != fieldName || !text) {
                    continue;
                }
                // One entry per matching component, so two of the same type on one object give two
                // entries with the same `where`.
                uses.push_back({data.label + ": object " +
                                    content_detail::Quote(PathOf(data, object), SIZE_MAX) + ", " +
                                    component.type->name + "." + setting.field->name,
                                *text});
            }
        }
    }
    return uses;
}

std::vector<ListFieldUse> FindListFields(const SceneDescription& description, std::string_view typeName,
                                         std::string_view fieldName) {
    const content_detail::DescriptionData& data = description.Data();
    std::vector<ListFieldUse> uses;
    for (const content_detail::ObjectDesc& object : data.objects) {
        for (const content_detail::ComponentDesc& component : object.components) {
            if (component.type->name != typeName) {
                continue;
            }
            for (const content_detail::FieldSetting& setting : component.fields) {
                const auto* list = std::get_if<content_detail::ValueList>(&setting.value.data);
                if (setting.field->name != fieldName || !list) {
                    continue;
                }
                // An empty list is still reported, with length 0, which tells it apart from a
                // field the file does not set. Only the outer list is counted: [[1, 2], [3]] has
                // length 2.
                uses.push_back({data.label + ": object " +
                                    content_detail::Quote(PathOf(data, object), SIZE_MAX) + ", " +
                                    component.type->name + "." + setting.field->name,
                                list->size()});
            }
        }
    }
    return uses;
}

template <class T>
std::optional<T> DescribedField(const SceneDescription& description, std::string_view objectPath,
                                std::string_view typeName, std::string_view fieldName) {
    const DescriptionData& data = description.Data();
    for (const ObjectDesc& object : data.objects) {
        // Siblings may share a name, so several objects can have this path; the first in file
        // order is taken, whereas a reference to such a path is refused as ambiguous.
        if (PathOf(data, object) != objectPath) {
            continue;
        }
        for (const ComponentDesc& component : object.components) {
            if (component.type->name != typeName) {
                continue;
            }
            for (const FieldSetting& setting : component.fields) {
                if (setting.field->name == fieldName) {
                    // No conversion takes place: a field stored as int 3 and asked for as float
                    // gives none. Enum fields are stored as int, so they are read with T = int.
                    const T* value = std::get_if<T>(&setting.value.data);
                    return value ? std::optional<T>(*value) : std::nullopt;
                }
            }
            return std::nullopt; // the first of its type: the file leaves the field at its default
        }
        // The search ends at the first object with this path, even if a later one with the same
        // path has the component.
        return std::nullopt;
    }
    return std::nullopt;
}

// The template's body is visible only in this source, so each T that callers use must be
// instantiated here; another T would compile against the header but fail to link.
template std::optional<int> DescribedField<int>(const SceneDescription&, std::string_view, std::string_view,
                                                std::string_view);
template std::optional<float> DescribedField<float>(const SceneDescription&, std::string_view,
                                                    std::string_view, std::string_view);
template std::optional<bool> DescribedField<bool>(const SceneDescription&, std::string_view, std::string_view,
                                                  std::string_view);
template std::optional<std::string> DescribedField<std::string>(const SceneDescription&, std::string_view,
                                                                std::string_view, std::string_view);
template std::optional<Vec2> DescribedField<Vec2>(const SceneDescription&, std::string_view, std::string_view,
                                                  std::string_view);
template std::optional<Vec3> DescribedField<Vec3>(const SceneDescription&, std::string_view, std::string_view,
                                                  std::string_view);
template std::optional<Color> DescribedField<Color>(const SceneDescription&, std::string_view,
                                                    std::string_view, std::string_view);

} // namespace engine
