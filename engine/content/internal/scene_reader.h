#pragma once
// The reader of scene and template files: JSON in, a checked DescriptionData out. One reader reads
// one file; its work is split by concern over three sources:
//   scene_reader.cpp      the file's shape: objects, their keys and components, and the messages
//   field_values.cpp      a field's JSON value, checked against the field's declared type
//   scene_references.cpp  references and bound operations, resolved once every object is known
// Every refusal throws LoadError with the one message; ParseSceneFile turns it into the error.

#include "engine/content/internal/json_text.h"
#include "engine/content/internal/scene_description.h"
#include "engine/content/scene_file.h"
#include "engine/scene/type_info.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::content_detail {

// Deeper hierarchies than this are refused: no scene needs them, and the loader recurses.
constexpr int kMaxDepth = 128;

struct LoadError {
    std::string message;
};

// Where a value sits, for messages: the object, and the component's field with list indices and
// struct members ("[2]", ".normal").
struct Where {
    std::int32_t object = -1;
    const TypeInfo* type = nullptr;
    const FieldInfo* field = nullptr;
    const char* objectKey = nullptr; // a key of the object itself ("position"), when not a field
    std::vector<std::string> steps;
};

class SceneReader {
public:
    SceneReader(std::string_view label, const TypeRegistry& types, const SceneChecks& checks,
                DescriptionData& out)
        : m_label(label), m_types(types), m_checks(checks), m_out(out) {}

    // Reads the whole file into the description, or throws LoadError.
    void File(const Json& root, SceneFileKind kind);

private:
    // Messages (scene_reader.cpp).
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const;
    [[noreturn]] void Expected(const Where& w, const std::string& expected, const Json& found) const;
    static std::string DescribeTop(const Json& root, const char* key);
    std::string Path(std::int32_t index) const;
    std::string ObjectWhere(std::int32_t index) const;
    std::string WhereText(const Where& w) const;

    // Objects and components (scene_reader.cpp).
    void ParseObject(const Json& j, std::int32_t parent, std::size_t position, int depth);
    void Link(std::int32_t self, std::int32_t parent);
    void ParseComponent(const Json& j, std::int32_t object, std::size_t position);
    static std::string FieldList(const TypeInfo& type);

    // Field values (field_values.cpp).
    template <int N>
    glm::vec<N, float> ReadVector(const Json& j, const Where& w) const {
        static const std::string expected = "an array of " + std::to_string(N) + " numbers";
        if (!j.is_array() || j.size() != N) {
            Expected(w, expected, j);
        }
        glm::vec<N, float> v(0.0f);
        for (int i = 0; i < N; ++i) {
            v[i] = ReadFloat(j[static_cast<std::size_t>(i)], w, expected, j);
        }
        return v;
    }
    float ReadFloat(const Json& j, const Where& w, const std::string& expected, const Json& whole) const;
    void CheckRange(const FieldRange& range, double value, bool integer, const Where& w, const Json& j) const;
    Quat ReadRotation(const Json& j, const Where& w) const;
    Color ReadColor(const Json& j, const Where& w) const;
    static int HexDigit(char ch);
    Value ParseValue(const FieldType& type, const Json& j, Where& w) const;
    Value ParseStruct(const FieldType& type, const Json& j, Where& w) const;
    static bool AllNumbers(const FieldType& type);
    static std::string StructExpectation(const FieldType& type);
    static std::string EnumExpectation(const FieldType& type);
    Value ReadReference(const Json& j, const Where& w, Value none, const char* expected) const;
    OpArg ReadArgument(const OperationInfo& op, const TypeInfo& type, std::string_view written,
                       const std::string& text, const Where& w) const;

    // References, once every object is known (scene_references.cpp).
    void ResolveReferences();
    void Resolve(const FieldType& type, Value& value, Where& w);
    const ComponentDesc& ComponentAt(Target t) const;
    std::int32_t FindObject(std::string_view path, const std::string& written, const Where& w) const;
    void IndexChildren();
    void Collect(std::int32_t parent, std::string_view path, std::int32_t& found, int& count) const;
    Target FindComponent(const std::string& path, const std::string& typeName, const Where& w) const;
    BoundCall ResolveCall(const std::string& text, const Where& w) const;
    bool Accepts(const FieldType& field, const TypeInfo& type);

    std::string_view m_label;
    const TypeRegistry& m_types;
    const SceneChecks& m_checks;
    DescriptionData& m_out;
    std::int32_t m_firstRoot = -1;
    std::int32_t m_lastRoot = -1;
    std::map<std::pair<const FieldType*, const TypeInfo*>, bool> m_accepts;

    // Objects by parent and name, made once every object is known, so that each step of a path
    // is a lookup rather than a scan of the siblings (a scene of many roots, each named by many
    // references, would resolve in quadratic time). Names may repeat among siblings: the map
    // gives the first in file order and m_nextNamed the next one of the same name, or -1.
    struct ChildKey {
        std::int32_t parent; // -1 for the roots
        std::string_view name;
        bool operator==(const ChildKey&) const = default;
    };
    struct ChildKeyHash {
        std::size_t operator()(const ChildKey& key) const noexcept {
            return std::hash<std::string_view>{}(key.name) ^
                   (static_cast<std::size_t>(key.parent + 1) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<ChildKey, std::int32_t, ChildKeyHash> m_firstNamed;
    std::vector<std::int32_t> m_nextNamed;
};

// The form of a bound operation, for messages of both the value and the reference steps.
inline constexpr const char* kBindingForm = "a bound operation (\"Path#Type.Operation(argument)\")";

} // namespace engine::content_detail
