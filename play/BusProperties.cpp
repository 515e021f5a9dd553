/*
 * Binds the bus template's references to their field names and holds the shared routine that halts
 * a car.
 */
#include "play/BusProperties.h"

#include "engine/media/animator.h"
#include "engine/media/particle_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_controller.h"
#include "play/play_constants.h"

void BusProperties::Describe(engine::TypeBuilder<BusProperties>& t) {
    t.Field("rigidbody", &BusProperties::rigidbody);
    t.Field("vehicleController", &BusProperties::vehicleController);
    t.Field("passangersExit", &BusProperties::passangersExit);
    t.Field("lookAtPoint", &BusProperties::lookAtPoint);
    t.Field("parkingPoint", &BusProperties::parkingPoint);
    t.Field("busCamera", &BusProperties::busCamera);
    t.Field("waterSplash", &BusProperties::waterSplash);
}

void HaltBus(engine::CarController& car) {
    // Speed is zeroed directly rather than braked away. Control and engine stay off until other
    // code turns them on, as the garage hint does after boarding.
    car.SetCurrentSpeed(0.0f);
    car.canControl = false;
    car.engineRunning = false;
    car.brakeTorque = play::kHaltBrakeTorque;
    car.handbrakeInput = play::kHaltBrakeInput;
    car.brakeInput = play::kHaltBrakeInput;
}
