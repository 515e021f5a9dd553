/*
 * Turns the bus's trigger contacts into two timed sequences, boarding at a stop and failing in
 * water, both run by one coroutine. The handler decides which one applies and marks boarding
 * before the routine starts. The routine then works on the manager, its bus and the current level,
 * and checks them again after its waits. LevelFlow hears when boarding begins and when the
 * passengers are aboard; the UI manager then takes over and later gives the controls back.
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
#include "play/level_flow.h"
#include "play/play_constants.h"

void AttachPolly::Describe(engine::TypeBuilder<AttachPolly>& t) {
    t.Field("isCheck", &AttachPolly::isCheck);
}

void AttachPolly::OnTriggerEnter(engine::Collider& other) {
    const int layer = other.Owner().Layer();
    const bool board = layer == kStopLayer && !isCheck;
    if (board) {
        isCheck = true;
        LevelFlow::In(GetWorld()).BeginBoarding();
    }
    // A stop contact after the first has board false, so it returns here along with every layer
    // but water.
    if (!board && layer != kWaterLayer) {
        return;
    }
    StartRoutine(EnterCor(engine::Ref<engine::SceneObject>(other.Owner()), layer, board));
}

// The sequences hold what they work on as references taken once, at the start: each reads absent
// after a wait if its target went with its scene, and the sequence then ends.
engine::Routine AttachPolly::EnterCor(engine::Ref<engine::SceneObject> other, int layer, bool board) {
    const engine::Ref<GameManager> manager = GameManager::instance;
    if (board) {
        const engine::Ref<BusProperties> bus = manager ? manager->busModel : engine::Ref<BusProperties>();
        const engine::Ref<LevelProperties> level = manager ? manager->CurrentLevel() : nullptr;
        if (!bus || !level || !bus->vehicleController) {
            Logger().Error(
                "AttachPolly on \"{}\": boarding needs the game manager, its bus and the current level",
                Owner().Path());
            co_return;
        }
        const engine::Ref<engine::CarController> car = bus->vehicleController;
        // The handbrake goes on first; HaltBus forces the speed to zero only 0.2 s later.
        car->handbrakeInput = play::kStopHandbrakeInput;
        co_await engine::WaitForSeconds(0.2f);

        if (car) {
            HaltBus(*car);
        }
        engine::Ref<engine::RigidBody> body = bus ? bus->rigidbody : engine::Ref<engine::RigidBody>();
        if (!level || !manager) {
            co_return;
        }
        level->isPicked = true;
        if (manager->fadeObj) {
            manager->fadeObj->Play("Fade");
        }
        co_await engine::WaitForSeconds(0.5f);

        if (!bus || !level) {
            co_return;
        }
        // A level without a pick-up pose leaves the bus where it halted, and the rest of boarding
        // still runs.
        if (level->newPos) {
            engine::Transform& bt = bus->GetTransform();
            bt.SetPosition(level->newPos->GetTransform().Position());
            bt.SetRotation(level->newPos->GetTransform().Rotation());
        }
        // Frozen only after the move, so physics holds the bus at its new pose while the
        // passengers walk.
        if (body) {
            body->SetConstraints(engine::Constraint::FreezeAll);
        }
        if (bus->busCamera) {
            bus->busCamera->SetActive(true);
        }
        if (other) {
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

        // Releasing the body does not return the controls: canControl stays false until the garage
        // hint ends, four seconds after this.
        if (body) {
            body->SetConstraints(engine::Constraint::None);
        }
        // The destination is switched on and made the bus's parkingPoint together, so the guide
        // arrow gets its new target as the bay appears.
        if (level && level->cargoObj) {
            level->cargoObj->SetActive(true);
            if (bus) {
                bus->parkingPoint = level->cargoObj;
            }
        }
        LevelFlow::In(GetWorld()).ReportPassengersAboard();
        if (GamePlayUIManager* ui = GamePlayUIManager::instance.Get()) {
            ui->TakeToTheGarage();
        }
        body.Reset();
    }

    if (layer == kWaterLayer) {
        if (!manager) {
            co_return;
        }
        // The particles belong to the bus and the sound to the manager; either may be absent and
        // the fail still follows.
        if (BusProperties* bus = manager->busModel.Get(); bus && bus->waterSplash) {
            bus->waterSplash->Play();
        }
        if (manager->waterSplash) {
            manager->waterSplash->Play();
        }
        co_await engine::WaitForSeconds(2.0f);
        if (!manager) {
            co_return;
        }
        if (manager->failSound) {
            manager->failSound->Play();
        }
        // isCheck does not guard water, so each water contact runs its own sequence and relies on
        // the flow to keep the first end.
        manager->LevelFail(FailReason::Water);
    }
}
