/*
 * Registers the front end's three component types with the type registry it is given.
 */
#include "frontend/frontend_module.h"

#include "engine/scene/type_info.h"
#include "frontend/LevelRecords.h"
#include "frontend/MainMenuScript.h"
#include "frontend/SettingsMenu.h"

void RegisterFrontendComponents(engine::TypeRegistry& registry) {
    registry.Add<MainMenuScript>();
    registry.Add<SettingsMenu>();
    registry.Add<LevelRecords>();
}
