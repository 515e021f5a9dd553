// The gameplay scene from the real data: content loaded through the catalogue, the bus driven by
// physics (the vehicle package's autopilot) along each level's route, through the stop and into
// the bay.

#include "apps/all_components.h"
#include "engine/content/content_catalogue.h"
#include "engine/content/data_folder.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/haptics.h"
#include "engine/store/memory_progress_store.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"
#include "play/GamePlayUIManager.h"
#include "play/LevelProperties.h"
#include "play/RouteGuidance.h"
#include "play/level_flow.h"
#include "play/road_networks.h"
#include "progress/progress_keys.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec3;

class LevelPlay : public enginetest::EngineTest {
protected:
    LevelPlay() {
        engine::World& w = world();
        busgame::RegisterAllComponents(w.Types());
        store = &w.Provide<engine::ProgressStore>(std::make_unique<engine::MemoryProgressStore>());
        auto fake = std::make_unique<engine::FakeHaptics>();
        haptics = fake.get();
        w.Provide<engine::Haptics>(std::move(fake));
        w.Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>());

        const engine::DataFolder folder;
        std::string error;
        std::vector<std::string> build;
        EXPECT_TRUE(engine::ReadBuildList(folder, "current", build, error)) << error;
        w.Scenes().SetBuild(build);
        w.Scenes().SetSource(engine::MakeSceneFileSource(folder, w.Types()));
        engine::ContentIndex index;
        EXPECT_TRUE(engine::ReadContentIndex(folder, index, error)) << error;
        w.Provide<engine::ContentCatalogue>(std::make_unique<engine::ContentCatalogue>(w, std::move(index)));
        roads = &w.Provide<RoadNetworks>(std::make_unique<RoadNetworks>());
        EXPECT_TRUE(roads->ReadFolder(folder.Root() + "/districts", error)) << error;
    }

    // Loads the gameplay scene and waits for the bus and the level.
    bool LoadLevel(int level, int bus) {
        store->SetInt(progress::kLevelSelected, level);
        store->SetInt(progress::kCarNo, bus);
        if (!world().Scenes().LoadNow("MySceneMobile")) {
            ADD_FAILURE() << ::testing::PrintToString(LogTexts());
            return false;
        }
        auto& catalogue = world().Get<engine::ContentCatalogue>();
        // Headless frames run far faster than the catalogue's worker reads; each frame waits for it.
        const bool ready = StepUntil(
            [&catalogue] {
                catalogue.WaitUntilIdle(std::chrono::seconds(5));
                return GameManager::instance && GameManager::instance->busModel &&
                       GameManager::instance->CurrentLevel() && GameManager::instance->CurrentLevel()->isTime;
            },
            600);
        if (!ready) {
            auto* c = world().Find<engine::ContentCatalogue>();
            ADD_FAILURE() << ::testing::PrintToString(LogTexts()) << " gm " << bool(GameManager::instance)
                          << " bus " << (GameManager::instance && GameManager::instance->busModel)
                          << " pending " << c->PendingCount() << " live " << c->LiveHandleCount() << " scene "
                          << world().Scenes().ActiveName() << " objects " << world().ObjectCount();
        }
        return ready;
    }

    // The level's route, from its "Route" child's waypoints in order; those from the first named
    // "Reverse..." on are driven backwards.
    static std::vector<Vec3> Route(const LevelProperties& level, int* reverseFrom = nullptr) {
        std::vector<Vec3> points;
        const engine::SceneObject* route = level.Owner().FindChild("Route");
        if (!route) {
            return points;
        }
        for (engine::Transform* waypoint : route->GetTransform().Children()) {
            if (reverseFrom && *reverseFrom < 0 && waypoint->Owner().Name().starts_with("Reverse")) {
                *reverseFrom = static_cast<int>(points.size());
            }
            points.push_back(waypoint->Position());
        }
        return points;
    }

    // Drives the loaded level with the autopilot until a panel shows; the game seconds it took.
    double Drive() {
        GameManager& manager = *GameManager::instance;
        LevelProperties& level = *manager.CurrentLevel();
        BusProperties& bus = *manager.busModel;
        auto& pilot = bus.Owner().AddComponent<engine::Autopilot>();
        pilot.car = bus.vehicleController;
        int reverseFrom = -1;
        std::vector<Vec3> route = Route(level, &reverseFrom);
        pilot.SetPoints(std::move(route), reverseFrom);
        pilot.cruiseSpeedKmh = 36.0f;
        pilot.watchAhead = 25.0f;
        const double start = world().Clock().Time();
        GamePlayUIManager& ui = *GamePlayUIManager::instance;
        StepUntil([&] { return ui.completePanel->ActiveSelf() || ui.failPanel->ActiveSelf(); }, 60 * 400);
        return world().Clock().Time() - start;
    }

    engine::ProgressStore* store = nullptr;
    engine::FakeHaptics* haptics = nullptr;
    RoadNetworks* roads = nullptr;
};

TEST_F(LevelPlay, FirstLevelIsDrivenThroughTheStopIntoTheBayAndPaysOnAFreshInstall) {
    ASSERT_TRUE(LoadLevel(0, 0));
    GamePlayUIManager& ui = *GamePlayUIManager::instance;
    EXPECT_FALSE(ui.loadingPanel->ActiveSelf());
    EXPECT_EQ(GameManager::instance->busModel->Owner().Name(), "bus0");
    ASSERT_FALSE(Route(*GameManager::instance->CurrentLevel()).empty());

    Drive();

    EXPECT_TRUE(ui.completePanel->ActiveSelf());
    EXPECT_FALSE(ui.failPanel->ActiveSelf());
    EXPECT_TRUE(GameManager::instance->CurrentLevel()->isPicked);
    EXPECT_EQ(store->GetInt(progress::kTotalCoins), 505);
    EXPECT_EQ(store->GetInt(progress::kLevelUnlocked), 1);
    EXPECT_TRUE(LogContains("tractor"));
    EXPECT_TRUE(LogContains("Game Analytics Complete "));
    EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogTexts());
}

// Under ThreadSanitizer the threads are what is tested (each level's content arrives from the
// catalogue's worker): every level with the first bus and every bus on the first level cross them as
// often as the whole table, which the other builds play, at a third of the time.
#if defined(__SANITIZE_THREAD__)
constexpr bool kWholeTable = false;
#else
constexpr bool kWholeTable = true;
#endif

// Every level is completable by the autopilot within its time limit, with every bus.
TEST_F(LevelPlay, EveryLevelIsCompletedWithinItsTimeLimit) {
    for (int bus = 0; bus < 5; ++bus) {
        for (int level = 0; level < 8; ++level) {
            if (!kWholeTable && bus != 0 && level != 0) {
                continue;
            }
            SCOPED_TRACE("level " + std::to_string(level) + ", bus " + std::to_string(bus));
            ASSERT_TRUE(LoadLevel(level, bus));
            const float limit = GameManager::instance->CurrentLevel()->timedata;
            const double seconds = Drive();
            EXPECT_TRUE(GamePlayUIManager::instance->completePanel->ActiveSelf());
            EXPECT_LT(seconds, limit);
        }
    }
}

// The way the guidance shows from each level's start, and again from the stop, is the level's own
// route on the roads, and no longer than the shortest way over them: the coach the autopilot drives
// along the route is never off the way shown, and a player who leaves it and is planned a new way is
// not sent round a detour to come back to it.
TEST_F(LevelPlay, TheGuidanceShowsEachLevelsOwnRouteAsAShortestWay) {
    for (int level = 0; level < (kWholeTable ? 8 : 1); ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        ASSERT_TRUE(LoadLevel(level, 0));
        engine::SceneObject* object = world().FindObject("Guidance");
        ASSERT_TRUE(object);
        RouteGuidance& guidance = *object->GetComponent<RouteGuidance>();
        const DistrictRoads& district = *roads->Find(guidance.district);
        std::vector<engine::Vec2> route;
        for (const Vec3& p : Route(*GameManager::instance->CurrentLevel())) {
            route.push_back({p.x, p.z});
        }
        const auto checkLeg = [&](const char* leg) {
            SCOPED_TRACE(leg);
            ASSERT_TRUE(guidance.Current().planned);
            const engine::RoutePath& path = guidance.Path();
            for (const engine::Vec2& p : path.Points()) {
                if (district.roads.YardAt(p) >= 0) {
                    continue; // inside a yard a run of its own reaches the same bay
                }
                float nearest = 1e9f;
                for (std::size_t i = 0; i + 1 < route.size(); ++i) {
                    const engine::Vec2 d = route[i + 1] - route[i];
                    const float t =
                        std::clamp(glm::dot(p - route[i], d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
                    nearest = std::min(nearest, glm::distance(p, route[i] + d * t));
                }
                EXPECT_LT(nearest, 0.3f) << "(" << p.x << ", " << p.y << ") is off the level's route";
            }
            // Planned with no regard for the level's route, no way is shorter.
            const engine::Transform& bus = GameManager::instance->busModel->GetTransform();
            const engine::RouteStart start{{bus.Position().x, bus.Position().z},
                                           glm::normalize(engine::Vec2(bus.Forward().x, bus.Forward().z))};
            const std::optional<engine::PlannedRoute> free =
                engine::PlanRoute(district.roads, start, *guidance.PlannedGoal());
            const std::optional<engine::PlannedRoute> kept =
                engine::PlanRoute(district.roads, start, *guidance.PlannedGoal(), guidance.LevelRoute());
            ASSERT_TRUE(free && kept);
            EXPECT_LE(kept->path.Length(), free->path.Length() * 1.02f + 1.0f);
        };
        StepFrames(1);
        checkLeg("to the stop");
        GameManager& manager = *GameManager::instance;
        BusProperties& bus = *manager.busModel;
        auto& pilot = bus.Owner().AddComponent<engine::Autopilot>();
        pilot.car = bus.vehicleController;
        int reverseFrom = -1;
        std::vector<Vec3> points = Route(*manager.CurrentLevel(), &reverseFrom);
        pilot.SetPoints(std::move(points), reverseFrom);
        pilot.cruiseSpeedKmh = 36.0f;
        pilot.watchAhead = 25.0f;
        ASSERT_TRUE(
            StepUntil([&] { return LevelFlow::In(world()).Phase() == LevelPhase::DrivingToBay; }, 60 * 200));
        StepFrames(1);
        checkLeg("to the bay");
        GamePlayUIManager& ui = *GamePlayUIManager::instance;
        StepUntil([&] { return ui.completePanel->ActiveSelf() || ui.failPanel->ActiveSelf(); }, 60 * 300);
        EXPECT_TRUE(ui.completePanel->ActiveSelf());
        EXPECT_EQ(guidance.Replans(), 0) << "the coach on the level's route left the way shown";
    }
}

TEST_F(LevelPlay, TheLakeFailsTheLevel) {
    ASSERT_TRUE(LoadLevel(0, 0));
    const engine::SceneObject* lake = world().FindObject("Environment/Lake");
    ASSERT_TRUE(lake);
    EXPECT_EQ(lake->Layer(), 4);
    GameManager::instance->busModel->GetTransform().SetPosition(lake->GetTransform().Position());
    StepSeconds(4.2);
    EXPECT_TRUE(GamePlayUIManager::instance->failPanel->ActiveSelf());
    EXPECT_EQ(haptics->CountOf(engine::HapticPreset::HeavyImpact), 1);
    EXPECT_EQ(store->GetInt(progress::kTotalCoins), 0);
}

TEST_F(LevelPlay, AConeKnockedOutOfItsVolumeFailsTheLevel) {
    ASSERT_TRUE(LoadLevel(2, 0));
    StepSeconds(1.0);
    EXPECT_FALSE(GamePlayUIManager::instance->failPanel->ActiveSelf());
    engine::SceneObject* cone = world().FindObject("Levels/Level3/Bay/Cones/BayL1/Cone");
    ASSERT_TRUE(cone);
    EXPECT_EQ(cone->Layer(), 8);
    cone->GetTransform().SetPosition(cone->GetTransform().Position() + Vec3(0.0f, 0.0f, 30.0f));
    StepSeconds(2.5);
    EXPECT_TRUE(GamePlayUIManager::instance->failPanel->ActiveSelf());
}

// A cone is failed only when it is really knocked out of its box: the coach's corner clipping it
// at a town's pace nudges it aside, where it stays; met squarely, or clipped hard at speed, it is
// thrown out of its box and the level fails.
TEST_F(LevelPlay, AConeBrushedStaysInItsBoxAndAConeKnockedFailsTheLevel) {
    struct Row {
        const char* why;
        float overlap; // metres of the cone's width inside the coach's, across its way; < 0: head on
        float kmh;
        bool fails;
    };
    const Row rows[] = {
        {"the corner clips it by 5 cm at 20 km/h", 0.05f, 20.0f, false},
        {"by 15 cm at walking pace, its middle still clear of the coach's side", 0.15f, 8.0f, false},
        {"clipped by 15 cm at 20 km/h: thrown out", 0.15f, 20.0f, true},
        {"met head on at walking pace: pushed out", -1.0f, 8.0f, true},
        {"met head on at 20 km/h", -1.0f, 20.0f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ASSERT_TRUE(LoadLevel(1, 0));
        engine::SceneObject* cone = world().FindObject("Levels/Level2/Cones/StopCone1/Cone");
        engine::SceneObject* shell = world().FindObject("bus0/Body");
        ASSERT_TRUE(cone && shell);
        const float coneRadius = 0.2f;
        const float half = shell->GetComponent<engine::BoxCollider>()->size.x * 0.5f;
        BusProperties& bus = *GameManager::instance->busModel;
        engine::CarController& car = *bus.vehicleController;
        // Level 2 begins eastwards along the lane beside these cones (they stand on its left).
        const Vec3 at = cone->GetTransform().Position();
        const float z = row.overlap < 0.0f ? at.z : at.z - coneRadius - half + row.overlap;
        bus.GetTransform().SetPositionAndRotation({at.x - 14.0f, 0.0f, z},
                                                  engine::math::AngleAxis(90.0f, engine::math::kUp));
        StepSeconds(0.5);
        // On until its front is 4 m past where the cone stood.
        const int frames = static_cast<int>((14.0f - 5.8f + 4.0f) / (row.kmh / 3.6f) * 60.0f);
        for (int frame = 0; frame < frames; ++frame) {
            car.SetCurrentSpeed(row.kmh);
            StepFrames(1);
        }
        car.SetCurrentSpeed(0.0f);
        StepSeconds(3.0);
        EXPECT_EQ(GamePlayUIManager::instance->failPanel->ActiveSelf(), row.fails)
            << "the cone ended at " << cone->GetTransform().Position().x - at.x << ", "
            << cone->GetTransform().Position().z - at.z << " from its place";
    }
}

} // namespace
