// The parking sensors heard: backing towards a wall beeps, faster the nearer it is, and not when
// driving away from it; a cone coming to a corner of the coach beeps whichever way it moves; no
// beep outside the level's driving.

#include "engine/media/audio.h"
#include "engine/physics/collider.h"
#include "play/ParkingSensors.h"
#include "tests/play/play_fixture.h"
#include "tests/support/physics_scenes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace playtest {
namespace {

using engine::Vec3;

class ParkingSensorsTest : public PlayTest {
protected:
    ParkingSensorsTest() : PlayTest(1) {
        // The fixture's scene again, in a world with physics: the rear sensors are rays.
        ResetWorld();
        enginetest::ProvidePhysics(world());
        BuildScene(1);
        audio = &world().Provide<engine::Audio>(std::make_unique<engine::Audio>());
        // The fixture's coach: a 1 m box at its origin, floating where the test puts it, away from the
        // level's stop and lake.
        body->SetUseGravity(false);
        cone = &world().CreateObject("Cone", &levels[0].properties->Owner());
        cone->SetLayer(8);
        cone->AddComponent<engine::RigidBody>().SetKinematic(true);
        cone->GetTransform().SetPosition(kAt + Vec3(50.0f, 0.0f, 50.0f));
        sensors = &world().CreateObject("Sensors").AddComponent<ParkingSensors>();
        SpawnBus();
        busProperties->GetTransform().SetPosition(kAt);
        StepFrames(1);
    }
    // Beeps heard over `seconds` with the controls held at `throttle` (and the coach kept rolling at
    // `rolling` m/s forwards, when given).
    int BeepsOver(double seconds, float throttle, float rolling = 0.0f) {
        audio->TakeStarted();
        int beeps = 0;
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
            engine::DrivingInput input;
            input.throttle = throttle;
            car->SetInput(input);
            if (rolling != 0.0f) {
                body->SetVelocity({0.0f, 0.0f, rolling});
            }
            StepFrames(1);
            for (const engine::StartedSound& sound : audio->TakeStarted()) {
                beeps += sound.clip == "beep" ? 1 : 0;
            }
        }
        return beeps;
    }
    void Wall(float behind) {
        if (wall) {
            world().Destroy(*wall);
        }
        // A wall: a box that stands, with no body.
        engine::World::LifecycleBatch batch(world());
        wall = &world().CreateObject("Wall");
        wall->GetTransform().SetPosition(kAt + Vec3(0.0f, 1.0f, -0.5f - behind - 0.25f));
        wall->AddComponent<engine::BoxCollider>().size = {6.0f, 2.0f, 0.5f};
    }
    static constexpr Vec3 kAt{200.0f, 0.0f, -200.0f};
    engine::Audio* audio = nullptr;
    engine::SceneObject* cone = nullptr;
    engine::SceneObject* wall = nullptr;
    ParkingSensors* sensors = nullptr;
};

TEST_F(ParkingSensorsTest, BackingTowardsAWallBeepsFasterTheNearerItIs) {
    Wall(2.0f);
    const int far = BeepsOver(3.0, -1.0f);
    EXPECT_NEAR(sensors->Nearest(), 2.0f, 0.1f);
    Wall(0.4f);
    const int near = BeepsOver(3.0, -1.0f);
    EXPECT_NEAR(sensors->Nearest(), 0.4f, 0.1f);
    EXPECT_GE(far, 3);
    EXPECT_GT(near, far + 4);
    // Driving away from it: the rear sensors say nothing.
    EXPECT_EQ(BeepsOver(2.0, 1.0f), 0);
    // Out of range: nothing.
    Wall(4.0f);
    EXPECT_EQ(BeepsOver(2.0, -1.0f), 0);
}

TEST_F(ParkingSensorsTest, AConeComingToACornerBeepsWhicheverWayTheCoachMoves) {
    // A metre off the front right corner (the corner at (0.5, 0.5)), the coach rolling forwards.
    cone->GetTransform().SetPosition(kAt + Vec3(1.2f, 0.0f, 1.2f));
    EXPECT_GT(BeepsOver(1.0, 0.0f, 0.5f), 0);
    EXPECT_LT(sensors->Nearest(), std::sqrt(2.0f) * 0.7f);
    // Beside its flank, clear of the corners, and standing: nothing.
    cone->GetTransform().SetPosition(kAt + Vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(BeepsOver(1.0, 0.0f), 0);
}

TEST_F(ParkingSensorsTest, SaysNothingOnceTheLevelHasEnded) {
    Wall(0.4f);
    manager->LevelFail(FailReason::TimeUp);
    EXPECT_EQ(BeepsOver(1.0, -1.0f), 0);
}

TEST(ParkingSensorsPace, BeepsEveryFifthOfASecondAtAFifthOfTheRangeUpToSlowestAtItsEdge) {
    ParkingSensors sensors;
    const struct {
        float metres, range, seconds;
    } rows[] = {{0.0f, 3.0f, 0.12f}, {3.0f, 3.0f, 0.8f}, {1.5f, 3.0f, 0.46f}, {5.0f, 3.0f, 0.8f}};
    for (const auto& row : rows) {
        EXPECT_NEAR(sensors.IntervalFor(row.metres, row.range), row.seconds, 1e-4f) << row.metres;
    }
}

} // namespace
} // namespace playtest
