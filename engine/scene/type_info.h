#pragma once
// What the engine knows about a component type: its name, how to create it, which per-frame
// hooks it overrides, its editor fields and its named operations. Each component declares its
// fields and operations once, beside its data:
//
//   class LevelProperties : public engine::Component {
//   public:
//       static constexpr const char* kTypeName = "LevelProperties";
//       static void Describe(engine::TypeBuilder<LevelProperties>& t) {
//           t.Field("timedata", &LevelProperties::timedata);
//           t.Operation("SpawnPlayer", &LevelProperties::SpawnPlayer);
//       }
//       float timedata = 240.0f;
//       ...
//   };
//
// Scene files set the fields by name; delayed calls by name and button listeners run the
// operations by name. A subsystem adds its types to a TypeRegistry in one explicit function.

#include "engine/base/ref.h"
#include "engine/math/math.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class Component;
class SceneObject;
template <class T>
class TypeBuilder;
template <class S>
class StructBuilder;

// A plain struct that editor fields may have as their type, written in the files as an object of
// its members (members left out keep their defaults), or, when every member is a number, as an
// array of them in order. Specialise it beside the struct:
//
//   template <>
//   struct FieldStruct<Rect> {
//       static void Describe(StructBuilder<Rect>& s) { s.Member("x", &Rect::x).Member("y", &Rect::y); }
//   };
//
// Members hold plain values: no references to objects or components.
template <class S>
struct FieldStruct;

enum class FieldKind {
    Int,
    Float,
    Bool,
    String,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    Enum,
    List,
    ObjectRef,
    ComponentRef,
    Binding,
    Struct
};

struct EnumValue {
    std::string name;
    int value;
};

// The argument a bound operation is called with.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;
enum class ArgKind { None, Int, Float, Bool, String };

// A call of a named operation of a component, as a button's click listener or a slider's change
// listener bound in a scene file: `MenuController#MainMenuScript.MissionSelection(3)`.
struct Binding {
    Ref<Component> target;
    std::string operation;
    OpArg argument;
};

// Runs the bound operation of a live target. False (nothing run) when the target is absent or has
// no such operation; the argument kind was checked when the binding was loaded.
bool InvokeBinding(const Binding& binding);

struct FieldType;

// A member of a plain struct field (FieldKind::Struct): a GUI rectangle, a GUI style.
struct FieldMember {
    std::string name;
    std::shared_ptr<const FieldType> type;
    std::function<void*(void*)> address; // the member inside the struct at the given address
};

// What a number field's value must be beyond its type, declared beside the field in Describe
// when a value that loads would break play (a time limit of -180 s never runs out). The scene
// loader refuses any other value, naming the file, object and field:
//
//   t.Field("timedata", &LevelProperties::timedata, engine::FieldRange::Positive());
struct FieldRange {
    double lowest = -std::numeric_limits<double>::infinity();
    bool lowestIncluded = true;
    double highest = std::numeric_limits<double>::infinity();
    // An index into the build's scene list: from 0, and below the number of scenes in the build
    // wherever the loader knows the build.
    bool buildIndex = false;

    static FieldRange Positive() { return {0.0, false}; }
    static FieldRange AtLeast(double lowest) { return {lowest, true}; }
    static FieldRange BuildIndex() { return {0.0, true, std::numeric_limits<double>::infinity(), true}; }

    bool IsAny() const {
        return lowest == -std::numeric_limits<double>::infinity() &&
               highest == std::numeric_limits<double>::infinity() && !buildIndex;
    }
};

struct FieldType {
    FieldKind kind = FieldKind::Int;
    FieldRange range;                         // Int and Float: the values allowed
    std::vector<EnumValue> enumValues;        // Enum
    int (*enumGet)(const void*) = nullptr;    // Enum
    void (*enumSet)(void*, int) = nullptr;    // Enum
    std::shared_ptr<const FieldType> element; // List
    std::size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, std::size_t) = nullptr;
    void* (*listAt)(void*, std::size_t) = nullptr;
    std::string refTypeName;                              // ComponentRef: what it must name
    bool (*assignComponent)(void*, Component*) = nullptr; // ComponentRef: false on a wrong type
    bool (*acceptsComponent)(const Component*) = nullptr; // ComponentRef: whether it may point there
    Component* (*readComponent)(const void*) = nullptr;   // ComponentRef: the target, or nullptr
    std::vector<FieldMember> members;                     // Struct: in the order they are written
};

struct FieldInfo {
    std::string name;
    FieldType type;
    // The address of the field inside a component of the owning type.
    std::function<void*(Component&)> address;
};

struct OperationInfo {
    std::string name;
    ArgKind argument = ArgKind::None;
    std::function<void(Component&, const OpArg&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create; // empty when not default-constructible
    bool hasUpdate = false;
    bool hasFixedUpdate = false;
    bool hasOnGui = false;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;

    template <class T>
    static const TypeInfo& Of();
};

class TypeRegistry {
public:
    template <class T>
    void Add() {
        Add(TypeInfo::Of<T>());
    }
    void Add(const TypeInfo& info);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

private:
    std::map<std::string, const TypeInfo*, std::less<>> m_types;
};

namespace detail {

std::string Demangle(const char* mangled);

template <class T>
concept HasTypeName = requires {
    T::kTypeName;
};
template <class T>
concept HasDescribe = requires(TypeBuilder<T>& b) {
    T::Describe(b);
};

template <class T>
std::string TypeNameOf() {
    if constexpr (HasTypeName<T>) {
        return std::string(T::kTypeName);
    } else {
        return Demangle(typeid(T).name());
    }
}

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};
template <class S>
concept IsFieldStruct = requires(StructBuilder<S>& b) {
    FieldStruct<S>::Describe(b);
};

template <class T>
struct IsRef : std::false_type {};
template <class E>
struct IsRef<Ref<E>> : std::true_type {
    using Target = E;
};

template <class M>
FieldType DescribeFieldType();

template <class M>
FieldType DescribeFieldType() {
    FieldType t;
    if constexpr (std::is_same_v<M, bool>) {
        t.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<M, int> || std::is_same_v<M, std::int32_t>) {
        t.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<M, float>) {
        t.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<M, std::string>) {
        t.kind = FieldKind::String;
    } else if constexpr (std::is_same_v<M, Vec2>) {
        t.kind = FieldKind::Vector2;
    } else if constexpr (std::is_same_v<M, Vec3>) {
        t.kind = FieldKind::Vector3;
    } else if constexpr (std::is_same_v<M, Quat>) {
        t.kind = FieldKind::Quaternion;
    } else if constexpr (std::is_same_v<M, Color>) {
        t.kind = FieldKind::Color;
    } else if constexpr (std::is_same_v<M, Binding>) {
        t.kind = FieldKind::Binding;
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        t.kind = FieldKind::List;
        t.element = std::make_shared<const FieldType>(DescribeFieldType<E>());
        t.listSize = [](const void* v) { return static_cast<const M*>(v)->size(); };
        t.listResize = [](void* v, std::size_t n) { static_cast<M*>(v)->resize(n); };
        t.listAt = [](void* v, std::size_t i) -> void* { return &(*static_cast<M*>(v))[i]; };
    } else if constexpr (IsRef<M>::value) {
        using Target = typename IsRef<M>::Target;
        if constexpr (std::is_same_v<Target, SceneObject>) {
            t.kind = FieldKind::ObjectRef;
        } else {
            static_assert(std::is_base_of_v<Component, Target>,
                          "a Ref field names a SceneObject or a component");
            t.kind = FieldKind::ComponentRef;
            t.refTypeName = TypeNameOf<Target>();
            t.assignComponent = [](void* address, Component* target) {
                auto* typed = dynamic_cast<Target*>(target);
                if (target && !typed) {
                    return false;
                }
                *static_cast<Ref<Target>*>(address) = Ref<Target>(typed);
                return true;
            };
            t.acceptsComponent = [](const Component* target) {
                return dynamic_cast<const Target*>(target) != nullptr;
            };
            t.readComponent = [](const void* address) -> Component* {
                return static_cast<const Ref<Target>*>(address)->Get();
            };
        }
    } else if constexpr (IsFieldStruct<M>) {
        t.kind = FieldKind::Struct;
        StructBuilder<M> builder(t);
        FieldStruct<M>::Describe(builder);
    } else {
        static_assert(sizeof(M) == 0, "field type not supported by the editor data; enums take their names");
    }
    return t;
}

template <class E>
FieldType DescribeEnumType(std::initializer_list<EnumValue> values) {
    FieldType type;
    type.kind = FieldKind::Enum;
    type.enumValues = values;
    type.enumGet = [](const void* a) { return static_cast<int>(*static_cast<const E*>(a)); };
    type.enumSet = [](void* a, int v) { *static_cast<E*>(a) = static_cast<E>(v); };
    return type;
}

} // namespace detail

template <class S>
class StructBuilder {
public:
    explicit StructBuilder(FieldType& type) : m_type(type) {}

    template <class M>
    requires(!std::is_enum_v<M>) StructBuilder& Member(std::string name, M S::*member) {
        static_assert(!detail::IsRef<M>::value && !std::is_same_v<M, Binding>,
                      "struct members hold plain values; keep references in fields of the component");
        return Add(std::move(name), detail::DescribeFieldType<M>(), member);
    }
    // A number member whose value must lie in `range`.
    template <class M>
    requires(std::is_same_v<M, int> || std::is_same_v<M, float>) StructBuilder& Member(std::string name,
                                                                                       M S::*member,
                                                                                       FieldRange range) {
        FieldType type = detail::DescribeFieldType<M>();
        type.range = range;
        return Add(std::move(name), std::move(type), member);
    }
    template <class E>
    requires std::is_enum_v<E> StructBuilder& Member(std::string name, E S::*member,
                                                     std::initializer_list<EnumValue> values) {
        return Add(std::move(name), detail::DescribeEnumType<E>(values), member);
    }

private:
    template <class M>
    StructBuilder& Add(std::string name, FieldType type, M S::*member) {
        m_type.members.push_back(
            FieldMember{std::move(name), std::make_shared<const FieldType>(std::move(type)),
                        [member](void* s) -> void* { return &(static_cast<S*>(s)->*member); }});
        return *this;
    }
    FieldType& m_type;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    template <class M>
    requires(!std::is_enum_v<M>) TypeBuilder& Field(std::string name, M T::*member) {
        m_info.fields.push_back(
            FieldInfo{std::move(name), detail::DescribeFieldType<M>(),
                      [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
        return *this;
    }

    // A number field whose value must lie in `range`.
    template <class M>
    requires(std::is_same_v<M, int> ||
             std::is_same_v<M, float>) TypeBuilder& Field(std::string name, M T::*member, FieldRange range) {
        FieldType type = detail::DescribeFieldType<M>();
        type.range = range;
        m_info.fields.push_back(FieldInfo{std::move(name), std::move(type), [member](Component& c) -> void* {
                                              return &(static_cast<T&>(c).*member);
                                          }});
        return *this;
    }

    // An enumeration, written by name in the editor data.
    template <class E>
    requires std::is_enum_v<E> TypeBuilder& Field(std::string name, E T::*member,
                                                  std::vector<EnumValue> values) {
        FieldType type;
        type.kind = FieldKind::Enum;
        type.enumValues = std::move(values);
        type.enumGet = [](const void* a) { return static_cast<int>(*static_cast<const E*>(a)); };
        type.enumSet = [](void* a, int v) { *static_cast<E*>(a) = static_cast<E>(v); };
        m_info.fields.push_back(FieldInfo{std::move(name), std::move(type), [member](Component& c) -> void* {
                                              return &(static_cast<T&>(c).*member);
                                          }});
        return *this;
    }

    TypeBuilder& Operation(std::string name, void (T::*fn)()) {
        return Add(std::move(name), ArgKind::None,
                   [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
    }
    TypeBuilder& Operation(std::string name, void (T::*fn)(int)) {
        return Add(std::move(name), ArgKind::Int,
                   [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(ArgOr<int>(a)); });
    }
    TypeBuilder& Operation(std::string name, void (T::*fn)(float)) {
        return Add(std::move(name), ArgKind::Float,
                   [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(ArgOr<float>(a)); });
    }
    TypeBuilder& Operation(std::string name, void (T::*fn)(bool)) {
        return Add(std::move(name), ArgKind::Bool,
                   [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(ArgOr<bool>(a)); });
    }
    TypeBuilder& Operation(std::string name, void (T::*fn)(const std::string&)) {
        return Add(std::move(name), ArgKind::String,
                   [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(ArgOr<std::string>(a)); });
    }

private:
    template <class A>
    static A ArgOr(const OpArg& arg) {
        if (const A* value = std::get_if<A>(&arg)) {
            return *value;
        }
        return A{};
    }
    TypeBuilder& Add(std::string name, ArgKind kind, std::function<void(Component&, const OpArg&)> fn) {
        m_info.operations.push_back(OperationInfo{std::move(name), kind, std::move(fn)});
        return *this;
    }
    TypeInfo& m_info;
};

} // namespace engine

#include "engine/scene/component.h"

namespace engine {

template <class T>
const TypeInfo& TypeInfo::Of() {
    static_assert(std::is_base_of_v<Component, T>, "TypeInfo::Of<T> needs a component type");
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = detail::TypeNameOf<T>();
        t.cppType = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            t.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        // A hook counts as overridden when T (or a base between T and Component) declares it.
        t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        t.hasOnGui = !std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>;
        if constexpr (detail::HasDescribe<T>) {
            TypeBuilder<T> builder(t);
            T::Describe(builder);
        }
        return t;
    }();
    return info;
}

} // namespace engine
