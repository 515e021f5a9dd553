#pragma once
// A gameplay scene built in code: the screens, the game manager with its effect objects, a bus
// with its record, and a few levels, each with a start and pick-up pose, a stop, passengers, a
// destination and a bay. No physics: the triggers are fed by hand, so each test shows one step.

#include "controls/lookAt.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/haptics.h"
#include "engine/store/memory_progress_store.h"
#include "engine/ui/text.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/follow_camera.h"
#include "play/AttachPolly.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"
#include "play/GamePlayUIManager.h"
#include "play/LevelProperties.h"
#include "play/Parking.h"
#include "play/level_flow.h"
#include "tests/support/engine_test.h"

#include <vector>

namespace playtest {

struct PlayLevel {
    LevelProperties* properties = nullptr;
    engine::SceneObject* start = nullptr;
    engine::SceneObject* pickup = nullptr;
    engine::SceneObject* stop = nullptr;
    engine::BoxCollider* stopTrigger = nullptr;
    std::vector<engine::Animator*> passengers;
    engine::SceneObject* destination = nullptr;
    Parking* bay = nullptr;
    engine::SceneObject* marker = nullptr;
};

class PlayTest : public enginetest::EngineTest {
protected:
    explicit PlayTest(int levelCount = 5);

    // Builds the scene's objects (called by the constructor; again after ResetWorld).
    void BuildScene(int levelCount);
    // As the content loader does once the bus is ready.
    void SpawnBus();
    // As a reload of the gameplay scene leaves the level flow: the scene's GameManager replaced by
    // a new one (the shared instance, its flow loading again) with the first `levelCount` levels and
    // the scene's bus, whose level is not yet started.
    GameManager& NewRun(int levelCount);
    // Seconds of game time, in whole frames.
    void Wait(double seconds) { StepSeconds(seconds); }

    PlayLevel& Current() { return levels.at(static_cast<std::size_t>(GameManager::LevelNumber)); }
    void EnterStop() { bus->OnTriggerEnter(*Current().stopTrigger); }
    void EnterBay() { Current().bay->OnTriggerEnter(*busCollider); }
    int HeavyCount() const { return haptics->CountOf(engine::HapticPreset::HeavyImpact); }

    engine::ProgressStore* store = nullptr;
    engine::FakeHaptics* haptics = nullptr;

    GameManager* manager = nullptr;
    GamePlayUIManager* ui = nullptr;
    engine::SceneObject* pausePanel = nullptr;
    engine::SceneObject* completePanel = nullptr;
    engine::SceneObject* failPanel = nullptr;
    engine::SceneObject* gamePlayPanel = nullptr;
    engine::SceneObject* loadingPanel = nullptr;
    engine::SceneObject* garageImg = nullptr;
    engine::Text* timeText = nullptr;
    engine::SceneObject* confetti = nullptr;
    engine::Animator* fade = nullptr;
    engine::FollowCamera* vehicleCamera = nullptr;
    engine::AudioSource* waterSound = nullptr;
    engine::AudioSource* failSound = nullptr;

    AttachPolly* bus = nullptr;
    BusProperties* busProperties = nullptr;
    engine::CarController* car = nullptr;
    engine::RigidBody* body = nullptr;
    engine::BoxCollider* busCollider = nullptr;
    engine::SceneObject* busCamera = nullptr;
    engine::ParticleSystem* busSplash = nullptr;
    std::vector<engine::Animator*> exitPassengers;

    engine::BoxCollider* water = nullptr;
    std::vector<PlayLevel> levels;
};

} // namespace playtest
