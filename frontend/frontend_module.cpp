/*
 * Registers the front end's component types, from the main menu to the showroom card, with the
 * type registry that the caller passes in.
 */
#include "frontend/frontend_module.h"

#include "engine/scene/type_info.h"
#include "frontend/BusFacts.h"
#include "frontend/LevelRecords.h"
#include "frontend/MainMenuScript.h"
#include "frontend/SettingsMenu.h"
#include "frontend/ShowroomCard.h"

void RegisterFrontendComponents(engine::TypeRegistry& registry) {
    registry.Add<MainMenuScript>();
    registry.Add<SettingsMenu>();
    registry.Add<LevelRecords>();
    registry.Add<BusFacts>();
    registry.Add<ShowroomCard>();
}
