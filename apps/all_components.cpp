/*
 * Fills one type registry by handing it to the engine's registration function first and then to
 * those of the seven game folders, so that a new folder's components reach it through one more
 * call here.
 */
#include "apps/all_components.h"

#include "ambient/ambient_module.h"
#include "classic/classic_module.h"
#include "controls/controls_module.h"
#include "engine/engine_components.h"
#include "frontend/frontend_module.h"
#include "play/play_module.h"
#include "progress/progress_module.h"
#include "services/services_module.h"

namespace busgame {

void RegisterAllComponents(engine::TypeRegistry& types) {
    engine::RegisterEngineComponents(types);
    RegisterProgressComponents(types);
    RegisterServicesComponents(types);
    RegisterPlayComponents(types);
    RegisterFrontendComponents(types);
    RegisterControlsComponents(types);
    RegisterAmbientComponents(types);
    RegisterClassicComponents(types);
}

} // namespace busgame
