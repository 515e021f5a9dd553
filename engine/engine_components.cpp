/*
 * Passes one registry through each module's own registration function, so a single call covers
 * them all. A module added to the engine needs its call added here to be included.
 */
#include "engine/engine_components.h"

#include "engine/content/content_components.h"
#include "engine/media/media_components.h"
#include "engine/model/model_components.h"
#include "engine/physics/physics_components.h"
#include "engine/ui/ui_components.h"
#include "engine/vehicle/vehicle_components.h"

namespace engine {

void RegisterEngineComponents(TypeRegistry& registry) {
    RegisterContentComponents(registry);
    RegisterMediaComponents(registry);
    RegisterModelComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterVehicleComponents(registry);
    RegisterUiComponents(registry);
}

} // namespace engine
