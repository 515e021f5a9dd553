// The coach's doors and lamps on its model: doors open only while the game holds the coach at a
// stand and shut once it may drive; brake lights while braking, flashers while held.

#include "engine/model/model_library.h"
#include "engine/model/model_renderer.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/coach_doors.h"
#include "engine/vehicle/vehicle_lights.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

namespace {

using engine::CarController;
using engine::Vec3;

// Builds a drivable coach with the model's body, front door and lamps attached. The world owns the
// objects, and the pointers here merely look at them. Tests switch between Hold, Release and
// Drive, then step the world so that the doors and lamps can react.
class CoachModel : public enginetest::EngineTest {
protected:
    CoachModel() {
        std::string error;
        auto library = engine::ModelLibrary::Open(std::string(BUSGAME_DATA_DIR) + "/models", error);
        // The error text is filled by whichever of the two steps fails. The library is loaded
        // before it is moved into the world, after which this local no longer holds it.
        EXPECT_TRUE(library && library->Load("coach_city", error)) << error;
        world().Provide<engine::ModelLibrary>(std::move(library));
        enginetest::ProvidePhysics(world());
        enginetest::MakeGround(world(), 2000.0f);
        coach = &enginetest::MakeCoach(world(), {0.0f, 0.0f, 0.0f});
        car = coach->GetComponent<CarController>();
        auto& body = world().CreateObject("Body", coach);
        paint = &body.AddComponent<engine::ModelRenderer>();
        paint->model = "coach_city";
        paint->node = "Body";
        door = &world().CreateObject("Door_Front", coach);
        door->GetTransform().SetLocalPosition({1.28f, 0.35f, 5.5f}); // the closed pose, as templates place it
        auto& leaf = door->AddComponent<engine::ModelRenderer>();
        leaf.model = "coach_city";
        leaf.node = "Door_Front";
        doors = &coach->AddComponent<engine::CoachDoors>();
        doors->doors.emplace_back(door);
        lights = &coach->AddComponent<engine::VehicleLights>();
        // The lights change the glow of materials on this renderer, which is where the lamp test
        // reads them back.
        lights->body = paint;
        StepSeconds(1.0);
    }
    // What boarding and parking write to hold the coach.
    void Hold() {
        car->canControl = false;
        car->engineRunning = false;
        car->brakeTorque = 199000.0f;
        car->brakeInput = 199000.0f;
        car->handbrakeInput = 199000.0f;
    }
    // Undoes Hold except for brakeTorque, which keeps the value written there.
    void Release() {
        car->canControl = true;
        car->engineRunning = true;
        car->brakeInput = 0.0f;
        car->handbrakeInput = 0.0f;
    }
    // Replaces the whole input, so controls other than the throttle go back to their defaults. The
    // car keeps it over later steps until the next call.
    void Drive(float throttle) {
        engine::DrivingInput input;
        input.throttle = throttle;
        car->SetInput(input);
    }
    // Local to the coach, so the pose compares equal however far the coach has driven.
    Vec3 DoorAt() const { return door->GetTransform().LocalPosition(); }

    engine::SceneObject* coach = nullptr;
    CarController* car = nullptr;
    engine::ModelRenderer* paint = nullptr;
    engine::SceneObject* door = nullptr;
    engine::CoachDoors* doors = nullptr;
    engine::VehicleLights* lights = nullptr;
};

TEST_F(CoachModel, DoorsOpenOnlyWhileHeldAtAStandAndShutWhenItMayDrive) {
    EXPECT_EQ(doors->Openness(), 0.0f) << "driving, the doors stay shut";
    EXPECT_LT(glm::distance(DoorAt(), Vec3(1.28f, 0.35f, 5.5f)), 1e-3f);

    // Control taken while it still rolls: shut until it stands.
    Drive(1.0f);
    StepSeconds(4.0);
    ASSERT_GT(car->CurrentSpeed(), 10.0f);
    // Takes control away without braking, unlike Hold, so the coach is still rolling when the
    // doors are checked.
    car->canControl = false;
    car->engineRunning = false;
    StepFrames(2);
    EXPECT_EQ(doors->Openness(), 0.0f) << "a rolling coach keeps its doors shut";

    Hold();
    // Stops the coach at once, so the door timing below starts here and not after a braking
    // distance.
    car->SetCurrentSpeed(0.0f);
    StepSeconds(0.4);
    EXPECT_GT(doors->Openness(), 0.3f);
    EXPECT_LT(doors->Openness(), 0.7f) << "the doors take their time";
    StepSeconds(0.6);
    // Exactly 1 after 0.4 + 0.6 seconds: openness ends at its limit and does not run past it. From
    // the closed pose the leaf has moved 0.13 outward and 1.12 back, at the same height.
    EXPECT_EQ(doors->Openness(), 1.0f);
    // Open: the model's Door_Front_Open pose, pushed out and slid back.
    EXPECT_LT(glm::distance(DoorAt(), Vec3(1.41f, 0.35f, 4.38f)), 1e-3f);

    Release();
    StepSeconds(1.0);
    EXPECT_EQ(doors->Openness(), 0.0f) << "given back control, the coach shuts its doors";
    EXPECT_LT(glm::distance(DoorAt(), Vec3(1.28f, 0.35f, 5.5f)), 1e-3f);
}

TEST_F(CoachModel, BrakeLightsWhileBrakingAndFlashersWhileHeld) {
    const engine::Model& model = *paint->GetModel();
    const int brake = model.FindMaterial("BrakeLight");
    const int indicator = model.FindMaterial("Indicator");
    // Read while nothing brakes, as the level the lamp must keep when driving and exceed when
    // braking.
    const float dim = paint->EmissiveOf(brake).r;

    Drive(1.0f);
    // The coach must be rolling forward first, or the negative throttle below would not count as a
    // brake.
    StepSeconds(2.0);
    EXPECT_FALSE(lights->IsBraking());
    EXPECT_FLOAT_EQ(paint->EmissiveOf(brake).r, dim);
    Drive(-1.0f); // against the way it rolls: a brake
    StepFrames(2);
    EXPECT_TRUE(lights->IsBraking());
    EXPECT_GT(paint->EmissiveOf(brake).r, dim + 1.0f);

    Hold();
    int lit = 0;
    // Counts lit frames over many blinks' worth of time instead of testing one frame, so the
    // result does not hang on the phase at which the flashers start.
    for (int frame = 0; frame < 120; ++frame) {
        StepFrames(1);
        lit += paint->EmissiveOf(indicator).r > 1.0f ? 1 : 0;
    }
    EXPECT_GT(lit, 40) << "held, the flashers are on about half the time";
    EXPECT_LT(lit, 80);
    Release();
    // Replaces the backward throttle, which would otherwise still be in force after the release.
    Drive(0.0f);
    StepFrames(2);
    EXPECT_FALSE(lights->IsFlashing());
    EXPECT_LT(paint->EmissiveOf(indicator).r, 1.0f);
}

} // namespace
