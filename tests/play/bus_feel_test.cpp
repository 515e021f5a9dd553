// The five buses as their templates ship: each one, driven on a flat ground, pulls away, tops out
// and stops like a coach, within sensible bounds of the same figures.

#include "apps/all_components.h"
#include "engine/content/data_folder.h"
#include "engine/content/scene_file.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/car_controller.h"
#include "tests/support/driving_figures.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Loads one shipped bus template at a time into a fresh world with flat ground, lets it settle,
// and hands its controller to a shared measuring routine. The same bounds apply to all five buses,
// so a change to one template has to stay within them.
class BusFeel : public enginetest::EngineTest {
protected:
    engine::CarController* LoadBus(int number) {
        busgame::RegisterAllComponents(world().Types());
        enginetest::ProvidePhysics(world());
        enginetest::MakeGround(world(), 4000.0f);
        const engine::DataFolder folder;
        const std::string file = folder.ContentFolder() + "/buses/bus" + std::to_string(number) + ".json";
        std::string error;
        const auto description =
            engine::ReadSceneFile(file, engine::SceneFileKind::Template, world().Types(), error);
        // The read error is reported here, and the null return stops the test at its ASSERT.
        if (!description) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        engine::SceneObject* bus = engine::Instantiate(world(), *description).front();
        bus->GetTransform().SetPosition({0.0f, 0.0f, -1900.0f});
        StepSeconds(2.0); // settles on its springs
        return bus->GetComponent<engine::CarController>();
    }
};

TEST_F(BusFeel, EveryBusDrivesLikeACoach) {
    for (int number = 0; number < 5; ++number) {
        SCOPED_TRACE("bus" + std::to_string(number));
        // Clears away the previous bus and its ground. LoadBus therefore registers the types and
        // provides physics again for each bus.
        ResetWorld();
        engine::CarController* car = LoadBus(number);
        ASSERT_TRUE(car);
        const enginetest::DrivingFigures f = enginetest::MeasureDrivingFigures(world(), *car);
        std::cout << "[ figures  ] bus" << number << ": " << f << "\n";
        // 50 km/h is about 13.9 m/s, so 7.5 to 10.5 seconds means an average acceleration of about
        // 1.9 to 1.3 m/s².
        EXPECT_GE(f.zeroTo50Seconds, 7.5f);
        EXPECT_LE(f.zeroTo50Seconds, 10.5f);
        EXPECT_GE(f.topSpeedKmh, 82.0f);
        EXPECT_LE(f.topSpeedKmh, 98.0f);
        EXPECT_LE(f.coastFrom30Metres, 27.0f);
        EXPECT_GE(f.coastFrom30Metres, 12.0f);
        // Stopping from 50 km/h within 21 metres takes an average deceleration of at least 4.6
        // m/s².
        EXPECT_LE(f.brakeFrom50Metres, 21.0f);
        EXPECT_GE(f.reverseKmh, 10.0f);
        EXPECT_TRUE(f.straight);
    }
}

// How each bus turns in town: full lock at junction speeds, a coach's turning circle (a real 12 m
// coach turns within about 21 to 25 m kerb to kerb, a midi coach in less, the longest in a little
// more), and steering that comes back to straight at once when let go. The table is the figures
// a level designer plans corners with.
TEST_F(BusFeel, EveryBusTurnsLikeACoach) {
    std::printf(
        "[ figures  ] | bus | length m | wheelbase m | lock deg | turning circle m (kerb to kerb, 10 km/h) | "
        "right angle at 15 km/h s | to full lock s | back to straight s | 2 s of full lock at 10 km/h deg | "
        "lock at 50 km/h deg |\n");
    for (int number = 0; number < 5; ++number) {
        SCOPED_TRACE("bus" + std::to_string(number));
        ResetWorld();
        engine::CarController* car = LoadBus(number);
        ASSERT_TRUE(car);
        const engine::SceneObject* shell = world().FindObject("bus" + std::to_string(number) + "/Body");
        const auto* box = shell ? shell->GetComponent<engine::BoxCollider>() : nullptr;
        ASSERT_TRUE(box);
        const float length = box->size.z;
        const enginetest::TurningFigures f = enginetest::MeasureTurningFigures(world(), *car);
        std::printf("[ figures  ] | bus%d | %.1f | %.1f | %.0f | %.1f | %.2f | %.2f | %.2f | %.0f | %.1f |\n",
                    number, length, car->wheelbase, car->maxSteerAngle, f.turningCircleMetres,
                    f.junctionTurnSeconds, f.lockSeconds, f.centringSeconds, f.twoSecondsAt10Degrees,
                    f.fullLockAt50Degrees);
        if (length > 11.5f && length < 12.5f) {
            EXPECT_GE(f.turningCircleMetres, 21.0f);
            EXPECT_LE(f.turningCircleMetres, 25.0f);
        }
        EXPECT_GE(f.turningCircleMetres, 17.0f) << "a coach, not a car";
        EXPECT_LE(f.turningCircleMetres, 26.0f) << "every bus takes the town's corners";
        EXPECT_LE(f.junctionTurnSeconds, 4.5f);
        EXPECT_LE(f.lockSeconds, 0.5f);
        EXPECT_LE(f.centringSeconds, 0.3f) << "a tap of the steering must not run on into a turn";
        EXPECT_GE(f.twoSecondsAt10Degrees, 25.0f);
        EXPECT_LT(f.fullLockAt50Degrees, car->maxSteerAngle * 0.5f) << "at speed full lock is a wide curve";
    }
}

} // namespace
