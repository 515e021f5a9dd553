#pragma once
// A scene object: name, tag, layer (0 to 31), active flag, transform, components. Objects belong
// to a scene; the world owns their memory. Create them with World::CreateObject.

#include "engine/base/assert.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_info.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Scene;
class World;

class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    // Activating runs Awake (first time) and OnEnable of the components that become active;
    // deactivating runs OnDisable and ends the timed sequences of every component on it and below.
    void SetActive(bool active);

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    World& GetWorld() const { return *m_world; }
    Scene* GetScene() const { return m_scene; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), TypeInfo::Of<T>());
        return ref;
    }
    // Creates a component of a registered type by its type information (scene files).
    Component& AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : m_components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // Depth-first from this object; inactive objects are searched too when `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* FindComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // "Canvas/PausePanel": the names from the root down.
    std::string Path() const;
    // A descendant by relative path ("PausePanel/Resume"), or nullptr.
    SceneObject* FindChild(std::string_view relativePath) const;
    SceneObject* Parent() const;
    SceneObject& ChildObject(std::size_t index) const;

private:
    friend class World;
    friend class Scene;
    void Attach(std::unique_ptr<Component> component, const TypeInfo& type);

    World* m_world;
    Scene* m_scene = nullptr;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroying = false;
    std::size_t m_ownerIndex = 0; // position in the world's object table
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) {
        return nullptr;
    }
    if (T* here = GetComponent<T>()) {
        return here;
    }
    for (Transform* child : m_transform.Children()) {
        if (T* found = child->Owner().GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->Parent()) {
        if (T* found = o->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

// Editor references may be left empty; switching an unset one is no error.
inline void SetActiveIfSet(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) {
        o->SetActive(active);
    }
}

template <class T>
T* Component::GetComponent() const {
    return m_owner->GetComponent<T>();
}

} // namespace engine
