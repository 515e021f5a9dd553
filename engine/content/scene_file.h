#pragma once
// Scene files and template files: reading, checking, and making them into objects.
//
// Loading is two steps. ParseSceneFile reads the JSON and checks every object, component type,
// field, value and reference against the type registry, producing a SceneDescription; it never
// touches a world, so it may run on a worker thread (the registry must not change meanwhile).
// Instantiate then makes the objects on the main thread inside a lifecycle batch, sets the
// fields, resolves the references, and only then do the components get Awake and OnEnable.
// A file with any error yields no description at all, so nothing is ever half loaded.
//
// Every error is one line that names the file, the object path, the component and field, what
// was expected and what was found:
//   data/scenes/menu.json: object "Canvas/Levels/Level3", MainMenuScript.m_Levels[2]: expected a
//   reference to an object, found 7
// The form of the files is documented in docs/SCENE_FILES.md.

#include "engine/scene/scene.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class TypeRegistry;
class World;

namespace content_detail {
struct DescriptionData;
}

enum class SceneFileKind {
    Scene,    // {"objects": [...]}: any number of root objects
    Template, // {"object": {...}}: one root object, placed with its own position and rotation
};

// A checked file, ready to be made into objects any number of times. Immutable, so one
// description may be shared between threads.
class SceneDescription {
public:
    explicit SceneDescription(std::unique_ptr<content_detail::DescriptionData> data);
    ~SceneDescription();
    SceneDescription(const SceneDescription&) = delete;
    SceneDescription& operator=(const SceneDescription&) = delete;

    const std::string& Label() const; // the file as named in messages
    std::size_t ObjectCount() const;  // every object, children included
    std::size_t RootCount() const;
    const std::string& RootName(std::size_t index) const;
    const content_detail::DescriptionData& Data() const { return *m_data; }

private:
    std::unique_ptr<content_detail::DescriptionData> m_data;
};

// What a file is checked against beyond the type registry and the ranges its fields declare.
struct SceneChecks {
    // The number of scenes in the build the file is played in: a build index field (see
    // FieldRange::BuildIndex) must be below it. 0 when the build is not known; then only an
    // index below 0 is refused.
    std::size_t buildSceneCount = 0;
};

// Parses and checks `text`, the content of the file named `fileLabel` in messages. Returns
// nullptr and sets `error` to the one message when the file is refused.
std::shared_ptr<const SceneDescription> ParseSceneFile(std::string_view text, std::string_view fileLabel,
                                                       SceneFileKind kind, const TypeRegistry& types,
                                                       std::string& error, const SceneChecks& checks = {});

// Reads the file at `path` (named as `path` in messages), then as ParseSceneFile.
std::shared_ptr<const SceneDescription> ReadSceneFile(const std::string& path, SceneFileKind kind,
                                                      const TypeRegistry& types, std::string& error,
                                                      const SceneChecks& checks = {});

// Where a file sets a string field of components of one type, and to what: for checks of the names
// files give beyond their own (the models that ModelRenderers show). `where` reads as the loader's
// messages do: `data/content/buses/bus0.json: object "bus0/Body", ModelRenderer.model`.
struct StringFieldUse {
    std::string where;
    std::string value;
};
std::vector<StringFieldUse> FindStringFields(const SceneDescription& description, std::string_view typeName,
                                             std::string_view fieldName);

// Where a file sets a list field of components of one type, and how many entries it gives: for
// the counts the tools read from the data as the game does (the gameplay scene's levels).
struct ListFieldUse {
    std::string where;
    std::size_t length = 0;
};
std::vector<ListFieldUse> FindListFields(const SceneDescription& description, std::string_view typeName,
                                         std::string_view fieldName);

// What a file sets a field to, for reading a template's data without making its objects (the
// showroom's figures of a bus): the value that the first component of type `typeName` on the
// object at `objectPath` (its names from the root down, "bus0/Body") has for `fieldName`, when the
// file sets that field to a value of type T. None when there is no such object or component, when
// the file leaves the field at the component's own default, or when the field holds another type
// (T is one of int, float, bool, std::string, Vec2, Vec3, Color).
template <class T>
std::optional<T> DescribedField(const SceneDescription& description, std::string_view objectPath,
                                std::string_view typeName, std::string_view fieldName);

// Makes the objects of `description` in the world's active scene, without a parent, and returns
// the roots in file order. Main thread; inside a frame or outside one.
std::vector<SceneObject*> Instantiate(World& world, const SceneDescription& description);

// A scene's prepared content for the scene manager.
std::unique_ptr<SceneContent> MakeSceneContent(std::shared_ptr<const SceneDescription> description);

} // namespace engine
