/*
 * Adds two types to the caller's registry; RegisterEngineComponents adds the same two itself.
 */
#include "engine/content/content_components.h"

#include "engine/content/scene_wiring.h"
#include "engine/scene/type_info.h"

namespace engine {

void RegisterContentComponents(TypeRegistry& registry) {
    registry.Add<OpenSceneOnStart>();
    registry.Add<ObjectSwitch>();
}

} // namespace engine
