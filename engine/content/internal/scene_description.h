#pragma once
// The plain description of a scene or template file: everything the file says, checked against
// the type registry and with every reference resolved to an index, but no world objects yet.
// Built off the main thread; made into objects on it (scene_file.cpp).

#include "engine/math/math.h"
#include "engine/scene/type_info.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine::content_detail {

// An object of the description, or one of its components, by index; -1 is none (null in the file).
struct Target {
    std::int32_t object = -1;
    std::int32_t component = -1; // index among the object's components; -1 for an object reference
};

struct BoundCall {
    Target target;
    std::string operation;
    OpArg argument;
};

// A reference as written, kept until the whole file has been read (then it becomes a Target or a
// BoundCall), so that the order of objects in the file does not matter.
struct Unresolved {
    std::string text;
};

struct Value;
using ValueList = std::vector<Value>;

// One field value; which alternative is set follows from the field's FieldType (enums hold int).
struct Value {
    std::variant<std::monostate, int, float, bool, std::string, Vec2, Vec3, Quat, Color, Target, BoundCall,
                 Unresolved, ValueList>
        data;
};

struct FieldSetting {
    const FieldInfo* field = nullptr;
    Value value;
};

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldSetting> fields; // only the fields the file sets; the others keep their defaults
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    std::int32_t parent = -1;
    std::int32_t firstChild = -1;
    std::int32_t lastChild = -1;
    std::int32_t nextSibling = -1;
    std::vector<ComponentDesc> components;
};

struct DescriptionData {
    std::string label;               // the file as named in messages
    std::vector<ObjectDesc> objects; // depth first, each parent before its children
    std::vector<std::int32_t> roots; // in file order
    std::size_t componentCount = 0;
};

} // namespace engine::content_detail
