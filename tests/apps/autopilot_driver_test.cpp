// The autopilot's driving on a small level of its own, whatever the shipped content holds: the
// level's controller, record and definition are the game's, and stand-ins for the stop and the bay
// halt the coach, give control back, and pay.

#include "apps/autopilot_driver.h"
#include "engine/physics/collider.h"
#include "engine/store/memory_progress_store.h"
#include "engine/ui/ui_events.h"
#include "engine/vehicle/car_controller.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"
#include "play/LevelProperties.h"
#include "play/Parking.h"
#include "play/level_flow.h"
#include "tests/support/physics_scenes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Halts the coach for `holdSeconds` when it enters, as boarding does, or (`pays`) halts it for good
// and pays the level's coins after half a second, as parking does.
class FakeStop final : public engine::Component {
public:
    static constexpr const char* kTypeName = "FakeStop";
    void OnTriggerEnter(engine::Collider& other) override {
        // The latch makes a stop work once: a second entry by the coach neither restarts the timer
        // nor takes control away again. Objects without the Player tag are ignored.
        if (m_entered || !other.Owner().CompareTag("Player")) {
            return;
        }
        m_entered = true;
        m_timer = 0.0f;
        car->canControl = false;
        // Clearing canControl is paired with zeroing the speed, so the coach is halted at the
        // place where it entered rather than at the centre of the trigger.
        car->SetCurrentSpeed(0.0f);
    }
    void Update() override {
        if (!m_entered || m_done) {
            return;
        }
        // Time is summed from the world's clock, not the wall clock, so the hold lasts the same
        // number of frames in each replay.
        m_timer += GetWorld().Clock().DeltaTime();
        // Both limits are strict: with holdSeconds at 1, control returns on the first frame whose
        // sum exceeds 1 s. The paying branch never restores canControl, so the coach stays put in
        // the bay.
        if (!pays && m_timer > holdSeconds) {
            car->canControl = true;
            m_done = true;
        } else if (pays && m_timer > 0.5f) {
            auto& store = GetWorld().Get<engine::ProgressStore>();
            // The payment is added to what the store holds, so a store starting at 0 ends at 505.
            // m_done then keeps later frames from paying again.
            store.SetInt("TotalCoins", store.GetInt("TotalCoins") + 505);
            store.SetInt("LevelUnlocked", 1);
            m_done = true;
        }
    }
    // Must be set before the coach can enter, since the trigger uses it without a check.
    engine::Ref<engine::CarController> car;
    bool pays = false;
    float holdSeconds = 1.0f;

private:
    bool m_entered = false;
    bool m_done = false;
    float m_timer = 0.0f;
};

// Fails the level after `afterSeconds`, as a knocked cone would.
class FakeTimer final : public engine::Component {
public:
    static constexpr const char* kTypeName = "FakeTimer";
    void Update() override {
        m_time += GetWorld().Clock().DeltaTime();
        if (m_time > afterSeconds) {
            (void)LevelFlow::In(GetWorld()).Fail(FailReason::KnockedCone);
        }
    }
    float afterSeconds = 1e9f;

private:
    float m_time = 0.0f;
};

class AutopilotDriverTest : public ::testing::Test {
protected:
    AutopilotDriverTest() { Prepare(world); }

    // Static, like BuildLevelIn, so that the replay test can set up worlds of its own besides the
    // fixture's.
    static void Prepare(engine::World& world) {
        world.Provide<engine::UiEvents>(std::make_unique<engine::UiEvents>(world));
        world.Provide<engine::ProgressStore>(std::make_unique<engine::MemoryProgressStore>());
        enginetest::ProvidePhysics(world);
        enginetest::MakeGround(world);
    }

    // A coach at the origin facing +Z, the stop 40 m ahead, the bay 40 m to the right of it,
    // reached through a corner point; `withRoute` adds the level's own route.
    void BuildLevel(bool withRoute, float failAfterSeconds = 1e9f) {
        BuildLevelIn(world, withRoute, failAfterSeconds);
    }

    static void BuildLevelIn(engine::World& world, bool withRoute, float failAfterSeconds = 1e9f) {
        engine::SceneObject& coach = enginetest::MakeCoach(world, {0.0f, 0.0f, 0.0f});
        auto* car = coach.GetComponent<engine::CarController>();
        auto& bus = coach.AddComponent<BusProperties>();
        bus.vehicleController = engine::Ref<engine::CarController>(car);

        engine::SceneObject& manager = world.CreateObject("GameManager");
        auto& gameManager = manager.AddComponent<GameManager>();
        gameManager.busModel = engine::Ref<BusProperties>(&bus);

        engine::SceneObject& level = world.CreateObject("Level1");
        level.SetActive(false);
        auto& properties = level.AddComponent<LevelProperties>();
        properties.timedata = 120.0f;
        auto& timer = level.AddComponent<FakeTimer>();
        timer.afterSeconds = failAfterSeconds;
        gameManager.levels.push_back(engine::Ref<LevelProperties>(&properties));

        engine::SceneObject& stop =
            enginetest::MakeTriggerBox(world, "Stop", {0.0f, 1.0f, 40.0f}, {6.0f, 3.0f, 6.0f}, 11);
        stop.GetTransform().SetParent(&level.GetTransform(), true);
        auto& boarding = stop.AddComponent<FakeStop>();
        boarding.car = bus.vehicleController;
        engine::SceneObject& bay =
            enginetest::MakeTriggerBox(world, "Bay", {40.0f, 1.0f, 40.0f}, {6.0f, 3.0f, 6.0f}, 0);
        bay.GetTransform().SetParent(&level.GetTransform(), true);
        bay.AddComponent<Parking>();
        auto& parking = bay.AddComponent<FakeStop>();
        parking.car = bus.vehicleController;
        parking.pays = true;
        if (withRoute) {
            engine::SceneObject& route = world.CreateObject("AutopilotRoute", &level);
            world.CreateObject("A", &route).GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
            world.CreateObject("AtStop", &route).GetTransform().SetPosition({0.0f, 0.0f, 39.0f});
            world.CreateObject("Corner", &route).GetTransform().SetPosition({20.0f, 0.0f, 40.0f});
        }
        // As the content loader does once the bus is there.
        gameManager.SpawnLevels();
    }

    engine::World world;
};

std::string Timeline(const busgame::AutopilotRunResult& result) {
    std::string text;
    for (const std::string& line : result.timeline) {
        text += "  " + line + "\n";
    }
    return text;
}

TEST_F(AutopilotDriverTest, DrivesTheRouteToTheStopThenIntoTheBay) {
    BuildLevel(true);
    const busgame::AutopilotRunResult result = busgame::PlayOneLevel(world, false);
    ASSERT_TRUE(result.completed) << Timeline(result) << result.stuck;
    EXPECT_EQ(result.level, 0);
    EXPECT_EQ(result.levelCount, 1);
    EXPECT_EQ(result.totalCoins, 505);
    EXPECT_EQ(result.levelUnlocked, 1);
    EXPECT_GT(result.timeLeftSeconds, 0.0f);
    EXPECT_LT(result.timeLeftSeconds, 120.0f);
    // The bay halts the coach as it enters, short of the centre, so the check allows 10 m.
    EXPECT_LT(glm::distance(result.busPosition, engine::Vec3(40.0f, 0.0f, 40.0f)), 10.0f) << Timeline(result);
    const std::string timeline = Timeline(result);
    // In this order: the start, the route cut at the stop (its nearest point gives way to the stop
    // itself), boarding, control back, parking, the end. The bay halts the coach as it enters.
    std::size_t at = 0;
    for (const char* step : {"level 1 of 1 starts", "route: 2 points to the stop, 2 to the bay", "boarding",
                             "control is back", "parking", "level 1 complete: 505 coins paid"}) {
        // Each search starts at the previous match, so a step that appears only earlier in the
        // timeline counts as missing.
        const std::size_t found = timeline.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing \"" << step << "\" after position " << at << ":\n"
                                            << timeline;
        at = found;
    }
}

TEST_F(AutopilotDriverTest, WithoutARouteHeadsStraightForTheStopAndTheBay) {
    BuildLevel(false);
    const busgame::AutopilotRunResult result = busgame::PlayOneLevel(world, false);
    ASSERT_TRUE(result.completed) << Timeline(result) << result.stuck;
    // With no route points, each leg consists of its target alone.
    EXPECT_NE(Timeline(result).find("route: 1 points to the stop, 1 to the bay"), std::string::npos)
        << Timeline(result);
}

TEST_F(AutopilotDriverTest, TheSameLevelReplaysExactly) {
    busgame::AutopilotRunResult runs[2];
    for (busgame::AutopilotRunResult& run : runs) {
        engine::World fresh;
        Prepare(fresh);
        BuildLevelIn(fresh, true);
        run = busgame::PlayOneLevel(fresh, true);
        // Stopping here on an incomplete run keeps two runs that failed alike from passing as an
        // exact replay.
        ASSERT_TRUE(run.completed) << Timeline(run) << run.stuck;
    }
    EXPECT_EQ(runs[0].timeline, runs[1].timeline);
    EXPECT_EQ(runs[0].frames, runs[1].frames);
    // Comparing bytes is stricter than comparing floats: even 0.0 and -0.0 would differ.
    EXPECT_EQ(std::memcmp(&runs[0].busPosition, &runs[1].busPosition, sizeof(engine::Vec3)), 0);
    EXPECT_EQ(std::memcmp(&runs[0].busRotation, &runs[1].busRotation, sizeof(engine::Quat)), 0);
}

TEST_F(AutopilotDriverTest, AFailedLevelSaysSo) {
    // The timer shows the fail panel once 2 s have passed, well inside the level's 120 s limit.
    BuildLevel(true, 2.0f);
    const busgame::AutopilotRunResult result = busgame::PlayOneLevel(world, false);
    EXPECT_FALSE(result.completed);
    EXPECT_TRUE(result.stuck.starts_with("level 1 failed after ")) << result.stuck;
}

// No level is built, so the world holds just the services and the ground from Prepare.
TEST_F(AutopilotDriverTest, AMenuWithNothingToPressIsWhereItSticks) {
    busgame::AutopilotLimits limits;
    const busgame::AutopilotRunResult result = busgame::PlayOneLevel(world, false, limits);
    EXPECT_FALSE(result.completed);
    EXPECT_NE(result.stuck.find("nothing to press"), std::string::npos) << result.stuck;
}

} // namespace
