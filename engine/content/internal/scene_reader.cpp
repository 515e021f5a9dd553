/*
 * Walks the JSON tree of one scene or template and fills m_out with a flat list of objects linked
 * by index. File checks the top level, ParseObject adds an object and calls itself for the
 * children, and ParseComponent reads each component, leaving its field values to ParseValue.
 * References are resolved last, when all the objects are in the list. A refusal goes through Fail,
 * which throws LoadError, so the walk ends at the first fault and m_out may be left partly filled.
 */
#include "engine/content/internal/scene_reader.h"

#include <string>

namespace engine::content_detail {

namespace {

// Shown when ParseObject meets an unknown key, so it must be kept in step with the keys tested
// there.
const char* const kObjectKeys = "name, active, tag, layer, position, rotation, scale, components, children";

} // namespace

void SceneReader::File(const Json& root, SceneFileKind kind) {
    if (kind == SceneFileKind::Scene) {
        // One key in all, and that one "objects", means that a misspelt or extra key at the top is
        // refused and not passed over.
        if (!root.is_object() || root.size() != 1 || !root.contains("objects")) {
            Fail("", "expected a scene, {\"objects\": [...]}, found " + DescribeTop(root, "objects"));
        }
        const Json& objects = root["objects"];
        if (!objects.is_array()) {
            Fail("objects", "expected an array of objects, found " + Describe(objects));
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Top-level objects have parent -1 and depth 0; `i` serves only to name an object that
            // has no usable name.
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

// ---- messages ----

void SceneReader::Fail(const std::string& where, const std::string& what) const {
    std::string message(m_label);
    message += ": ";
    if (!where.empty()) {
        message += where;
        message += ": ";
    }
    message += what;
    throw LoadError{std::move(message)};
}

// Names the first key that does not belong, or else the one that is missing: {"objects": [], "x":
// 1} gives the key "x", and {} gives no "objects".
std::string SceneReader::DescribeTop(const Json& root, const char* key) {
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

// Climbs from the object to its root, putting each parent's name in front, as in "Root/Arm/Hand".
// The loop ends because a parent is added before its children and so has a smaller index.
std::string SceneReader::Path(std::int32_t index) const {
    std::string path = m_out.objects[static_cast<std::size_t>(index)].name;
    for (std::int32_t p = m_out.objects[static_cast<std::size_t>(index)].parent; p >= 0;
         p = m_out.objects[static_cast<std::size_t>(p)].parent) {
        path.insert(0, m_out.objects[static_cast<std::size_t>(p)].name + "/");
    }
    return path;
}

std::string SceneReader::ObjectWhere(std::int32_t index) const {
    return "object " + Quote(Path(index), SIZE_MAX);
}

std::string SceneReader::WhereText(const Where& w) const {
    std::string text = ObjectWhere(w.object);
    // ParseObject sets objectKey and ParseComponent sets type and field, so a place uses one form
    // or the other. With a field and steps the text reads like: object "A/B", Type.field[2].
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

void SceneReader::Expected(const Where& w, const std::string& expected, const Json& found) const {
    Fail(WhereText(w), "expected " + expected + ", found " + Describe(found));
}

// ---- objects and components ----

void SceneReader::ParseObject(const Json& j, std::int32_t parent, std::size_t position, int depth) {
    // An object without a usable name is named by its position (built only for the message).
    auto nameless = [&] {
        return "object #" + std::to_string(position) +
               (parent >= 0 ? " under " + Quote(Path(parent), SIZE_MAX) : std::string(" at the top"));
    };
    if (!j.is_object()) {
        Fail(nameless(), "expected an object, found " + Describe(j));
    }
    // The name is looked up before the other keys are read, because their messages give the object
    // by its path.
    auto nameIt = j.find("name");
    if (nameIt == j.end()) {
        Fail(nameless(), "expected a \"name\", found none");
    }
    // '/' separates the names in a path, so a name that contained one would make paths ambiguous.
    if (!nameIt->is_string() || nameIt->get_ref<const std::string&>().empty() ||
        nameIt->get_ref<const std::string&>().find('/') != std::string::npos) {
        Fail(nameless(), "expected a name (a non-empty string without '/'), found " + Describe(*nameIt));
    }
    // Roots have depth 0, so kMaxDepth levels are accepted. The limit also bounds how deep this
    // function calls itself.
    if (depth >= kMaxDepth) {
        Fail(nameless(), "objects are nested more than " + std::to_string(kMaxDepth) + " deep");
    }

    // The size before the append is the index of the new object.
    const auto self = static_cast<std::int32_t>(m_out.objects.size());
    m_out.objects.emplace_back();
    {
        ObjectDesc& o = m_out.objects.back();
        o.name = nameIt->get<std::string>();
        o.parent = parent;
    }
    // Linking comes before the children are read, so siblings are chained in file order.
    Link(self, parent);

    const Json* children = nullptr;
    Where w;
    w.object = self;
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        const Json& value = item.value();
        // The object is reached by index, and the reference ends with each pass. Adding children
        // further down can move the whole vector, and a reference held until then would dangle.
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
            // Both ends are tested before the narrowing to int below. An unsigned value too large
            // for the signed type would read as negative and be refused as well.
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
    // nlohmann::json walks keys in sorted order, so "children" comes up before "components" and
    // "name". Waiting until the loop is over means this object is complete before its first child
    // is added.
    if (children) {
        for (std::size_t i = 0; i < children->size(); ++i) {
            ParseObject((*children)[i], self, i, depth + 1);
        }
    }
}

// Appends `self` to the sibling chain of its parent, or to the chain of roots when there is no
// parent. With objects 1 and 2 under 0, the first call sets firstChild and lastChild to 1; the
// second sets nextSibling of 1 to 2 and lastChild to 2. The references point into the vector, so
// no object may be added while they are in use.
void SceneReader::Link(std::int32_t self, std::int32_t parent) {
    std::int32_t& first =
        parent >= 0 ? m_out.objects[static_cast<std::size_t>(parent)].firstChild : m_firstRoot;
    std::int32_t& last = parent >= 0 ? m_out.objects[static_cast<std::size_t>(parent)].lastChild : m_lastRoot;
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

void SceneReader::ParseComponent(const Json& j, std::int32_t object, std::size_t position) {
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

    // The component is built apart and added only once it has been read in full.
    ComponentDesc c;
    // The description keeps pointers to the type and its fields, not copies, so the registered
    // types must outlive it.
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
                // "enabled" belongs to the component and is not one of the type's fields, so
                // w.field is null and the name is added by hand.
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
                // Set just for this value, so its faults name the field. It is cleared afterwards,
                // or a later fault in the component would be blamed on this field.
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

// Worded to stand in the brackets of the "no field named" message, with a form of its own for a
// type without fields.
std::string SceneReader::FieldList(const TypeInfo& type) {
    if (type.fields.empty()) {
        return type.name + " has no fields";
    }
    std::string list = "its fields are ";
    for (std::size_t i = 0; i < type.fields.size(); ++i) {
        list += (i ? ", " : "") + type.fields[i].name;
    }
    return list;
}

} // namespace engine::content_detail
