/*
 * Builds a small gameplay scene in code, with no content files: the panels, the manager, a coach
 * with its parts, a lake and a row of levels. The components' fields are filled by hand, and the
 * fixture keeps plain pointers to the same objects so that a test can look at them or move them.
 * The constructor builds the scene but starts nothing; SpawnBus hands the coach to the manager and
 * begins play. NewRun then puts a fresh manager over the same coach and levels.
 */
#include "tests/play/play_fixture.h"

#include "engine/scene/world.h"

#include <memory>
#include <string>

namespace playtest {

using engine::Vec3;

PlayTest::PlayTest(int levelCount) {
    BuildScene(levelCount);
}

// Can run again once the world has been reset, as the parking sensors' fixture does to add physics
// first. The two lists are emptied because they are appended to below; the single pointers are
// simply overwritten.
void PlayTest::BuildScene(int levelCount) {
    engine::World& w = world();
    store = &w.Provide<engine::ProgressStore>(std::make_unique<engine::MemoryProgressStore>());
    auto fakeHaptics = std::make_unique<engine::FakeHaptics>();
    // Taken before the move, which leaves the unique_ptr empty.
    haptics = fakeHaptics.get();
    w.Provide<engine::Haptics>(std::move(fakeHaptics));
    levels.clear();
    exitPassengers.clear();

    // Lives to the end of the function, so it spans both the creation of the objects and the
    // filling of their fields.
    engine::World::LifecycleBatch batch(w);
    auto& screens = w.CreateObject("GamePlayUIManager");
    ui = &screens.AddComponent<GamePlayUIManager>();
    auto panel = [&](const char* name, bool active) {
        auto& o = w.CreateObject(name, &screens);
        o.SetActive(active);
        return &o;
    };
    pausePanel = panel("PausePanel", false);
    completePanel = panel("CompletePanel", false);
    failPanel = panel("FailPanel", false);
    gamePlayPanel = panel("GamePlayPanel", true);
    loadingPanel = panel("LoadingPanel", true);
    garageImg = panel("GarageHint", false);
    timeText = &w.CreateObject("TimeText", gamePlayPanel).AddComponent<engine::Text>();
    ui->pausePanel = pausePanel;
    ui->completePanel = completePanel;
    ui->failPanel = failPanel;
    ui->gamePlayPanel = gamePlayPanel;
    ui->loadingPanel = loadingPanel;
    ui->takeToTheGarageImg = garageImg;
    ui->timeText = timeText;

    auto& gm = w.CreateObject("GameManager");
    manager = &gm.AddComponent<GameManager>();
    confetti = &w.CreateObject("Confetti", &gm);
    confetti->SetActive(false);
    fade = &w.CreateObject("Fade", &gm).AddComponent<engine::Animator>();
    vehicleCamera = &w.CreateObject("VehicleCamera").AddComponent<engine::FollowCamera>();
    waterSound = &w.CreateObject("WaterSplash", &gm).AddComponent<engine::AudioSource>();
    failSound = &w.CreateObject("FailSound", &gm).AddComponent<engine::AudioSource>();
    manager->confettie = confetti;
    manager->fadeObj = fade;
    manager->vehicleCamera = vehicleCamera;
    manager->waterSplash = waterSound;
    manager->failSound = failSound;

    auto& coach = w.CreateObject("bus0");
    coach.SetTag("Player");
    body = &coach.AddComponent<engine::RigidBody>();
    car = &coach.AddComponent<engine::CarController>();
    busProperties = &coach.AddComponent<BusProperties>();
    bus = &coach.AddComponent<AttachPolly>();
    // The collider sits on a child of the object with the rigid body, so both carry the tag.
    auto& shell = w.CreateObject("Body", &coach);
    shell.SetTag("Player");
    busCollider = &shell.AddComponent<engine::BoxCollider>();
    auto& lookAtPoint = w.CreateObject("LookAtPoint", &coach);
    lookAtPoint.GetTransform().SetLocalPosition({1.5f, 0.0f, 3.0f});
    busCamera = &w.CreateObject("BusCamera", &coach);
    busCamera->SetActive(false);
    busSplash = &w.CreateObject("WaterSplash", &coach).AddComponent<engine::ParticleSystem>();
    for (int i = 0; i < 2; ++i) {
        auto& figure = w.CreateObject("Exit" + std::to_string(i), &coach);
        figure.SetActive(false);
        exitPassengers.push_back(&figure.AddComponent<engine::Animator>());
        busProperties->passangersExit.emplace_back(exitPassengers.back());
    }
    busProperties->rigidbody = body;
    busProperties->vehicleController = car;
    busProperties->lookAtPoint = lookAtPoint;
    busProperties->busCamera = busCamera;
    busProperties->waterSplash = busSplash;

    // Neither the lake nor the stop triggers are given a position here; a test that wants the
    // coach clear of them has to move it away.
    auto& lake = w.CreateObject("Lake");
    lake.SetLayer(AttachPolly::kWaterLayer);
    water = &lake.AddComponent<engine::BoxCollider>();
    water->isTrigger = true;

    auto& root = w.CreateObject("Levels");
    for (int i = 0; i < levelCount; ++i) {
        PlayLevel level;
        // Levels stand 100 m apart along x: the third (i = 2) starts at (200, 0, -50), with its
        // pickup at (200, 0, 20) and its passengers at x = 205.
        const float x = 100.0f * static_cast<float>(i);
        auto& o = w.CreateObject("Level" + std::to_string(i + 1), &root);
        o.SetActive(false);
        level.properties = &o.AddComponent<LevelProperties>();
        level.start = &w.CreateObject("Start", &o);
        level.start->GetTransform().SetPosition({x, 0.0f, -50.0f});
        level.pickup = &w.CreateObject("Pickup", &o);
        // The quarter turn about up swings +z round to +x, the side on which the passengers stand.
        level.pickup->GetTransform().SetPositionAndRotation(
            {x, 0.0f, 20.0f}, engine::math::AngleAxis(90.0f, engine::math::kUp));
        level.stop = &w.CreateObject("Stop", &o);
        auto& trigger = w.CreateObject("StopTrigger", level.stop);
        trigger.SetLayer(AttachPolly::kStopLayer);
        level.stopTrigger = &trigger.AddComponent<engine::BoxCollider>();
        level.stopTrigger->isTrigger = true;
        auto& waiting = w.CreateObject("Passengers", &o);
        for (int p = 0; p < 2; ++p) {
            auto& figure = w.CreateObject("Passenger" + std::to_string(p), &waiting);
            figure.GetTransform().SetPosition({x + 5.0f, 0.0f, 20.0f + static_cast<float>(p)});
            level.passengers.push_back(&figure.AddComponent<engine::Animator>());
            figure.AddComponent<lookAt>().SetEnabled(false);
            level.properties->passangersEntry.emplace_back(level.passengers.back());
        }
        level.destination = &w.CreateObject("Destination", &o);
        level.destination->SetActive(false);
        auto& bay = w.CreateObject("Bay", &o);
        level.bay = &bay.AddComponent<Parking>();
        level.marker = &w.CreateObject("Marker", &bay);
        level.properties->playerTransform = level.start;
        level.properties->newPos = level.pickup;
        level.properties->cargoObj = level.destination;
        manager->levels.emplace_back(level.properties);
        // The struct is copied in, so this comes after its pointers are filled. Both lists grow
        // together, keeping one index for the same level in each.
        levels.push_back(level);
    }
}

// The coach is switched off before the manager spawns, so a coach found active afterwards was
// turned on by play.
void PlayTest::SpawnBus() {
    manager->busModel = busProperties;
    busProperties->Owner().SetActive(false);
    manager->SpawnLevels();
}

// levelCount must not exceed the number of levels built, as the index is unchecked. The new
// manager gets no confetti, fade or sounds, and the caller starts its levels.
GameManager& PlayTest::NewRun(int levelCount) {
    engine::World& w = world();
    if (manager) {
        w.Destroy(manager->Owner());
    }
    // No scene is unloaded here, so the world's level flow is told by hand before the next manager
    // exists.
    LevelFlow::In(w).OnSceneUnloading(w);
    auto& object = w.CreateObject("Manager");
    GameManager& gm = object.AddComponent<GameManager>();
    for (int i = 0; i < levelCount; ++i) {
        gm.levels.emplace_back(levels[static_cast<std::size_t>(i)].properties);
    }
    gm.busModel = busProperties;
    gm.vehicleCamera = vehicleCamera;
    manager = &gm;
    return gm;
}

} // namespace playtest
