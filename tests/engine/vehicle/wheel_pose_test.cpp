// The wheels of a coach's model on the car controller: where the model has them, rolling with the
// ground, the front pair steering, and a tag axle rolling with the rear wheels at its own place.

#include "engine/model/model_library.h"
#include "engine/model/model_renderer.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_controller.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <cmath>

namespace {

using engine::CarController;
using engine::Vec3;

const char* const kWheels[] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR", "Wheel_ML", "Wheel_MR"};

class ModelWheels : public enginetest::EngineTest {
protected:
    ModelWheels() {
        std::string error;
        auto library = engine::ModelLibrary::Open(std::string(BUSGAME_DATA_DIR) + "/models", error);
        EXPECT_TRUE(library && library->Load("coach_intercity", error)) << error;
        model = library->Find("coach_intercity").get();
        world().Provide<engine::ModelLibrary>(std::move(library));
        enginetest::ProvidePhysics(world());
        enginetest::MakeGround(world(), 4000.0f);
        coach = &enginetest::MakeCoach(world(), {0.0f, 0.0f, 0.0f});
        car = coach->GetComponent<CarController>();
        // The model's measurements, as the bus templates take them from the art tool's manifest.
        car->wheelbase = 6.8f;
        car->track = 2.15f;
        car->wheelRadius = 0.52f;
        for (const char* name : kWheels) {
            auto& wheel = world().CreateObject(name, coach);
            wheel.GetTransform().SetLocalPosition(Rest(name));
            auto& shown = wheel.AddComponent<engine::ModelRenderer>();
            shown.model = "coach_intercity";
            shown.node = name;
            car->wheelObjects.emplace_back(&wheel);
        }
        StepSeconds(2.0); // settles on its springs
    }
    Vec3 Rest(const char* name) const {
        return Vec3(model->nodes[static_cast<std::size_t>(model->FindNode(name))].restToModel[3]);
    }
    const engine::Transform& Wheel(std::size_t i) const { return car->wheelObjects[i].Get()->GetTransform(); }
    // The wheel's place and axes in the coach's own space.
    Vec3 InBody(std::size_t i) const {
        return coach->GetTransform().InverseTransformPoint(Wheel(i).Position());
    }
    Vec3 AxisInBody(std::size_t i, Vec3 axis) const {
        const engine::Quat inverse = glm::inverse(coach->GetTransform().Rotation());
        return inverse * (Wheel(i).Rotation() * axis);
    }
    // The wheel's turn about its axle, degrees, from its up axis in the body's space.
    float Roll(std::size_t i) const {
        const Vec3 up = AxisInBody(i, engine::math::kUp);
        return glm::degrees(std::atan2(up.z, up.y));
    }
    void Drive(float throttle, float steering) {
        engine::DrivingInput input;
        input.throttle = throttle;
        input.steering = steering;
        car->SetInput(input);
    }

    const engine::Model* model = nullptr;
    engine::SceneObject* coach = nullptr;
    CarController* car = nullptr;
};

TEST_F(ModelWheels, StandWhereTheModelHasThem) {
    for (std::size_t i = 0; i < std::size(kWheels); ++i) {
        const Vec3 rest = Rest(kWheels[i]);
        const Vec3 at = InBody(i);
        EXPECT_NEAR(at.x, rest.x, 0.02f) << kWheels[i];
        EXPECT_NEAR(at.z, rest.z, 0.02f) << kWheels[i];
        // Sitting on their tyres: the axle a wheel's radius above the road, give or take the springs.
        EXPECT_NEAR(Wheel(i).Position().y, 0.52f, 0.05f) << kWheels[i];
    }
}

TEST_F(ModelWheels, RollWithTheGroundAndTheFrontPairSteers) {
    std::array<float, 6> rolled{};
    std::array<float, 6> last{};
    for (std::size_t i = 0; i < last.size(); ++i) {
        last[i] = Roll(i);
    }
    const Vec3 start = coach->GetTransform().Position();
    Drive(0.6f, 0.0f);
    for (int frame = 0; frame < 240; ++frame) {
        StepFrames(1);
        for (std::size_t i = 0; i < last.size(); ++i) {
            float step = Roll(i) - last[i];
            step -= 360.0f * std::round(step / 360.0f);
            rolled[i] += step;
            last[i] = Roll(i);
        }
    }
    const float metres = glm::distance(coach->GetTransform().Position(), start);
    ASSERT_GT(metres, 5.0f);
    const float expected = glm::degrees(metres / 0.52f);
    for (std::size_t i = 0; i < rolled.size(); ++i) {
        EXPECT_NEAR(std::abs(rolled[i]), expected, expected * 0.1f)
            << kWheels[i] << " rolls as far as it goes";
        EXPECT_GT(rolled[i] * rolled[0], 0.0f) << kWheels[i] << " rolls the same way as the others";
    }

    Drive(0.0f, 1.0f);
    StepSeconds(1.0);
    for (std::size_t i = 0; i < std::size(kWheels); ++i) {
        // The axle, unlike the wheel's other axes, does not turn as the wheel rolls: turned to the
        // right, its outer end comes back (-Z).
        const Vec3 axle = AxisInBody(i, engine::math::kRight);
        const bool front = i < 2;
        if (front) {
            EXPECT_LT(axle.z, -0.2f) << kWheels[i] << " turns right for positive steering";
        } else {
            EXPECT_NEAR(axle.z, 0.0f, 0.02f) << kWheels[i] << " stays straight";
        }
    }
}

} // namespace
