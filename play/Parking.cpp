/*
 * Ends a level when the bus reaches the bay with boarding begun. OnTriggerEnter decides whether an
 * entry counts, tells the flow that alighting begins and starts ParkCor, which works through the
 * ending between timed waits: halt and freeze the bus, switch on its camera, send the passengers
 * out, report completion. The scene may go during a wait, so ParkCor tests the references it needs
 * again after each one.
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
#include "play/level_flow.h"
#include "play/marker_colours.h"
#include "play/play_constants.h"

void Parking::OnEnable() {
    if (marker_colours::Chosen(GetWorld())) {
        marker_colours::Recolour(Owner(), marker_colours::kBay);
    }
}

void Parking::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(play::kPlayerTag) || isChecked) {
        return;
    }
    GameManager* manager = GameManager::instance.Get();
    LevelProperties* level = manager ? manager->CurrentLevel() : nullptr;
    // An entry before boarding leaves isChecked false, so the bay still answers when the bus comes
    // back later.
    if (!level || !level->isPicked) {
        return;
    }
    isChecked = true;
    LevelFlow::In(GetWorld()).BeginAlighting();
    StartRoutine(ParkCor());
}

// What the sequence works on is taken once, as references that read absent if their scene goes.
engine::Routine Parking::ParkCor() {
    const engine::Ref<GameManager> manager = GameManager::instance;
    const engine::Ref<BusProperties> bus = manager ? manager->busModel : engine::Ref<BusProperties>();
    if (GetTransform().ChildCount() > 0) {
        GetTransform().Child(0).Owner().SetActive(false);
    }
    co_await engine::WaitForSeconds(0.5f);

    if (!manager || !bus) {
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
        car->downforce = play::kParkedDownforce;
    }
    if (manager->fadeObj) {
        manager->fadeObj->Play("Fade");
    }
    co_await engine::WaitForSeconds(0.5f);

    // Only the bus is used in this step, so the manager is not tested until it is needed again.
    if (!bus) {
        co_return;
    }
    if (bus->busCamera) {
        bus->busCamera->SetActive(true);
    }
    co_await engine::WaitForSeconds(1.0f);

    if (!manager || !bus) {
        co_return;
    }
    for (const engine::Ref<engine::Animator>& passenger : bus->passangersExit) {
        if (passenger) {
            passenger->Owner().SetActive(true);
            passenger->SetTrigger("walk");
        }
    }
    Logger().Info("tractor");
    // Comes after 2 s of waits in all (0.5 + 0.5 + 1.0); an early return above ends the sequence
    // without reporting completion.
    manager->LevelComplete();
}
