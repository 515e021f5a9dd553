/*
 * Adds the three component types to the caller's type registry in one call and keeps no state
 * itself.
 */
#include "engine/model/model_components.h"

#include "engine/model/model_renderer.h"
#include "engine/model/rolling_wheels.h"
#include "engine/model/walk_cycle.h"
#include "engine/scene/type_info.h"

namespace engine {

void RegisterModelComponents(TypeRegistry& registry) {
    registry.Add<ModelRenderer>();
    registry.Add<WalkCycle>();
    registry.Add<RollingWheels>();
}

} // namespace engine
