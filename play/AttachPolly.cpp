/*
 * Reacts to the bus's trigger contacts on two layers: a stop starts the boarding sequence, and
 * water fails the level. Both run as one routine that spreads its steps over timed waits, while
 * the game carries on between them. Boarding halts the bus, moves it to the level's new position,
 * holds it still while the passengers walk, then frees it and points it at its next goal. The
 * isCheck flag lets a stop through only while it is unset.
 */
#include "play/AttachPolly.h"

#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"
#include "play/GamePlayUIManager.h"
#include "play/LevelProperties.h"

void AttachPolly::Describe(engine::TypeBuilder<AttachPolly>& t) {
    t.Field("isCheck", &AttachPolly::isCheck);
}

void AttachPolly::OnTriggerEnter(engine::Collider& other) {
    const int layer = other.Owner().Layer();
    const bool board = layer == kStopLayer && !isCheck;
    if (board) {
        // Set before the routine starts, so another stop contact during the waits cannot start
        // boarding a second time. Water is still let through below.
        isCheck = true;
    }
    if (!board && layer != kWaterLayer) {
        return;
    }
    StartRoutine(EnterCor(engine::Ref<engine::SceneObject>(other.Owner()), layer, board));
}

// The parameters are taken by value because the routine outlives the call that started it; a
// reference could dangle after the first wait.
engine::Routine AttachPolly::EnterCor(engine::Ref<engine::SceneObject> other, int layer, bool board) {
    if (board) {
        GameManager* manager = GameManager::instance.Get();
        BusProperties* bus = manager ? manager->busModel.Get() : nullptr;
        LevelProperties* level = manager ? manager->CurrentLevel() : nullptr;
        if (!bus || !level || !bus->vehicleController) {
            Logger().Error(
                "AttachPolly on \"{}\": boarding needs the game manager, its bus and the current level",
                Owner().Path());
            co_return;
        }
        // Held as a reference that can be tested after the wait, since the car may be gone by
        // then.
        engine::Ref<engine::CarController> car = bus->vehicleController;
        car->handbrakeInput = 55000.0f;
        co_await engine::WaitForSeconds(0.2f);

        if (car) {
            HaltBus(*car);
        }
        // Kept across the waits so that the body frozen below is the very one released later,
        // whatever the manager's bus is by then.
        engine::Ref<engine::RigidBody> body = bus->rigidbody;
        level->isPicked = true;
        if (manager->fadeObj) {
            manager->fadeObj->Play("Fade");
        }
        co_await engine::WaitForSeconds(0.5f);

        // The pointers from before the wait may no longer hold, so the manager, bus and level are
        // looked up afresh.
        manager = GameManager::instance.Get();
        bus = manager ? manager->busModel.Get() : nullptr;
        level = manager ? manager->CurrentLevel() : nullptr;
        if (!bus || !level) {
            co_return;
        }
        if (level->newPos) {
            engine::Transform& bt = bus->GetTransform();
            bt.SetPosition(level->newPos->GetTransform().Position());
            bt.SetRotation(level->newPos->GetTransform().Rotation());
        }
        if (body) {
            // Freezing comes after the move, so the bus is held at its new place.
            body->SetConstraints(engine::Constraint::FreezeAll);
        }
        if (bus->busCamera) {
            bus->busCamera->SetActive(true);
        }
        if (other) {
            // Switches off the parent of the touched object, and with it the trigger; one without
            // a parent stays active.
            if (engine::SceneObject* stop = other->Parent()) {
                stop->SetActive(false);
            }
        }
        for (const engine::Ref<engine::Animator>& passenger : level->passangersEntry) {
            if (!passenger) {
                continue;
            }
            passenger->SetTrigger("walk");
            // The look-at behaviour lives with the controls; it is reached by its type name.
            if (engine::Component* look = passenger->Owner().FindComponent("lookAt")) {
                look->SetEnabled(true);
            }
        }
        co_await engine::WaitForSeconds(3.0f);

        // Done before the manager is looked up again, so the bus is freed even if the manager has
        // gone. From contact to here takes 0.2 + 0.5 + 3.0 = 3.7 seconds.
        if (body) {
            body->SetConstraints(engine::Constraint::None);
        }
        manager = GameManager::instance.Get();
        bus = manager ? manager->busModel.Get() : nullptr;
        level = manager ? manager->CurrentLevel() : nullptr;
        if (level && level->cargoObj) {
            level->cargoObj->SetActive(true);
            if (bus) {
                // The cargo object becomes the parking point before the garage prompt below is
                // called.
                bus->parkingPoint = level->cargoObj;
            }
        }
        if (GamePlayUIManager* ui = GamePlayUIManager::instance.Get()) {
            ui->TakeToTheGarage();
        }
        body.Reset();
    }

    // Reached directly for a water contact, which skips the boarding block.
    if (layer == kWaterLayer) {
        GameManager* manager = GameManager::instance.Get();
        if (!manager) {
            co_return;
        }
        if (BusProperties* bus = manager->busModel.Get(); bus && bus->waterSplash) {
            bus->waterSplash->Play();
        }
        if (manager->waterSplash) {
            manager->waterSplash->Play();
        }
        // Leaves two seconds for the splash effects before the fail sound and the failure itself;
        // the manager is then fetched again, and without one the level is not failed.
        co_await engine::WaitForSeconds(2.0f);
        manager = GameManager::instance.Get();
        if (!manager) {
            co_return;
        }
        if (manager->failSound) {
            manager->failSound->Play();
        }
        manager->LevelFail(FailReason::Water);
    }
}
