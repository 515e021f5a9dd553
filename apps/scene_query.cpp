#include "apps/scene_query.h"

#include "engine/media/camera.h"
#include "engine/media/shape.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/vehicle/driving_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace busgame {

void ForEachObjectBelow(engine::SceneObject& root, const std::function<void(engine::SceneObject&)>& visit) {
    visit(root);
    // A copy: a visitor may change the hierarchy (a scripted click can).
    const std::vector<engine::Transform*> children = root.GetTransform().Children();
    for (engine::Transform* child : children) {
        ForEachObjectBelow(child->Owner(), visit);
    }
}

void ForEachObject(engine::World& world, const std::function<void(engine::SceneObject&)>& visit) {
    for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        const std::vector<engine::SceneObject*> roots = scene->Roots();
        for (engine::SceneObject* root : roots) {
            ForEachObjectBelow(*root, visit);
        }
    }
}

engine::Component* FindComponentByType(engine::World& world, std::string_view typeName) {
    engine::Component* found = nullptr;
    ForEachObject(world, [&](engine::SceneObject& object) {
        if (!found) {
            found = object.FindComponent(typeName);
        }
    });
    return found;
}

void* FieldAddress(engine::Component& component, std::string_view name, engine::FieldKind kind) {
    const engine::FieldInfo* field = component.Type().FindField(name);
    if (!field || field->type.kind != kind) {
        return nullptr;
    }
    return field->address(component);
}

std::optional<float> ReadFloatField(engine::Component& component, std::string_view name) {
    if (auto* value = static_cast<float*>(FieldAddress(component, name, engine::FieldKind::Float))) {
        return *value;
    }
    return std::nullopt;
}

std::optional<bool> ReadBoolField(engine::Component& component, std::string_view name) {
    if (auto* value = static_cast<bool*>(FieldAddress(component, name, engine::FieldKind::Bool))) {
        return *value;
    }
    return std::nullopt;
}

engine::SceneObject* ReadObjectField(engine::Component& component, std::string_view name) {
    auto* ref = static_cast<engine::Ref<engine::SceneObject>*>(
        FieldAddress(component, name, engine::FieldKind::ObjectRef));
    return ref ? ref->Get() : nullptr;
}

engine::Component* ReadComponentField(engine::Component& component, std::string_view name) {
    const engine::FieldInfo* field = component.Type().FindField(name);
    if (!field || field->type.kind != engine::FieldKind::ComponentRef || !field->type.readComponent) {
        return nullptr;
    }
    return field->type.readComponent(field->address(component));
}

std::vector<engine::Component*> ReadComponentListField(engine::Component& component, std::string_view name) {
    std::vector<engine::Component*> out;
    const engine::FieldInfo* field = component.Type().FindField(name);
    if (!field || field->type.kind != engine::FieldKind::List || !field->type.element ||
        field->type.element->kind != engine::FieldKind::ComponentRef || !field->type.element->readComponent) {
        return out;
    }
    void* list = field->address(component);
    const std::size_t size = field->type.listSize(list);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(field->type.element->readComponent(field->type.listAt(list, i)));
    }
    return out;
}

std::optional<int> BoundArgument(const engine::Button& button, std::string_view operation) {
    for (const engine::Binding& binding : button.onClick) {
        if (binding.operation == operation) {
            if (const int* value = std::get_if<int>(&binding.argument)) {
                return *value;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

engine::Button* FindButtonBoundTo(engine::World& world, std::string_view operation,
                                  std::optional<int> argument) {
    engine::Button* interactable = nullptr;
    engine::Button* shown = nullptr;
    ForEachObject(world, [&](engine::SceneObject& object) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        for (engine::Button* button : object.GetComponents<engine::Button>()) {
            if (!button->IsActiveAndEnabled()) {
                continue;
            }
            for (const engine::Binding& binding : button->onClick) {
                if (binding.operation != operation) {
                    continue;
                }
                const int* value = std::get_if<int>(&binding.argument);
                if (argument && (!value || *value != *argument)) {
                    continue;
                }
                if (button->interactable && !interactable) {
                    interactable = button;
                } else if (!shown) {
                    shown = button;
                }
            }
        }
    });
    return interactable ? interactable : shown;
}

std::string DescribePlayerVehicle(engine::World& world) {
    const auto* controls = world.Find<engine::DrivingControls>();
    engine::CarController* car = controls ? controls->PlayerVehicle().Get() : nullptr;
    if (!car) {
        return "no bus in play";
    }
    const engine::Shape* biggest = nullptr;
    float volume = -1.0f;
    ForEachObjectBelow(car->Owner(), [&](engine::SceneObject& object) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        for (const engine::Shape* shape : object.GetComponents<engine::Shape>()) {
            const engine::Vec3 size = shape->size * object.GetTransform().LossyScale();
            if (shape->IsEnabled() && std::abs(size.x * size.y * size.z) > volume) {
                volume = std::abs(size.x * size.y * size.z);
                biggest = shape;
            }
        }
    });
    if (!biggest) {
        return "bus without shapes";
    }
    bool inView = false;
    if (engine::Camera* camera = engine::Camera::Drawn(world)) {
        const engine::Vec3 p = camera->WorldToScreenPoint(car->Owner().GetTransform().Position());
        inView = p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(world.Screen().width) &&
                 p.y < static_cast<float>(world.Screen().height);
    }
    const auto byte = [](float c) {
        return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", byte(biggest->color.r), byte(biggest->color.g),
                  byte(biggest->color.b));
    return std::string("bus colour ") + colour + (inView ? ", in view" : ", out of view");
}

} // namespace busgame
