#pragma once
// Names kept as the game has always had them.
//
// The record at the root of every bus template, through which level play reaches the loaded bus
// (`GameManager::instance->busModel`). Everything is set in the template except `parkingPoint`,
// which the level moves: the pick-up pose when a level starts, the destination after boarding.

#include "engine/base/ref.h"
#include "engine/media/animator.h"
#include "engine/media/particle_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/vehicle/car_controller.h"

#include <vector>

class BusProperties : public engine::Component {
public:
    static constexpr const char* kTypeName = "BusProperties";
    static void Describe(engine::TypeBuilder<BusProperties>& t);

    engine::Ref<engine::RigidBody> rigidbody;
    engine::Ref<engine::CarController> vehicleController;
    // Passenger figures inside the bus, inactive in the template; sent walking out at parking.
    std::vector<engine::Ref<engine::Animator>> passangersExit;
    // Where boarding passengers walk to (put it at ground height by the door).
    engine::Ref<engine::SceneObject> lookAtPoint;
    // What the guide arrow points at; set at run time.
    engine::Ref<engine::SceneObject> parkingPoint;
    // The close-up camera, inactive in the template.
    engine::Ref<engine::SceneObject> busCamera;
    engine::Ref<engine::ParticleSystem> waterSplash;
};

// Stops the bus where it stands and holds it there: no speed, no control, the engine off, and every
// brake at play::kHaltBrakeInput (far past a full brake, so it locks the wheels). Boarding and parking both
// halt the bus this way before they move it.
void HaltBus(engine::CarController& car);
