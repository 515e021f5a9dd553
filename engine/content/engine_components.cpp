#include "engine/content/engine_components.h"

#include "engine/media/shape.h"
#include "engine/scene/type_info.h"

namespace engine {

void RegisterEngineComponents(TypeRegistry& registry) {
    registry.Add<Shape>();
}

} // namespace engine
