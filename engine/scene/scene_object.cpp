/*
 * Keeps an object's active state and components, and walks the transform hierarchy to build and
 * resolve paths. The object records its own changes and hands their effects to the world:
 * PropagateActive when its state in the hierarchy changes, RegisterComponent when a component is
 * attached.
 */
#include "engine/scene/scene_object.h"

#include "engine/scene/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : m_world(&world), m_name(std::move(name)), m_transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    ENGINE_ASSERT(layer >= 0 && layer <= 31, "layers are numbered 0 to 31");
    m_layer = layer;
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active || IsDestroyed()) {
        return;
    }
    m_activeSelf = active;
    SceneObject* parent = Parent();
    // Under an inactive parent, activating sets only the object's own flag: hierarchy stays false,
    // equal to the stored state, and nothing is propagated.
    bool hierarchy = active && (!parent || parent->m_activeInHierarchy);
    if (hierarchy != m_activeInHierarchy) {
        m_world->PropagateActive(*this, hierarchy);
    }
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    ENGINE_ASSERT(type.create,
                  "this component type cannot be created by name: give it a default constructor");
    std::unique_ptr<Component> component = type.create();
    Component& ref = *component;
    Attach(std::move(component), type);
    return ref;
}

void SceneObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    ENGINE_ASSERT(!IsDestroyed(), "AddComponent on a destroyed object");
    // Owner and type are set before the world is told, so it receives a complete component. The
    // reference outlives the move because the component stays at its heap address.
    component->m_owner = this;
    component->m_type = &type;
    Component& ref = *component;
    m_components.push_back(std::move(component));
    m_world->RegisterComponent(ref);
}

Component* SceneObject::FindComponent(std::string_view typeName) const {
    for (const auto& c : m_components) {
        if (!c->IsDestroyed() && c->TypeName() == typeName) {
            return c.get();
        }
    }
    return nullptr;
}

std::string SceneObject::Path() const {
    std::string path = m_name;
    for (const SceneObject* o = Parent(); o; o = o->Parent()) {
        path.insert(0, o->m_name + "/");
    }
    return path;
}

// For "PausePanel/Resume" the first live child named "PausePanel" is entered, then "Resume" is
// sought there. There is no going back to a second "PausePanel" if that fails. An empty path
// returns this object.
SceneObject* SceneObject::FindChild(std::string_view relativePath) const {
    const SceneObject* current = this;
    while (!relativePath.empty()) {
        std::size_t slash = relativePath.find('/');
        std::string_view part = relativePath.substr(0, slash);
        const SceneObject* next = nullptr;
        for (Transform* child : current->m_transform.Children()) {
            if (child->Owner().m_name == part && !child->Owner().IsDestroyed()) {
                next = &child->Owner();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        relativePath = slash == std::string_view::npos ? std::string_view() : relativePath.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

SceneObject* SceneObject::Parent() const {
    Transform* parent = m_transform.Parent();
    return parent ? &parent->Owner() : nullptr;
}

SceneObject& SceneObject::ChildObject(std::size_t index) const {
    return m_transform.Child(index).Owner();
}

} // namespace engine
