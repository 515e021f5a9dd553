/*
 * Adds the component types of this folder to the type registry that the caller passes in.
 */
#include "ambient/ambient_module.h"

#include "ambient/AgentTraffic.h"
#include "ambient/Flying.h"
#include "ambient/PathPassenger.h"
#include "engine/scene/type_info.h"

void RegisterAmbientComponents(engine::TypeRegistry& registry) {
    registry.Add<PathPassenger>();
    registry.Add<AgentTraffic>();
    registry.Add<Flying>();
}
