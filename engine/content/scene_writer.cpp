/*
 * Turns live object trees into scene-file JSON in two passes. Building a Writer walks the roots
 * and records a path for each object. Object then writes a tree from the top, calling itself for
 * children and Component for components, and Component hands each field's type and address to
 * Value, which picks the JSON form. The map holds raw object pointers, so the objects must stay
 * alive and keep their names and parents until the text is made.
 */
#include "engine/content/scene_writer.h"

#include "engine/scene/world.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <unordered_map>

namespace engine {

namespace {

using Out = nlohmann::ordered_json; // keys in the order a person reads them

// The shortest text that reads back as the same float, so files stay readable ("0.1", not
// "0.10000000149011612").
Out Number(float value) {
    // The JSON library prints numbers as doubles, so a float stored directly would show its
    // widened digits. Going through the float's own shortest text gives the double nearest to that
    // text: 0.1f becomes "0.1", then the double 0.1, which prints as 0.1.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return Out(std::strtod(buffer, nullptr));
}

class Writer {
public:
    // The paths must be complete before the first Object call, because a field may refer to an
    // object that is written later or under another root.
    explicit Writer(const std::vector<SceneObject*>& roots) {
        for (SceneObject* root : roots) {
            Index(*root, root->Name());
        }
    }

    Out Object(SceneObject& object) {
        Out o = Out::object();
        Transform& t = object.GetTransform();
        Quat q = t.LocalRotation();
        o["name"] = object.Name();
        o["active"] = object.ActiveSelf();
        o["tag"] = object.Tag();
        o["layer"] = object.Layer();
        o["position"] = Vector(t.LocalPosition());
        o["rotation"] = {{"x", Number(q.x)}, {"y", Number(q.y)}, {"z", Number(q.z)}, {"w", Number(q.w)}};
        o["scale"] = Vector(t.LocalScale());
        Out components = Out::array();
        for (const auto& c : object.Components()) {
            // A component marked destroyed can still be in the list; it is left out, as destroyed
            // children are below.
            if (!c->IsDestroyed()) {
                components.push_back(Component(*c));
            }
        }
        o["components"] = std::move(components);
        Out children = Out::array();
        for (Transform* child : t.Children()) {
            if (!child->Owner().IsDestroyed()) {
                children.push_back(Object(child->Owner()));
            }
        }
        o["children"] = std::move(children);
        return o;
    }

private:
    void Index(SceneObject& object, const std::string& path) {
        m_paths.emplace(&object, path);
        for (Transform* child : object.GetTransform().Children()) {
            Index(child->Owner(), path + "/" + child->Owner().Name());
        }
    }

    // Inside Writer this method's name hides the engine's class, hence engine::Component in the
    // signatures here.
    Out Component(engine::Component& component) {
        const TypeInfo& type = component.Type();
        Out fields = Out::object();
        for (const FieldInfo& field : type.fields) {
            fields[field.name] = Value(field.type, field.address(component));
        }
        return Out{{"type", type.name}, {"enabled", component.IsEnabled()}, {"fields", std::move(fields)}};
    }

    template <int N>
    static Out Vector(const glm::vec<N, float>& v) {
        Out a = Out::array();
        for (int i = 0; i < N; ++i) {
            a.push_back(Number(v[i]));
        }
        return a;
    }

    // Null stands for both an unset reference and an object outside the written roots; the two
    // cannot be told apart in the file.
    Out Path(const SceneObject* object) const {
        auto it = object ? m_paths.find(object) : m_paths.end();
        return it == m_paths.end() ? Out() : Out(it->second);
    }

    // Gives "path#Type", for example "Canvas/Menu#ObjectSwitch", or an empty string for null or an
    // owner without a path. Callers turn the empty string into JSON null.
    std::string ComponentPath(engine::Component* c) const {
        auto it = c ? m_paths.find(&c->Owner()) : m_paths.end();
        return it == m_paths.end() ? std::string() : it->second + "#" + std::string(c->TypeName());
    }

    // Nothing checks the address against the type: type.kind alone decides the cast, so the two
    // must come from the same field, list element or struct member. Lists and structs call back in
    // here for their parts, so they can nest to any depth.
    Out Value(const FieldType& type, void* address) {
        switch (type.kind) {
        case FieldKind::Int:
            return *static_cast<int*>(address);
        case FieldKind::Float:
            return Number(*static_cast<float*>(address));
        case FieldKind::Bool:
            return *static_cast<bool*>(address);
        case FieldKind::String:
            return *static_cast<std::string*>(address);
        case FieldKind::Vector2:
            return Vector(*static_cast<Vec2*>(address));
        case FieldKind::Vector3:
            return Vector(*static_cast<Vec3*>(address));
        case FieldKind::Quaternion: {
            Quat q = *static_cast<Quat*>(address);
            return {{"x", Number(q.x)}, {"y", Number(q.y)}, {"z", Number(q.z)}, {"w", Number(q.w)}};
        }
        case FieldKind::Color: {
            Color c = *static_cast<Color*>(address);
            return Out::array({Number(c.r), Number(c.g), Number(c.b), Number(c.a)});
        }
        case FieldKind::Enum: {
            // The value is written by name when the type lists it, and the first match wins if two
            // names share a number.
            int value = type.enumGet(address);
            for (const EnumValue& e : type.enumValues) {
                if (e.value == value) {
                    return e.name;
                }
            }
            return value; // not one of the names; the loader will say so
        }
        case FieldKind::List: {
            Out a = Out::array();
            std::size_t n = type.listSize(address);
            for (std::size_t i = 0; i < n; ++i) {
                a.push_back(Value(*type.element, type.listAt(address, i)));
            }
            return a;
        }
        case FieldKind::ObjectRef:
            return Path(static_cast<Ref<SceneObject>*>(address)->Get());
        case FieldKind::ComponentRef: {
            std::string path = ComponentPath(type.readComponent(address));
            return path.empty() ? Out() : Out(path);
        }
        case FieldKind::Binding: {
            // A binding becomes one string, path#Type.operation(argument): a bool true for
            // SetTargetActive ends in ".SetTargetActive(true)". Without a reachable target there
            // is no path to write, so the whole binding becomes null and its operation and
            // argument are lost.
            const auto& b = *static_cast<Binding*>(address);
            std::string path = ComponentPath(b.target.Get());
            if (path.empty()) {
                return Out();
            }
            // Stays empty when the argument holds none of the four types tested below, which gives
            // "operation()".
            std::string argument;
            if (const int* i = std::get_if<int>(&b.argument)) {
                argument = std::to_string(*i);
            } else if (const float* f = std::get_if<float>(&b.argument)) {
                // Dumping keeps the decimal point, so 2.0f is written as 2.0 and stays distinct
                // from the int 2.
                argument = Number(*f).dump();
            } else if (const bool* v = std::get_if<bool>(&b.argument)) {
                argument = *v ? "true" : "false";
            } else if (const std::string* s = std::get_if<std::string>(&b.argument)) {
                // Dumping adds the quotes and escapes, so a quote mark or backslash in the text
                // cannot end the argument early.
                argument = Out(*s).dump();
            }
            return path + "." + b.operation + "(" + argument + ")";
        }
        case FieldKind::Struct: {
            Out o = Out::object();
            for (const FieldMember& member : type.members) {
                o[member.name] = Value(*member.type, member.address(address));
            }
            return o;
        }
        }
        // Reached when the kind matches no case above; the field is then written as null.
        return Out();
    }

    // Each indexed object's path from its root, such as "Canvas/Menu/Settings". Filled by the
    // constructor and not changed afterwards.
    std::unordered_map<const SceneObject*, std::string> m_paths;
};

} // namespace

std::string WriteSceneFile(const std::vector<SceneObject*>& roots, SceneFileKind kind) {
    Writer writer(roots);
    Out file = Out::object();
    if (kind == SceneFileKind::Template) {
        // Must come before front(), which is undefined on an empty vector. A scene has no such
        // limit: with no roots it is written with an empty "objects" array.
        ENGINE_ASSERT(roots.size() == 1, "a template has exactly one root object");
        file["object"] = writer.Object(*roots.front());
    } else {
        Out objects = Out::array();
        for (SceneObject* root : roots) {
            objects.push_back(writer.Object(*root));
        }
        file["objects"] = std::move(objects);
    }
    // Indents by two spaces. By default dump throws if a string is not valid UTF-8, so bad text in
    // a name or field stops the write.
    return file.dump(2) + "\n";
}

} // namespace engine
