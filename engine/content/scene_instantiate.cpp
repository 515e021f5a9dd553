// Making a checked description into objects: every object and component first, then every field,
// inside one lifecycle batch, so that Awake sees references to objects that come later in the file.

#include "engine/content/internal/scene_description.h"
#include "engine/content/scene_file.h"
#include "engine/scene/world.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using namespace content_detail;

namespace {

// Writes description values into the fields of live components, turning Target indices into
// pointers on the way. It only refers to the three tables of Instantiate, so it must not outlive
// that call, and the tables must be complete before the first reference is applied.
struct Applier {
    const std::vector<SceneObject*>& objects;
    const std::vector<Component*>& components;
    const std::vector<std::uint32_t>& firstComponent;

    // All components lie in one flat list in object order, and `firstComponent` gives where each
    // object's share begins. With objects of 2, 0 and 3 components the starts are 0, 2 and 2, so
    // Target{2, 1} is entry 3. A negative object means a null reference. A target that names an
    // object alone has component -1 and must not be passed here.
    Component* ComponentOf(Target t) const {
        if (t.object < 0) {
            return nullptr;
        }
        return components[firstComponent[static_cast<std::size_t>(t.object)] +
                          static_cast<std::uint32_t>(t.component)];
    }

    // `address` must point at a live field of the C++ type that `type.kind` stands for, as the
    // casts check nothing. The value must hold the matching alternative, or std::get throws. Lists
    // and structs recurse with the address of each element or member.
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
            // The value is kept as an int, and the type's own setter stores it, rather than a cast
            // of the address as in the cases above.
            type.enumSet(address, std::get<int>(value.data));
            break;
        case FieldKind::List: {
            const auto& list = std::get<ValueList>(value.data);
            // Sized once, before any element address is taken, since growing a list may move its
            // elements. An empty list in the file therefore empties the field too.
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
            // The call stands outside the assertion, so the assignment does not depend on the
            // assertion's condition being evaluated.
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
                // Values pair with `type.members` by position, so an unset member still takes a
                // slot, as monostate. It is skipped, and the member keeps the value it already
                // has.
                if (!std::holds_alternative<std::monostate>(members[i].data)) {
                    Apply(*type.members[i].type, type.members[i].address(address), members[i]);
                }
            }
            break;
        }
        }
    }
};

// Adapts a description to the SceneContent interface. It shares ownership, so the description
// stays alive as long as this content does, and since it is only read, the same content can be
// instantiated again.
class DescribedScene final : public SceneContent {
public:
    explicit DescribedScene(std::shared_ptr<const SceneDescription> description)
        : m_description(std::move(description)) {}
    // The qualified name is needed: a plain Instantiate would find this member and not the free
    // function.
    void Instantiate(World& world) override { engine::Instantiate(world, *m_description); }

private:
    std::shared_ptr<const SceneDescription> m_description;
};

} // namespace

// Works in two passes over the same description. The first creates every object and component and
// records their pointers by index; the second sets the fields. A reference may point forward in
// the file, so no field can be applied until the first pass is done.
std::vector<SceneObject*> Instantiate(World& world, const SceneDescription& description) {
    const DescriptionData& data = description.Data();
    World::LifecycleBatch batch(world); // Awake and OnEnable wait until every field is set

    std::vector<SceneObject*> objects(data.objects.size());
    std::vector<Component*> components;
    // Only saves reallocations: the indices used later come from the list's real size, not from
    // this count.
    components.reserve(data.componentCount);
    std::vector<std::uint32_t> firstComponent(data.objects.size());
    for (std::size_t i = 0; i < data.objects.size(); ++i) {
        const ObjectDesc& o = data.objects[i];
        // A parent must come before its children in `data.objects`. Its slot is still null until
        // its own turn, and a child reached too early would be created without a parent.
        SceneObject* parent = o.parent >= 0 ? objects[static_cast<std::size_t>(o.parent)] : nullptr;
        SceneObject& object = world.CreateObject(o.name, parent);
        objects[i] = &object;
        object.SetTag(o.tag);
        object.SetLayer(o.layer);
        Transform& t = object.GetTransform();
        t.SetLocalPosition(o.position);
        t.SetLocalRotation(o.rotation);
        t.SetLocalScale(o.scale);
        // Done before the components are added, so they join an object that already has its
        // described active state.
        if (!o.active) {
            object.SetActive(false);
        }
        // Taken before this object's components are appended, so it is the index of the first of
        // them. For an object without components it equals the next object's start and is never
        // used to reach one.
        firstComponent[i] = static_cast<std::uint32_t>(components.size());
        for (const ComponentDesc& c : o.components) {
            Component& component = object.AddComponent(*c.type);
            if (!c.enabled) {
                component.SetEnabled(false);
            }
            // Exactly one entry for each described component, in the same order; the second pass
            // and every Target count on this.
            components.push_back(&component);
        }
    }

    Applier applier{objects, components, firstComponent};
    for (std::size_t i = 0; i < data.objects.size(); ++i) {
        const auto& descs = data.objects[i].components;
        for (std::size_t c = 0; c < descs.size(); ++c) {
            Component& component = *components[firstComponent[i] + c];
            // Only the fields recorded in the description are written; the others keep what the
            // component was created with.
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
