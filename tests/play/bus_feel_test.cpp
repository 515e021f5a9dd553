// The five buses as their templates ship: each one, driven on a flat ground, pulls away, tops out
// and stops like a coach, within sensible bounds of the same figures.

#include "apps/all_components.h"
#include "engine/content/data_folder.h"
#include "engine/content/scene_file.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/car_controller.h"
#include "tests/support/driving_figures.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <gtest/gtest.h>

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

} // namespace
