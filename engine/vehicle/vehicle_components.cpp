/*
 * Hands the vehicle package's component types to the caller's registry in one call. Registration
 * goes by type, so a new component needs its header included here as well as an Add line below.
 */
#include "engine/vehicle/vehicle_components.h"

#include "engine/scene/type_info.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/coach_doors.h"
#include "engine/vehicle/follow_camera.h"
#include "engine/vehicle/player_driver.h"
#include "engine/vehicle/vehicle_anchor.h"
#include "engine/vehicle/vehicle_incidents.h"
#include "engine/vehicle/vehicle_lights.h"

namespace engine {

void RegisterVehicleComponents(TypeRegistry& registry) {
    registry.Add<CarController>();
    registry.Add<FollowCamera>();
    registry.Add<Autopilot>();
    registry.Add<PlayerDriver>();
    registry.Add<VehicleAnchor>();
    registry.Add<CoachDoors>();
    registry.Add<VehicleLights>();
    registry.Add<VehicleIncidents>();
}

} // namespace engine
