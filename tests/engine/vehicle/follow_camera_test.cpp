// The chase camera among buildings: never inside a house or behind one, out again once the way is
// clear, not pushed about by moving bodies; and the same framing whatever the view is narrowed to.

#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/follow_camera.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <cmath>

namespace {

using engine::Vec3;

class ChaseCamera : public enginetest::EngineTest {
protected:
    ChaseCamera() {
        enginetest::ProvidePhysics(world());
        enginetest::MakeGround(world(), 1000.0f);
        coach = &enginetest::MakeCoach(world(), {0.0f, 0.0f, 0.0f});
        auto& rig = world().CreateObject("VehicleCamera");
        camera = &rig.AddComponent<engine::Camera>();
        follow = &rig.AddComponent<engine::FollowCamera>();
        follow->target = coach->GetComponent<engine::CarController>();
        StepSeconds(1.0);
    }
    // A house: a static box (no body) of `size` centred at `centre` on the ground.
    engine::SceneObject& House(Vec3 centre, Vec3 size) {
        engine::World::LifecycleBatch batch(world());
        auto& house = world().CreateObject("House");
        house.GetTransform().SetPosition(centre);
        house.AddComponent<engine::BoxCollider>().size = size;
        return house;
    }
    Vec3 CameraAt() const { return follow->GetTransform().Position(); }
    // Whether the segment from a to b passes through the box.
    static bool Crosses(Vec3 a, Vec3 b, Vec3 centre, Vec3 size) {
        for (int i = 0; i <= 200; ++i) {
            const Vec3 p = glm::mix(a, b, static_cast<float>(i) / 200.0f) - centre;
            if (std::abs(p.x) < size.x * 0.5f && std::abs(p.y) < size.y * 0.5f &&
                std::abs(p.z) < size.z * 0.5f) {
                return true;
            }
        }
        return false;
    }

    engine::SceneObject* coach = nullptr;
    engine::Camera* camera = nullptr;
    engine::FollowCamera* follow = nullptr;
};

TEST_F(ChaseCamera, NeverInsideOrBehindAHouseBetweenItAndTheCoach) {
    const float free = glm::distance(CameraAt(), follow->LookPoint());
    struct Row {
        const char* why;
        Vec3 centre;
        Vec3 size;
    };
    const Row rows[] = {
        {"a house right where the camera would be", {0.0f, 5.0f, -14.0f}, {20.0f, 10.0f, 6.0f}},
        {"a thin wall between the camera and the coach", {0.0f, 5.0f, -9.0f}, {30.0f, 10.0f, 0.5f}},
        {"a tall block behind and to one side", {3.0f, 10.0f, -12.0f}, {6.0f, 20.0f, 6.0f}},
    };
    for (const Row& row : rows) {
        engine::SceneObject& house = House(row.centre, row.size);
        for (int frame = 0; frame < 90; ++frame) {
            StepFrames(1);
            EXPECT_FALSE(Crosses(follow->LookPoint(), CameraAt(), row.centre, row.size))
                << row.why << ", frame " << frame;
        }
        house.SetActive(false);
        StepSeconds(4.0);
        EXPECT_NEAR(glm::distance(CameraAt(), follow->LookPoint()), free, 0.5f)
            << row.why << ": once it has gone, the camera is back in its place";
    }
}

TEST_F(ChaseCamera, MovingBodiesDoNotPushItIn) {
    const float free = glm::distance(CameraAt(), follow->LookPoint());
    enginetest::MakeBox(world(), "Van", {0.0f, 1.2f, -9.0f}, {2.0f, 2.4f, 5.0f}, 2000.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(glm::distance(CameraAt(), follow->LookPoint()), free, 0.5f);
}

TEST_F(ChaseCamera, KeepsItsFramingWhateverTheScreenNarrowsTheViewTo) {
    follow->referenceFieldOfView = 60.0f;
    // The share of the picture's narrower side that the coach's width (at its middle) takes, for a screen and
    // the field of view the screen's aspect gives the camera (60 on a 9:16 screen, as the game fits it).
    auto share = [&](int width, int height, float fieldOfView) {
        world().Screen() = {width, height};
        camera->fieldOfView = fieldOfView;
        // Tilted to show the coach low, the point looked at lands as far down any picture.
        follow->screenDrop = 0.4f;
        follow->Snap();
        const float drop = 1.0f - camera->WorldToScreenPoint(follow->LookPoint()).y / (height * 0.5f);
        EXPECT_NEAR(drop, 0.4f, 0.01f) << width << "x" << height;
        follow->screenDrop = 0.0f;
        follow->Snap();
        const Vec3 left =
            camera->WorldToScreenPoint(coach->GetTransform().TransformPoint({-1.25f, 1.5f, 0.0f}));
        const Vec3 right =
            camera->WorldToScreenPoint(coach->GetTransform().TransformPoint({1.25f, 1.5f, 0.0f}));
        return std::abs(right.x - left.x) / static_cast<float>(std::min(width, height));
    };
    const float portrait = share(1080, 1920, 60.0f);
    struct Row {
        const char* why;
        int width;
        int height;
        float fieldOfView;
    };
    const Row rows[] = {
        {"a landscape screen, the view narrowed to 60 x 81/256", 1920, 1080, 18.98f},
        {"a tall phone, the view widened to 60 x 1.21875", 1080, 2340, 73.125f},
        {"a square window", 1000, 1000, 33.75f},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(share(row.width, row.height, row.fieldOfView), portrait, portrait * 0.03f) << row.why;
    }
}

} // namespace
