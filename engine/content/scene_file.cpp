#include "engine/content/scene_file.h"

#include "engine/content/internal/json_text.h"
#include "engine/content/internal/scene_description.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <utility>

// Sections: the parser (objects, components, values), reference resolution, instantiation.

namespace engine {

using namespace content_detail;

SceneDescription::SceneDescription(std::unique_ptr<DescriptionData> data) : m_data(std::move(data)) {}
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
    return m_data->objects[static_cast<std::size_t>(m_data->roots.at(index))].name;
}

namespace {

// Deeper hierarchies than this are refused: no scene needs them, and the loader recurses.
constexpr int kMaxDepth = 128;

struct LoadError {
    std::string message;
};

const char* const kObjectKeys = "name, active, tag, layer, position, rotation, scale, components, children";

// Where a value sits, for messages: the object, and the component's field with list indices and
// struct members ("[2]", ".normal").
struct Where {
    std::int32_t object = -1;
    const TypeInfo* type = nullptr;
    const FieldInfo* field = nullptr;
    const char* objectKey = nullptr; // a key of the object itself ("position"), when not a field
    std::vector<std::string> steps;
};

bool IsNumber(const Json& j) {
    return j.is_number();
}

// Whether a value of this type can hold a reference (then it is resolved after the whole file).
bool HoldsReferences(const FieldType& type) {
    switch (type.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::Binding:
        return true;
    case FieldKind::List:
        return type.element && HoldsReferences(*type.element);
    default:
        return false;
    }
}

// Whether a Ref field of `field` may point at a component of `type`, by a probe instance: type
// information does not record base classes. Cached, as files name the same pairs again and again.
bool Accepts(const FieldType& field, const TypeInfo& type) {
    if (field.refTypeName == type.name) {
        return true;
    }
    if (!field.acceptsComponent || !type.create) {
        return false;
    }
    static std::mutex mutex;
    static std::map<std::pair<const FieldType*, const TypeInfo*>, bool> cache;
    std::lock_guard lock(mutex);
    auto key = std::make_pair(&field, &type);
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::unique_ptr<Component> probe = type.create();
        it = cache.emplace(key, field.acceptsComponent(probe.get())).first;
    }
    return it->second;
}

class Parser {
public:
    Parser(std::string_view label, const TypeRegistry& types, DescriptionData& out)
        : m_label(label), m_types(types), m_out(out) {}

    void File(const Json& root, SceneFileKind kind) {
        if (kind == SceneFileKind::Scene) {
            if (!root.is_object() || root.size() != 1 || !root.contains("objects")) {
                Fail("", "expected a scene, {\"objects\": [...]}, found " + DescribeTop(root, "objects"));
            }
            const Json& objects = root["objects"];
            if (!objects.is_array()) {
                Fail("objects", "expected an array of objects, found " + Describe(objects));
            }
            for (std::size_t i = 0; i < objects.size(); ++i) {
                ParseObject(objects[i], -1, i, 0);
            }
        } else {
            if (!root.is_object() || root.size() != 1 || !root.contains("object")) {
                Fail("", "expected a template, {\"object\": {...}}, found " + DescribeTop(root, "object"));
            }
            ParseObject(root["object"], -1, 0, 0);
        }
        ResolveReferences();
    }

private:
    // ---- messages ----

    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        std::string message(m_label);
        message += ": ";
        if (!where.empty()) {
            message += where;
            message += ": ";
        }
        message += what;
        throw LoadError{std::move(message)};
    }

    static std::string DescribeTop(const Json& root, const char* key) {
        if (root.is_object()) {
            for (const auto& item : root.items()) {
                if (item.key() != key) {
                    return "the key " + Quote(item.key());
                }
            }
            return "no " + Quote(key);
        }
        return Describe(root);
    }

    std::string Path(std::int32_t index) const {
        std::string path = m_out.objects[static_cast<std::size_t>(index)].name;
        for (std::int32_t p = m_out.objects[static_cast<std::size_t>(index)].parent; p >= 0;
             p = m_out.objects[static_cast<std::size_t>(p)].parent) {
            path = m_out.objects[static_cast<std::size_t>(p)].name + "/" + path;
        }
        return path;
    }

    std::string ObjectWhere(std::int32_t index) const { return "object " + Quote(Path(index), SIZE_MAX); }

    std::string WhereText(const Where& w) const {
        std::string text = ObjectWhere(w.object);
        if (w.objectKey) {
            return text + ", " + w.objectKey;
        }
        if (w.type) {
            text += ", " + w.type->name;
            if (w.field) {
                text += "." + w.field->name;
                for (const std::string& step : w.steps) {
                    text += step;
                }
            }
        }
        return text;
    }

    [[noreturn]] void Expected(const Where& w, const std::string& expected, const Json& found) const {
        Fail(WhereText(w), "expected " + expected + ", found " + Describe(found));
    }

    // ---- objects ----

    void ParseObject(const Json& j, std::int32_t parent, std::size_t position, int depth) {
        // An object without a usable name is named by its position (built only for the message).
        auto nameless = [&] {
            return "object #" + std::to_string(position) +
                   (parent >= 0 ? " under " + Quote(Path(parent), SIZE_MAX) : std::string(" at the top"));
        };
        if (!j.is_object()) {
            Fail(nameless(), "expected an object, found " + Describe(j));
        }
        auto nameIt = j.find("name");
        if (nameIt == j.end()) {
            Fail(nameless(), "expected a \"name\", found none");
        }
        if (!nameIt->is_string() || nameIt->get_ref<const std::string&>().empty() ||
            nameIt->get_ref<const std::string&>().find('/') != std::string::npos) {
            Fail(nameless(), "expected a name (a non-empty string without '/'), found " + Describe(*nameIt));
        }
        if (depth >= kMaxDepth) {
            Fail(nameless(), "objects are nested more than " + std::to_string(kMaxDepth) + " deep");
        }

        const auto self = static_cast<std::int32_t>(m_out.objects.size());
        m_out.objects.emplace_back();
        {
            ObjectDesc& o = m_out.objects.back();
            o.name = nameIt->get<std::string>();
            o.parent = parent;
        }
        Link(self, parent);

        const Json* children = nullptr;
        Where w;
        w.object = self;
        for (const auto& item : j.items()) {
            const std::string& key = item.key();
            const Json& value = item.value();
            ObjectDesc& o = m_out.objects[static_cast<std::size_t>(self)];
            w.objectKey = key.c_str();
            if (key == "name") {
                continue;
            } else if (key == "active") {
                if (!value.is_boolean()) {
                    Expected(w, "true or false", value);
                }
                o.active = value.get<bool>();
            } else if (key == "tag") {
                if (!value.is_string()) {
                    Expected(w, "a string", value);
                }
                o.tag = value.get<std::string>();
            } else if (key == "layer") {
                if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
                    value.get<std::int64_t>() > 31 ||
                    (value.is_number_unsigned() && value.get<std::uint64_t>() > 31)) {
                    Expected(w, "an integer from 0 to 31", value);
                }
                o.layer = value.get<int>();
            } else if (key == "position") {
                o.position = ReadVector<3>(value, w);
            } else if (key == "rotation") {
                o.rotation = ReadRotation(value, w);
            } else if (key == "scale") {
                o.scale = ReadVector<3>(value, w);
            } else if (key == "components") {
                if (!value.is_array()) {
                    Expected(w, "an array of components", value);
                }
                o.components.reserve(value.size());
                for (std::size_t i = 0; i < value.size(); ++i) {
                    ParseComponent(value[i], self, i);
                }
            } else if (key == "children") {
                if (!value.is_array()) {
                    Expected(w, "an array of objects", value);
                }
                children = &value; // after this object's own keys, so that objects stay depth first
            } else {
                Fail(ObjectWhere(self), "unknown key " + Quote(key) + " (an object has " + kObjectKeys + ")");
            }
        }
        if (children) {
            for (std::size_t i = 0; i < children->size(); ++i) {
                ParseObject((*children)[i], self, i, depth + 1);
            }
        }
    }

    void Link(std::int32_t self, std::int32_t parent) {
        std::int32_t& first =
            parent >= 0 ? m_out.objects[static_cast<std::size_t>(parent)].firstChild : m_firstRoot;
        std::int32_t& last =
            parent >= 0 ? m_out.objects[static_cast<std::size_t>(parent)].lastChild : m_lastRoot;
        if (last >= 0) {
            m_out.objects[static_cast<std::size_t>(last)].nextSibling = self;
        } else {
            first = self;
        }
        last = self;
        if (parent < 0) {
            m_out.roots.push_back(self);
        }
    }

    // ---- components ----

    void ParseComponent(const Json& j, std::int32_t object, std::size_t position) {
        auto where = [&] { return ObjectWhere(object) + ", component #" + std::to_string(position); };
        if (!j.is_object()) {
            Fail(where(), "expected a component, {\"type\": ..., \"fields\": {...}}, found " + Describe(j));
        }
        auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string()) {
            Fail(where(), "expected a \"type\" naming a component type, found " +
                              (typeIt == j.end() ? std::string("none") : Describe(*typeIt)));
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* type = m_types.Find(typeName);
        if (!type) {
            Fail(ObjectWhere(object), "unknown component type " + Quote(typeName));
        }
        if (!type->create) {
            Fail(ObjectWhere(object),
                 type->name + " cannot be created from a file (it has no default constructor)");
        }

        ComponentDesc c;
        c.type = type;
        Where w;
        w.object = object;
        w.type = type;
        for (const auto& item : j.items()) {
            const std::string& key = item.key();
            const Json& value = item.value();
            if (key == "type") {
                continue;
            } else if (key == "enabled") {
                if (!value.is_boolean()) {
                    Fail(WhereText(w) + ".enabled", "expected true or false, found " + Describe(value));
                }
                c.enabled = value.get<bool>();
            } else if (key == "fields") {
                if (!value.is_object()) {
                    Fail(WhereText(w), "expected \"fields\" to be an object, found " + Describe(value));
                }
                c.fields.reserve(value.size());
                for (const auto& field : value.items()) {
                    const FieldInfo* info = type->FindField(field.key());
                    if (!info) {
                        Fail(WhereText(w),
                             "no field named " + Quote(field.key()) + " (" + FieldList(*type) + ")");
                    }
                    w.field = info;
                    c.fields.push_back(FieldSetting{info, ParseValue(info->type, field.value(), w)});
                    w.field = nullptr;
                }
            } else {
                Fail(WhereText(w), "unknown key " + Quote(key) + " (a component has type, enabled, fields)");
            }
        }
        m_out.objects[static_cast<std::size_t>(object)].components.push_back(std::move(c));
        ++m_out.componentCount;
    }

    static std::string FieldList(const TypeInfo& type) {
        if (type.fields.empty()) {
            return type.name + " has no fields";
        }
        std::string list = "its fields are ";
        for (std::size_t i = 0; i < type.fields.size(); ++i) {
            list += (i ? ", " : "") + type.fields[i].name;
        }
        return list;
    }

    // ---- values ----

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

    // A number as a float; a value outside the float range is refused rather than made infinite.
    float ReadFloat(const Json& j, const Where& w, const std::string& expected, const Json& whole) const {
        if (!IsNumber(j)) {
            Expected(w, expected, whole);
        }
        double d = j.get<double>();
        if (!(std::fabs(d) <= FLT_MAX)) {
            Expected(w, "a number within the range of a float", j);
        }
        return static_cast<float>(d);
    }

    Quat ReadRotation(const Json& j, const Where& w) const {
        static const std::string expected =
            "a rotation ({\"euler\": [x, y, z]} in degrees, or {\"x\", \"y\", \"z\", \"w\"})";
        if (!j.is_object()) {
            Expected(w, expected, j);
        }
        if (j.size() == 1 && j.contains("euler")) {
            const Json& e = j["euler"];
            if (!e.is_array() || e.size() != 3) {
                Expected(w, expected, j);
            }
            Vec3 degrees(ReadFloat(e[0], w, expected, j), ReadFloat(e[1], w, expected, j),
                         ReadFloat(e[2], w, expected, j));
            return math::Euler(degrees);
        }
        if (j.size() != 4 || !j.contains("x") || !j.contains("y") || !j.contains("z") || !j.contains("w")) {
            Expected(w, expected, j);
        }
        Quat q(ReadFloat(j["w"], w, expected, j), ReadFloat(j["x"], w, expected, j),
               ReadFloat(j["y"], w, expected, j), ReadFloat(j["z"], w, expected, j));
        float length = glm::length(q);
        if (!(length > 1e-6f) || !std::isfinite(length)) {
            Expected(w, "a rotation (a quaternion of non-zero length)", j);
        }
        // Written-out unit quaternions come back bit for bit; others are made unit length.
        return std::fabs(length - 1.0f) <= 1e-5f ? q : q / length;
    }

    Color ReadColor(const Json& j, const Where& w) const {
        static const std::string expected =
            "a colour ([r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb\")";
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
                int channels[4] = {0, 0, 0, 255};
                bool ok = true;
                for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                    int hi = HexDigit(s[i + 1]);
                    int lo = HexDigit(s[i + 2]);
                    ok = ok && hi >= 0 && lo >= 0;
                    channels[i / 2] = hi * 16 + lo;
                }
                if (ok) {
                    return Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
                }
            }
            Expected(w, expected, j);
        }
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
            Expected(w, expected, j);
        }
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t i = 0; i < j.size(); ++i) {
            c[i] = ReadFloat(j[i], w, expected, j);
            if (c[i] < 0.0f || c[i] > 1.0f) {
                Expected(w, expected, j[i]); // most often a colour written in bytes (255)
            }
        }
        return Color{c[0], c[1], c[2], c[3]};
    }

    static int HexDigit(char ch) {
        if (ch >= '0' && ch <= '9') {
            return ch - '0';
        }
        if (ch >= 'a' && ch <= 'f') {
            return ch - 'a' + 10;
        }
        if (ch >= 'A' && ch <= 'F') {
            return ch - 'A' + 10;
        }
        return -1;
    }

    Value ParseValue(const FieldType& type, const Json& j, Where& w) const {
        switch (type.kind) {
        case FieldKind::Int:
            if (!j.is_number_integer() || (j.is_number_unsigned() && j.get<std::uint64_t>() > INT32_MAX) ||
                j.get<std::int64_t>() < INT32_MIN || j.get<std::int64_t>() > INT32_MAX) {
                Expected(w, "an integer", j);
            }
            return Value{j.get<int>()};
        case FieldKind::Float:
            return Value{ReadFloat(j, w, "a number", j)};
        case FieldKind::Bool:
            if (!j.is_boolean()) {
                Expected(w, "true or false", j);
            }
            return Value{j.get<bool>()};
        case FieldKind::String:
            if (!j.is_string()) {
                Expected(w, "a string", j);
            }
            return Value{j.get<std::string>()};
        case FieldKind::Vector2:
            return Value{ReadVector<2>(j, w)};
        case FieldKind::Vector3:
            return Value{ReadVector<3>(j, w)};
        case FieldKind::Quaternion:
            return Value{ReadRotation(j, w)};
        case FieldKind::Color:
            return Value{ReadColor(j, w)};
        case FieldKind::Enum:
            if (j.is_string()) {
                for (const EnumValue& e : type.enumValues) {
                    if (e.name == j.get_ref<const std::string&>()) {
                        return Value{e.value};
                    }
                }
            }
            Expected(w, EnumExpectation(type), j);
        case FieldKind::List: {
            if (!j.is_array()) {
                Expected(w, "an array", j);
            }
            ValueList list(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                w.steps.push_back("[" + std::to_string(i) + "]");
                list[i] = ParseValue(*type.element, j[i], w);
                w.steps.pop_back();
            }
            return Value{std::move(list)};
        }
        case FieldKind::ObjectRef:
            return ReadReference(j, w, Value{Target{}}, "a reference to an object");
        case FieldKind::ComponentRef:
            return ReadReference(j, w, Value{Target{}}, "a reference to a component (\"Path#Type\")");
        case FieldKind::Binding:
            return ReadReference(j, w, Value{BoundCall{}}, kBindingForm);
        case FieldKind::Struct:
            return ParseStruct(type, j, w);
        }
        Expected(w, "a value of a known kind", j);
    }

    // One entry per member, in member order; a member the file leaves out stays monostate and
    // keeps the struct's default.
    Value ParseStruct(const FieldType& type, const Json& j, Where& w) const {
        ValueList members(type.members.size());
        if (AllNumbers(type) && j.is_array()) {
            if (j.size() != type.members.size()) {
                Expected(w, StructExpectation(type), j);
            }
            for (std::size_t i = 0; i < members.size(); ++i) {
                w.steps.push_back("." + type.members[i].name);
                members[i] = ParseValue(*type.members[i].type, j[i], w);
                w.steps.pop_back();
            }
            return Value{std::move(members)};
        }
        if (!j.is_object()) {
            Expected(w, StructExpectation(type), j);
        }
        for (const auto& item : j.items()) {
            const std::string& key = item.key();
            const Json& value = item.value();
            auto member = std::find_if(type.members.begin(), type.members.end(),
                                       [&key](const FieldMember& m) { return m.name == key; });
            if (member == type.members.end()) {
                Fail(WhereText(w), "unknown member " + Quote(key) + " (" + StructExpectation(type) + ")");
            }
            const auto index = static_cast<std::size_t>(member - type.members.begin());
            w.steps.push_back("." + key);
            members[index] = ParseValue(*member->type, value, w);
            w.steps.pop_back();
        }
        return Value{std::move(members)};
    }

    static bool AllNumbers(const FieldType& type) {
        return std::all_of(type.members.begin(), type.members.end(),
                           [](const FieldMember& m) { return m.type->kind == FieldKind::Float; });
    }

    static std::string StructExpectation(const FieldType& type) {
        std::string names;
        for (std::size_t i = 0; i < type.members.size(); ++i) {
            names += (i ? ", " : "") + type.members[i].name;
        }
        if (!AllNumbers(type)) {
            return "an object of " + names;
        }
        return "an array of " + std::to_string(type.members.size()) + " numbers (" + names + ") or an object of them";
    }

    static constexpr const char* kBindingForm = "a bound operation (\"Path#Type.Operation(argument)\")";

    static std::string EnumExpectation(const FieldType& type) {
        std::string text = "one of ";
        for (std::size_t i = 0; i < type.enumValues.size(); ++i) {
            text += (i ? ", " : "") + type.enumValues[i].name;
        }
        return text;
    }

    Value ReadReference(const Json& j, const Where& w, Value none, const char* expected) const {
        if (j.is_null()) {
            return none;
        }
        if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
            Expected(w, expected, j);
        }
        return Value{Unresolved{j.get<std::string>()}};
    }

    // ---- references, once every object is known ----

    void ResolveReferences() {
        Where w;
        for (std::size_t o = 0; o < m_out.objects.size(); ++o) {
            w.object = static_cast<std::int32_t>(o);
            for (ComponentDesc& c : m_out.objects[o].components) {
                w.type = c.type;
                for (FieldSetting& setting : c.fields) {
                    if (HoldsReferences(setting.field->type)) {
                        w.field = setting.field;
                        Resolve(setting.field->type, setting.value, w);
                    }
                }
                w.field = nullptr;
            }
        }
    }

    void Resolve(const FieldType& type, Value& value, Where& w) {
        if (type.kind == FieldKind::List) {
            auto& list = std::get<ValueList>(value.data);
            for (std::size_t i = 0; i < list.size(); ++i) {
                w.steps.push_back("[" + std::to_string(i) + "]");
                Resolve(*type.element, list[i], w);
                w.steps.pop_back();
            }
            return;
        }
        auto* unresolved = std::get_if<Unresolved>(&value.data);
        if (!unresolved) {
            return; // null
        }
        std::string text = std::move(unresolved->text);
        if (type.kind == FieldKind::ObjectRef) {
            value.data = Target{FindObject(text, text, w), -1};
        } else if (type.kind == FieldKind::ComponentRef) {
            std::size_t hash = text.rfind('#');
            if (hash == std::string::npos || hash == 0 || hash + 1 == text.size()) {
                Fail(WhereText(w),
                     "expected a reference to a component (\"Path#Type\"), found " + Quote(text));
            }
            Target target = FindComponent(text.substr(0, hash), text.substr(hash + 1), w);
            const TypeInfo& found = *ComponentAt(target).type;
            if (!Accepts(type, found)) {
                Fail(WhereText(w),
                     "expected a reference to a " + type.refTypeName + ", found " + Quote(text));
            }
            value.data = target;
        } else {
            value.data = ResolveCall(text, w);
        }
    }

    const ComponentDesc& ComponentAt(Target t) const {
        return m_out.objects[static_cast<std::size_t>(t.object)]
            .components[static_cast<std::size_t>(t.component)];
    }

    // The one object at `path`; a path that names none, or several, is refused.
    std::int32_t FindObject(std::string_view path, const std::string& written, const Where& w) const {
        std::int32_t found = -1;
        int count = 0;
        Collect(m_firstRoot, path, found, count);
        if (count == 0) {
            Fail(WhereText(w),
                 "no object at " + Quote(path) +
                     (written.size() != path.size() ? " (in " + Quote(written) + ")" : std::string()));
        }
        if (count > 1) {
            Fail(WhereText(w),
                 Quote(path) + " names " + std::to_string(count) + " objects; give them different names");
        }
        return found;
    }

    void Collect(std::int32_t first, std::string_view path, std::int32_t& found, int& count) const {
        std::size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        for (std::int32_t i = first; i >= 0; i = m_out.objects[static_cast<std::size_t>(i)].nextSibling) {
            const ObjectDesc& o = m_out.objects[static_cast<std::size_t>(i)];
            if (o.name != segment) {
                continue;
            }
            if (slash == std::string_view::npos) {
                if (count++ == 0) {
                    found = i;
                }
            } else {
                Collect(o.firstChild, path.substr(slash + 1), found, count);
            }
        }
    }

    Target FindComponent(const std::string& path, const std::string& typeName, const Where& w) const {
        std::int32_t object = FindObject(path, path + "#" + typeName, w);
        const auto& components = m_out.objects[static_cast<std::size_t>(object)].components;
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (components[i].type->name == typeName) {
                return Target{object, static_cast<std::int32_t>(i)};
            }
        }
        Fail(WhereText(w), "object " + Quote(path) + " has no " + typeName + " component");
    }

    // "Canvas/Pause#GamePlayUIManager.OnPauseClick()", "Menu#MainMenuScript.MissionSelection(3)".
    BoundCall ResolveCall(const std::string& text, const Where& w) const {
        const std::size_t npos = std::string::npos;
        std::size_t open = text.find('(');
        std::size_t callEnd = open == npos ? text.size() : open; // the argument list is optional
        std::size_t hash = text.rfind('#', callEnd);             // object names may hold a '#'
        std::size_t dot = hash == npos ? npos : text.find('.', hash);
        bool wellFormed = hash != npos && hash > 0 && dot != npos && dot > hash + 1 && dot + 1 < callEnd &&
                          (open == npos || text.back() == ')');
        if (!wellFormed) {
            Fail(WhereText(w), std::string("expected ") + kBindingForm + ", found " + Quote(text));
        }
        std::string path = text.substr(0, hash);
        std::string typeName = text.substr(hash + 1, dot - hash - 1);
        std::string operation = text.substr(dot + 1, callEnd - dot - 1);
        std::string argument = open == npos ? std::string() : text.substr(open + 1, text.size() - open - 2);

        BoundCall call;
        call.target = FindComponent(path, typeName, w);
        const TypeInfo& type = *ComponentAt(call.target).type;
        const OperationInfo* op = type.FindOperation(operation);
        if (!op) {
            Fail(WhereText(w), type.name + " has no operation " + Quote(operation));
        }
        call.operation = op->name;
        call.argument = ReadArgument(*op, type, argument, text, w);
        return call;
    }

    OpArg ReadArgument(const OperationInfo& op, const TypeInfo& type, std::string_view written,
                       const std::string& text, const Where& w) const {
        std::size_t begin = written.find_first_not_of(" \t");
        std::size_t end = written.find_last_not_of(" \t");
        written =
            begin == std::string_view::npos ? std::string_view() : written.substr(begin, end - begin + 1);
        Json arg = written.empty() ? Json() : Json::parse(written.begin(), written.end(), nullptr, false);
        bool ok = false;
        OpArg result;
        switch (op.argument) {
        case ArgKind::None:
            ok = written.empty();
            break;
        case ArgKind::Int:
            ok = arg.is_number_integer() &&
                 !(arg.is_number_unsigned() && arg.get<std::uint64_t>() > INT32_MAX) &&
                 arg.get<std::int64_t>() >= INT32_MIN && arg.get<std::int64_t>() <= INT32_MAX;
            if (ok) {
                result = arg.get<int>();
            }
            break;
        case ArgKind::Float:
            ok = arg.is_number() && std::fabs(arg.get<double>()) <= FLT_MAX;
            if (ok) {
                result = static_cast<float>(arg.get<double>());
            }
            break;
        case ArgKind::Bool:
            ok = arg.is_boolean();
            if (ok) {
                result = arg.get<bool>();
            }
            break;
        case ArgKind::String:
            ok = arg.is_string();
            if (ok) {
                result = arg.get<std::string>();
            }
            break;
        }
        if (!ok) {
            static const char* const kinds[] = {"no argument", "an integer argument", "a number argument",
                                                "a true or false argument", "a quoted text argument"};
            Fail(WhereText(w), type.name + "." + op.name + " takes " + kinds[static_cast<int>(op.argument)] +
                                   ", found " + Quote(text));
        }
        return result;
    }

    std::string_view m_label;
    const TypeRegistry& m_types;
    DescriptionData& m_out;
    std::int32_t m_firstRoot = -1;
    std::int32_t m_lastRoot = -1;
};

// ---- instantiation ----

struct Applier {
    const std::vector<SceneObject*>& objects;
    const std::vector<Component*>& components;
    const std::vector<std::uint32_t>& firstComponent;

    Component* ComponentOf(Target t) const {
        if (t.object < 0) {
            return nullptr;
        }
        return components[firstComponent[static_cast<std::size_t>(t.object)] +
                          static_cast<std::uint32_t>(t.component)];
    }

    void Apply(const FieldType& type, void* address, const Value& value) const {
        switch (type.kind) {
        case FieldKind::Int:
            *static_cast<int*>(address) = std::get<int>(value.data);
            break;
        case FieldKind::Float:
            *static_cast<float*>(address) = std::get<float>(value.data);
            break;
        case FieldKind::Bool:
            *static_cast<bool*>(address) = std::get<bool>(value.data);
            break;
        case FieldKind::String:
            *static_cast<std::string*>(address) = std::get<std::string>(value.data);
            break;
        case FieldKind::Vector2:
            *static_cast<Vec2*>(address) = std::get<Vec2>(value.data);
            break;
        case FieldKind::Vector3:
            *static_cast<Vec3*>(address) = std::get<Vec3>(value.data);
            break;
        case FieldKind::Quaternion:
            *static_cast<Quat*>(address) = std::get<Quat>(value.data);
            break;
        case FieldKind::Color:
            *static_cast<Color*>(address) = std::get<Color>(value.data);
            break;
        case FieldKind::Enum:
            type.enumSet(address, std::get<int>(value.data));
            break;
        case FieldKind::List: {
            const auto& list = std::get<ValueList>(value.data);
            type.listResize(address, list.size());
            for (std::size_t i = 0; i < list.size(); ++i) {
                Apply(*type.element, type.listAt(address, i), list[i]);
            }
            break;
        }
        case FieldKind::ObjectRef: {
            Target t = std::get<Target>(value.data);
            *static_cast<Ref<SceneObject>*>(address) =
                Ref<SceneObject>(t.object < 0 ? nullptr : objects[static_cast<std::size_t>(t.object)]);
            break;
        }
        case FieldKind::ComponentRef: {
            bool assigned = type.assignComponent(address, ComponentOf(std::get<Target>(value.data)));
            ENGINE_ASSERT(assigned, "a component reference was checked when its file was read");
            break;
        }
        case FieldKind::Binding: {
            const auto& call = std::get<BoundCall>(value.data);
            auto& binding = *static_cast<Binding*>(address);
            binding.target = Ref<Component>(ComponentOf(call.target));
            binding.operation = call.operation;
            binding.argument = call.argument;
            break;
        }
        case FieldKind::Struct: {
            const auto& members = std::get<ValueList>(value.data);
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (!std::holds_alternative<std::monostate>(members[i].data)) {
                    Apply(*type.members[i].type, type.members[i].address(address), members[i]);
                }
            }
            break;
        }
        }
    }
};

class DescribedScene final : public SceneContent {
public:
    explicit DescribedScene(std::shared_ptr<const SceneDescription> description)
        : m_description(std::move(description)) {}
    void Instantiate(World& world) override { engine::Instantiate(world, *m_description); }

private:
    std::shared_ptr<const SceneDescription> m_description;
};

} // namespace

std::shared_ptr<const SceneDescription> ParseSceneFile(std::string_view text, std::string_view fileLabel,
                                                       SceneFileKind kind, const TypeRegistry& types,
                                                       std::string& error) {
    Json root;
    if (!ParseJson(text, fileLabel, root, error)) {
        return nullptr;
    }
    auto data = std::make_unique<DescriptionData>();
    data->label = std::string(fileLabel);
    try {
        Parser(fileLabel, types, *data).File(root, kind);
    } catch (const LoadError& e) {
        error = e.message;
        return nullptr;
    }
    return std::make_shared<const SceneDescription>(std::move(data));
}

std::shared_ptr<const SceneDescription> ReadSceneFile(const std::string& path, SceneFileKind kind,
                                                      const TypeRegistry& types, std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text, error)) {
        return nullptr;
    }
    return ParseSceneFile(text, path, kind, types, error);
}

std::vector<SceneObject*> Instantiate(World& world, const SceneDescription& description) {
    const DescriptionData& data = description.Data();
    World::LifecycleBatch batch(world); // Awake and OnEnable wait until every field is set

    std::vector<SceneObject*> objects(data.objects.size());
    std::vector<Component*> components;
    components.reserve(data.componentCount);
    std::vector<std::uint32_t> firstComponent(data.objects.size());
    for (std::size_t i = 0; i < data.objects.size(); ++i) {
        const ObjectDesc& o = data.objects[i];
        SceneObject* parent = o.parent >= 0 ? objects[static_cast<std::size_t>(o.parent)] : nullptr;
        SceneObject& object = world.CreateObject(o.name, parent);
        objects[i] = &object;
        object.SetTag(o.tag);
        object.SetLayer(o.layer);
        Transform& t = object.GetTransform();
        t.SetLocalPosition(o.position);
        t.SetLocalRotation(o.rotation);
        t.SetLocalScale(o.scale);
        if (!o.active) {
            object.SetActive(false);
        }
        firstComponent[i] = static_cast<std::uint32_t>(components.size());
        for (const ComponentDesc& c : o.components) {
            Component& component = object.AddComponent(*c.type);
            if (!c.enabled) {
                component.SetEnabled(false);
            }
            components.push_back(&component);
        }
    }

    Applier applier{objects, components, firstComponent};
    for (std::size_t i = 0; i < data.objects.size(); ++i) {
        const auto& descs = data.objects[i].components;
        for (std::size_t c = 0; c < descs.size(); ++c) {
            Component& component = *components[firstComponent[i] + c];
            for (const FieldSetting& setting : descs[c].fields) {
                applier.Apply(setting.field->type, setting.field->address(component), setting.value);
            }
        }
    }

    std::vector<SceneObject*> roots;
    roots.reserve(data.roots.size());
    for (std::int32_t r : data.roots) {
        roots.push_back(objects[static_cast<std::size_t>(r)]);
    }
    return roots;
}

std::unique_ptr<SceneContent> MakeSceneContent(std::shared_ptr<const SceneDescription> description) {
    return std::make_unique<DescribedScene>(std::move(description));
}

} // namespace engine
