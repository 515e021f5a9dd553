#include "play/marker_colours.h"

#include "engine/media/shape.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "play/Parking.h"

#include <functional>

namespace marker_colours {

namespace {

// The passenger stop's trigger sits on this layer, as the boarding reads it.
constexpr int kStopLayer = 11;

// Visits `object` and, while `visit` says so, what is below it.
void Walk(engine::SceneObject& object, const std::function<bool(engine::SceneObject&)>& visit) {
    if (!visit(object)) {
        return;
    }
    for (engine::Transform* child : object.GetTransform().Children()) {
        Walk(child->Owner(), visit);
    }
}

int Recolour(engine::SceneObject& root, engine::Color colour) {
    int count = 0;
    Walk(root, [&](engine::SceneObject& object) {
        for (engine::Shape* shape : object.GetComponents<engine::Shape>()) {
            shape->color = {colour.r, colour.g, colour.b, shape->color.a};
            ++count;
        }
        return true;
    });
    return count;
}

bool IsStopTrigger(const engine::SceneObject& object) {
    const auto* collider = object.GetComponent<engine::Collider>();
    return object.Layer() == kStopLayer && collider && collider->isTrigger;
}

} // namespace

int Apply(engine::SceneObject& level, engine::SceneObject* bus) {
    int count = 0;
    Walk(level, [&](engine::SceneObject& object) {
        if (object.GetComponent<Parking>()) {
            count += Recolour(object, kBay);
            return false;
        }
        for (engine::Transform* child : object.GetTransform().Children()) {
            if (IsStopTrigger(child->Owner())) {
                count += Recolour(object, kStop);
                return false;
            }
        }
        return true;
    });
    if (bus) {
        Walk(*bus, [&](engine::SceneObject& object) {
            if (object.FindComponent("ArrowLookAt")) {
                count += Recolour(object, kArrow);
                return false;
            }
            return true;
        });
    }
    return count;
}

} // namespace marker_colours
