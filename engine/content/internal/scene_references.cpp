#include "engine/content/internal/scene_reader.h"
#include "engine/scene/component.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine::content_detail {

namespace {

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

} // namespace

void SceneReader::IndexChildren() {
    const auto count = static_cast<std::int32_t>(m_out.objects.size());
    m_firstNamed.clear();
    m_firstNamed.reserve(m_out.objects.size());
    m_nextNamed.assign(m_out.objects.size(), -1);
    // From the last object back, so that each chain of equal names runs in file order.
    for (std::int32_t i = count - 1; i >= 0; --i) {
        const ObjectDesc& o = m_out.objects[static_cast<std::size_t>(i)];
        auto [it, added] = m_firstNamed.try_emplace(ChildKey{o.parent, o.name}, i);
        if (!added) {
            m_nextNamed[static_cast<std::size_t>(i)] = it->second;
            it->second = i;
        }
    }
}

void SceneReader::ResolveReferences() {
    IndexChildren(); // the objects are all read: their names stay put from here on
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

void SceneReader::Resolve(const FieldType& type, Value& value, Where& w) {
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
            Fail(WhereText(w), "expected a reference to a component (\"Path#Type\"), found " + Quote(text));
        }
        Target target = FindComponent(text.substr(0, hash), text.substr(hash + 1), w);
        const TypeInfo& found = *ComponentAt(target).type;
        if (!Accepts(type, found)) {
            Fail(WhereText(w), "expected a reference to a " + type.refTypeName + ", found " + Quote(text));
        }
        value.data = target;
    } else {
        value.data = ResolveCall(text, w);
    }
}

const ComponentDesc& SceneReader::ComponentAt(Target t) const {
    return m_out.objects[static_cast<std::size_t>(t.object)]
        .components[static_cast<std::size_t>(t.component)];
}

// The one object at `path`; a path that names none, or several, is refused.
std::int32_t SceneReader::FindObject(std::string_view path, const std::string& written,
                                     const Where& w) const {
    std::int32_t found = -1;
    int count = 0;
    Collect(-1, path, found, count);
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

// Every object at `path` below `parent` (-1: from the roots): a name may repeat among siblings,
// and the path may go on below more than one of them.
void SceneReader::Collect(std::int32_t parent, std::string_view path, std::int32_t& found, int& count) const {
    std::size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    auto named = m_firstNamed.find(ChildKey{parent, segment});
    if (named == m_firstNamed.end()) {
        return;
    }
    for (std::int32_t i = named->second; i >= 0; i = m_nextNamed[static_cast<std::size_t>(i)]) {
        if (slash == std::string_view::npos) {
            if (count++ == 0) {
                found = i;
            }
        } else {
            Collect(i, path.substr(slash + 1), found, count);
        }
    }
}

Target SceneReader::FindComponent(const std::string& path, const std::string& typeName,
                                  const Where& w) const {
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
BoundCall SceneReader::ResolveCall(const std::string& text, const Where& w) const {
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

// Whether a Ref field of `field` may point at a component of `type`, by a probe instance: type
// information does not record base classes. Cached for the file, which names the same pairs again and
// again; never beyond it, as another world's registry may reuse the addresses of types gone.
bool SceneReader::Accepts(const FieldType& field, const TypeInfo& type) {
    if (field.refTypeName == type.name) {
        return true;
    }
    if (!field.acceptsComponent || !type.create) {
        return false;
    }
    auto key = std::make_pair(&field, &type);
    auto it = m_accepts.find(key);
    if (it == m_accepts.end()) {
        std::unique_ptr<Component> probe = type.create();
        it = m_accepts.emplace(key, field.acceptsComponent(probe.get())).first;
    }
    return it->second;
}

} // namespace engine::content_detail
