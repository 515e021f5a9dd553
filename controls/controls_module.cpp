#include "controls/controls_module.h"

#include "controls/ArrowLookAt.h"
#include "controls/lookAt.h"
#include "engine/scene/type_info.h"

void RegisterControlsComponents(engine::TypeRegistry& registry) {
    registry.Add<lookAt>();
    registry.Add<ArrowLookAt>();
}
