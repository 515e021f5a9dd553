/*
 * Turns the bus's arrival into a timed sequence: OnTriggerEnter filters the entries and starts
 * ParkCor, whose waits of 0.5, 0.5 and 1 second space out the halt, the camera change and the
 * passengers' exit. ParkCor finds the bus through the GameManager, not through the collider that
 * entered. It ends early, without completing the level, when the manager or the bus is gone after
 * a wait.
 */
#include "play/Parking.h"

#include "engine/media/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"
#include "play/LevelProperties.h"

void Parking::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag("Player") || isChecked) {
        return;
    }
    GameManager* manager = GameManager::instance.Get();
    LevelProperties* level = manager ? manager->CurrentLevel() : nullptr;
    // An entry before boarding returns with isChecked still false, so the bay can accept the bus
    // when it comes back.
    if (!level || !level->isPicked) {
        return;
    }
    isChecked = true;
    StartRoutine(ParkCor());
}

engine::Routine Parking::ParkCor() {
    if (GetTransform().ChildCount() > 0) {
        GetTransform().Child(0).Owner().SetActive(false);
    }
    co_await engine::WaitForSeconds(0.5f);

    GameManager* manager = GameManager::instance.Get();
    BusProperties* bus = manager ? manager->busModel.Get() : nullptr;
    if (!bus) {
        co_return;
    }
    manager->HighVibrate();
    if (manager->confettie) {
        manager->confettie->SetActive(true);
    }
    if (engine::CarController* car = bus->vehicleController.Get()) {
        HaltBus(*car);
    }
    if (bus->rigidbody) {
        bus->rigidbody->SetConstraints(engine::Constraint::FreezeAll);
    }
    if (engine::CarController* car = bus->vehicleController.Get()) {
        car->downforce = 199000.0f;
    }
    if (manager->fadeObj) {
        manager->fadeObj->Play("Fade");
    }
    co_await engine::WaitForSeconds(0.5f);

    // The scene may have changed during the wait, so both pointers are fetched again instead of
    // kept across it.
    manager = GameManager::instance.Get();
    bus = manager ? manager->busModel.Get() : nullptr;
    if (!bus) {
        co_return;
    }
    if (bus->busCamera) {
        bus->busCamera->SetActive(true);
    }
    co_await engine::WaitForSeconds(1.0f);

    manager = GameManager::instance.Get();
    bus = manager ? manager->busModel.Get() : nullptr;
    if (!bus) {
        co_return;
    }
    for (const engine::Ref<engine::Animator>& passenger : bus->passangersExit) {
        if (passenger) {
            passenger->Owner().SetActive(true);
            passenger->SetTrigger("walk");
        }
    }
    Logger().Info("tractor");
    // Follows the walk triggers directly, without waiting for the passengers to finish.
    manager->LevelComplete();
}
