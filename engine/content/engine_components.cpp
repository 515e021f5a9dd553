/*
 * Adds the engine's components to the caller's registry: three types directly, the physics and UI
 * ones through their own functions. The two scene-wiring types are added here without calling
 * RegisterContentComponents.
 */
#include "engine/content/engine_components.h"

#include "engine/content/scene_wiring.h"
#include "engine/media/shape.h"
#include "engine/physics/physics_components.h"
#include "engine/scene/type_info.h"
#include "engine/ui/ui_components.h"

namespace engine {

void RegisterEngineComponents(TypeRegistry& registry) {
    registry.Add<Shape>();
    registry.Add<OpenSceneOnStart>();
    registry.Add<ObjectSwitch>();
    RegisterPhysicsComponents(registry);
    RegisterUiComponents(registry);
}

} // namespace engine
