/*
 * Copies the position of the player's car onto this object at each update; with no controls or no
 * car, nothing is written.
 */
#include "engine/vehicle/vehicle_anchor.h"

#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"

namespace engine {

void VehicleAnchor::Update() {
    const auto* controls = GetWorld().Find<DrivingControls>();
    if (const CarController* car = controls ? controls->PlayerVehicle().Get() : nullptr) {
        GetTransform().SetPosition(car->GetTransform().Position());
    }
}

} // namespace engine
