// The vehicle package as scene files name it: a coach and its follow camera written as editor
// data, loaded through the scene loader, and driven.

#include "engine/content/scene_file.h"
#include "engine/engine_components.h"
#include "engine/media/camera.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/follow_camera.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <string>

namespace {

// Turned 90 degrees about Y, the coach faces +X, so the autopilot's one point at x = 50, on the
// same z of -40, lies 50 m straight ahead. The ground box is 1 m thick and centred at y = -0.5,
// which puts its top at y = 0. The nulls in wheelObjects keep the list's order: front left stays
// at index 0 and rear right at index 3, with no object shown for the two between.
const char* const kScene = R"json({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "layer": 9,
   "components": [{"type": "BoxCollider", "fields": {"size": [300, 1, 300]}}]},
  {"name": "Coach", "tag": "Player", "position": [0, 0, -40], "rotation": {"euler": [0, 90, 0]},
   "components": [
    {"type": "RigidBody", "fields": {"mass": 14000, "centerOfMass": [0, 1.2, 0], "angularDrag": 0.5, "constraints": 0}},
    {"type": "CarController", "fields": {"maxSpeedKmh": 70, "engineForce": 18000, "maxSteerAngle": 32,
                                         "wheelbase": 6.5, "wheelObjects": ["Coach/WheelFL", null, null, "Coach/WheelRR"]}},
    {"type": "Autopilot", "fields": {"points": [[50, 0, -40]], "cruiseSpeedKmh": 35}}],
   "children": [
    {"name": "Shell", "tag": "Player", "position": [0, 1.95, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [2.5, 2.7, 12]}},
                    {"type": "Shape", "fields": {"kind": "Box", "size": [2.5, 2.7, 12]}}]},
    {"name": "Sensor", "components": [{"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}}]},
    {"name": "WheelFL", "components": [{"type": "Shape", "fields": {"kind": "Cylinder"}}]},
    {"name": "WheelRR", "components": [{"type": "Shape", "fields": {"kind": "Cylinder"}}]}]},
  {"name": "VehicleCamera", "tag": "MainCamera",
   "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "depth": 1}},
                  {"type": "FollowCamera", "fields": {"target": "Coach#CarController", "distance": 12}}]}
]})json";

class VehicleSceneFile : public enginetest::EngineTest {
protected:
    VehicleSceneFile() {
        // Parsing is handed this type registry, so the component types have to be in it before a
        // test loads a scene.
        engine::RegisterEngineComponents(world().Types());
        enginetest::ProvidePhysics(world());
    }
};

TEST_F(VehicleSceneFile, CoachAndCameraFromEditorDataDriveToTheirPoint) {
    std::string error;
    // Parsing only yields a description and fills error on failure; the objects exist in the world
    // once Instantiate has run.
    auto description =
        engine::ParseSceneFile(kScene, "coach.json", engine::SceneFileKind::Scene, world().Types(), error);
    ASSERT_TRUE(description) << error;
    engine::Instantiate(world(), *description);

    engine::SceneObject* coach = world().FindObject("Coach");
    ASSERT_NE(coach, nullptr);
    auto* car = coach->GetComponent<engine::CarController>();
    auto* pilot = coach->GetComponent<engine::Autopilot>();
    // Exact comparison works here because 14000, 70 and 55 are whole numbers a float holds without
    // rounding.
    EXPECT_EQ(coach->GetComponent<engine::RigidBody>()->Mass(), 14000.0f);
    EXPECT_EQ(car->maxSpeedKmh, 70.0f);
    auto* follow = world().FindObject("VehicleCamera")->GetComponent<engine::FollowCamera>();
    // "Coach#CarController" must resolve to the very component on the coach, not merely to one of
    // the same type, so the pointers are compared.
    EXPECT_EQ(follow->target.Get(), car);
    EXPECT_EQ(engine::Camera::Main(world())->fieldOfView, 55.0f);

    // The limit of 3600 makes a coach that never arrives fail the test instead of looping for
    // ever. At 35 km/h, about 9.7 m/s, the 50 m take a little over 5 s plus the time to pull away.
    ASSERT_TRUE(StepUntil([&] { return pilot->IsFinished(); }, 60 * 60));
    EXPECT_NEAR(coach->GetTransform().Position().x, 50.0f, pilot->arriveRadius + 1.5f);
    // The wheels shown follow the wheels: front left ahead (+X) and to the left (+Z, facing +X).
    const engine::Vec3 local = coach->GetTransform().InverseTransformPoint(
        world().FindObject("Coach/WheelFL")->GetTransform().Position());
    // Left is -X in the coach's own space. The scene gives WheelFL no position, so half the track
    // sideways and half the wheelbase forward (6.5 / 2 = 3.25 m) can only come from the controller
    // placing it.
    EXPECT_NEAR(local.x, -car->track / 2.0f, 0.01f);
    EXPECT_NEAR(local.z, car->wheelbase / 2.0f, 0.01f);
    // Height gets a wider tolerance than the other two axes, since the springs move the wheel up
    // and down.
    EXPECT_NEAR(local.y, car->wheelRadius, 0.08f);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(VehicleSceneFile, WrongFieldKindsAreRefusedWithTheirPlace) {
    struct Row {
        const char* why;
        const char* text;
        // A part the error must contain, as Component.field, so the rest of the wording can change
        // freely.
        const char* message;
    };
    // Each row has a single wrong field in an otherwise plain scene. The follow target names a
    // component that does exist on Box, so the refusal has to come from its type and not from a
    // failed lookup.
    const Row rows[] = {
        {"a capsule axis that is not one", R"({"objects": [{"name": "Pill", "components": [
           {"type": "CapsuleCollider", "fields": {"direction": "W"}}]}]})",
         "CapsuleCollider.direction"},
        {"a follow target that is no car",
         R"({"objects": [{"name": "Box", "components": [{"type": "BoxCollider"}]},
           {"name": "Cam", "components": [{"type": "FollowCamera", "fields": {"target": "Box#BoxCollider"}}]}]})",
         "FollowCamera.target"},
        {"constraints as a word", R"({"objects": [{"name": "Crate", "components": [
           {"type": "RigidBody", "fields": {"constraints": "FreezeAll"}}]}]})",
         "RigidBody.constraints"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Declared inside the loop so that one row's message cannot satisfy the next row's search.
        std::string error;
        auto description = engine::ParseSceneFile(row.text, "bad.json", engine::SceneFileKind::Scene,
                                                  world().Types(), error);
        EXPECT_FALSE(description) << row.why;
        // Expectations rather than assertions, so one failing row still lets the others run.
        EXPECT_NE(error.find(row.message), std::string::npos) << row.why << ": " << error;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << row.why << ": " << error;
    }
}

} // namespace
