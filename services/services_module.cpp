/*
 * Adds the component types of this folder to the caller's registry; a new component needs its own
 * include and Add line here.
 */
#include "services/services_module.h"

#include "engine/scene/type_info.h"
#include "services/AdsScript.h"
#include "services/DOVibration.h"
#include "services/GoogleAdMobController.h"
#include "services/MenuPanel.h"
#include "services/MobileNotificationManager.h"

void RegisterServicesComponents(engine::TypeRegistry& registry) {
    registry.Add<GoogleAdMobController>();
    registry.Add<AdsScript>();
    registry.Add<MenuPanel>();
    registry.Add<MobileNotificationManager>();
    registry.Add<DOVibration>();
}
