#include "play/marker_colours.h"

#include "engine/media/shape.h"
#include "engine/model/model_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "play/BoxChecker.h"
#include "play/play_constants.h"
#include "progress/progress_keys.h"

#include <functional>
#include <string_view>

namespace marker_colours {

namespace {

// Visits `object` and, while `visit` says so, what is below it.
void Walk(engine::SceneObject& object, const std::function<bool(engine::SceneObject&)>& visit) {
    if (!visit(object)) {
        return;
    }
    for (engine::Transform* child : object.GetTransform().Children()) {
        Walk(child->Owner(), visit);
    }
}

// The paints of the markers' models (tools/art): the road markings' lines, the arrow with its rim,
// a shade darker, the way's chevrons and the bay's beacon. The arrow glows, so its glow takes the new colour
// too. A model's other materials (the bay's sign, its post) keep their own colours.
struct Paint {
    std::string_view material;
    float shade; // x the marker's colour
    float glow;  // x the marker's colour given off; 0: the model's own
};
constexpr Paint kPaints[] = {
    {"LineYellow", 1.0f, 0.0f},
    {"LineWhite", 1.0f, 0.0f},
    {"Arrow", 1.0f, 0.35f},
    {"ArrowEdge", 0.6f, 0.2f},
    // The way painted on the road, in the arrow's colour; the bay's beacon, in the bay's.
    {"Guide", 1.0f, 0.0f},
    {"Beacon", 1.0f, 0.0f},
};

engine::Color Scaled(engine::Color colour, float by) {
    return {colour.r * by, colour.g * by, colour.b * by, 1.0f};
}

// True when it changed a paint of the model (every paint the model may have, while the model
// itself is not loaded).
bool Repaint(engine::ModelRenderer& renderer, engine::Color colour) {
    const engine::Model* model = renderer.GetModel();
    bool changed = false;
    for (const Paint& paint : kPaints) {
        if (model && model->FindMaterial(paint.material) < 0) {
            continue;
        }
        renderer.SetColor(paint.material, Scaled(colour, paint.shade));
        if (paint.glow > 0.0f) {
            renderer.SetEmissive(paint.material, Scaled(colour, paint.glow));
        }
        changed = true;
    }
    return changed;
}

// What stands on a marker without being one: a body that can be knocked about (a cone), or the
// box that watches it. Cones keep the colour that says "keep clear".
bool IsProp(const engine::SceneObject& object) {
    return object.GetComponent<engine::RigidBody>() != nullptr ||
           object.GetComponent<BoxChecker>() != nullptr;
}

bool IsStopTrigger(const engine::SceneObject& object) {
    const auto* collider = object.GetComponent<engine::Collider>();
    return object.Layer() == play::layers::kStop && collider && collider->isTrigger;
}

} // namespace

bool Chosen(engine::World& world) {
    auto* store = world.Find<engine::ProgressStore>();
    return store && progress::ColourSafeMarkers(*store);
}

int Recolour(engine::SceneObject& root, engine::Color colour) {
    int count = 0;
    Walk(root, [&](engine::SceneObject& object) {
        if (IsProp(object)) {
            return false;
        }
        for (engine::Shape* shape : object.GetComponents<engine::Shape>()) {
            shape->color = {colour.r, colour.g, colour.b, shape->color.a};
            ++count;
        }
        for (engine::ModelRenderer* renderer : object.GetComponents<engine::ModelRenderer>()) {
            count += Repaint(*renderer, colour) ? 1 : 0;
        }
        return true;
    });
    return count;
}

int ApplyToStops(engine::SceneObject& level) {
    int count = 0;
    Walk(level, [&](engine::SceneObject& object) {
        for (engine::Transform* child : object.GetTransform().Children()) {
            if (IsStopTrigger(child->Owner())) {
                count += Recolour(object, kStop);
                return false;
            }
        }
        return true;
    });
    return count;
}

} // namespace marker_colours
