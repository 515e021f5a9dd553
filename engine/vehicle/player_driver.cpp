/*
 * Passes the player's input on to a car. While enabled, the component is attached to the world's
 * DrivingControls, and whatever input reaches Drive goes to the car that Car() resolves, unless an
 * active autopilot is on that car.
 */
#include "engine/vehicle/player_driver.h"

#include "engine/scene/world.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"

namespace engine {

void PlayerDriver::OnEnable() {
    if (auto* controls = GetWorld().Find<DrivingControls>()) {
        controls->Attach(*this);
    }
}

// The neutral input goes through Drive as well, so a car under an active autopilot keeps the input
// it has.
void PlayerDriver::OnDisable() {
    if (auto* controls = GetWorld().Find<DrivingControls>()) {
        controls->Detach(*this);
    }
    // Let go of the controls: a bus hidden with the throttle held must not drive off when shown.
    Drive(DrivingInput{});
}

CarController* PlayerDriver::Car() const {
    if (CarController* given = car.Get()) {
        return given;
    }
    return GetComponent<CarController>();
}

bool PlayerDriver::IsAutopiloted() const {
    const CarController* driven = Car();
    if (!driven) {
        return false;
    }
    // Looks on the car's own object, not this one, since `car` may name a vehicle elsewhere.
    for (const Autopilot* pilot : driven->Owner().GetComponents<Autopilot>()) {
        if (pilot->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

void PlayerDriver::Drive(const DrivingInput& input) {
    CarController* driven = Car();
    if (driven && !IsAutopiloted()) {
        driven->SetInput(input);
    }
}

} // namespace engine
