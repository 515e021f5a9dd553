// The chase camera among buildings: never inside a house or behind one, out again once the way is
// clear, not pushed about by moving bodies; and the same framing whatever the view is narrowed to.

#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/follow_camera.h"
#include "engine/vehicle/vehicle_incidents.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <algorithm>
#include <cmath>
#include <tuple>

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

// On an upright phone the view's height takes in the sky; the camera rises round the coach until
// the horizon is no lower than maxSkyShare down the picture, the coach as big and as low in it as
// before. A wide screen, whose horizon is high already, keeps its place.
TEST_F(ChaseCamera, OnATallScreenTheSkyTakesNoMoreThanItsShare) {
    follow->referenceFieldOfView = 60.0f;
    follow->screenDrop = 0.3f;
    // How far down the picture the horizon straight ahead is, and where the camera stands.
    auto frame = [&](int width, int height, float fieldOfView, float skyShare) {
        world().Screen() = {width, height};
        camera->fieldOfView = fieldOfView;
        follow->maxSkyShare = skyShare;
        follow->Snap();
        const Vec3 far = follow->LookPoint() + coach->GetTransform().Forward() * 20000.0f;
        const float horizon =
            1.0f - camera->WorldToScreenPoint(far * Vec3(1, 0, 1)).y / static_cast<float>(height);
        const float drop = 1.0f - camera->WorldToScreenPoint(follow->LookPoint()).y / (height * 0.5f);
        return std::tuple{horizon, drop, CameraAt(), glm::distance(CameraAt(), follow->LookPoint())};
    };
    const auto [tallHorizon, tallDrop, tallAt, tallReach] = frame(1080, 2340, 73.125f, 0.0f);
    EXPECT_GT(tallHorizon, 0.45f) << "without the limit, half the picture is sky";
    const auto [limitedHorizon, limitedDrop, limitedAt, limitedReach] = frame(1080, 2340, 73.125f, 0.3f);
    EXPECT_NEAR(limitedHorizon, 0.3f, 0.01f);
    EXPECT_NEAR(limitedDrop, 0.3f, 0.01f) << "the coach as low in the picture";
    EXPECT_NEAR(limitedReach, tallReach, 0.01f) << "and as big";
    EXPECT_GT(limitedAt.y, tallAt.y + 3.0f) << "from higher up";

    const auto [wideHorizon, wideDrop, wideAt, wideReach] = frame(1920, 1080, 18.98f, 0.0f);
    const auto [wideLimited, wideLimitedDrop, wideLimitedAt, wideLimitedReach] =
        frame(1920, 1080, 18.98f, 0.3f);
    EXPECT_LT(wideHorizon, 0.3f);
    EXPECT_LT(glm::distance(wideLimitedAt, wideAt), 1e-3f) << "a wide screen's place is left as it was";
}

// A wall that the line from the coach to the camera misses but that stands just beside it would
// fill the side of the picture: the camera comes in as it would for one across the line.
TEST_F(ChaseCamera, AWallBesideItsLineOfSightBringsItIn) {
    const float free = glm::distance(CameraAt(), follow->LookPoint());
    const Vec3 size{6.0f, 20.0f, 17.0f};
    // Its face 0.4 m to the right of the camera, from behind the camera to half way to the coach.
    const Vec3 centre{0.4f + size.x * 0.5f, 10.0f, CameraAt().z - 1.5f};
    House(centre, size);
    StepSeconds(1.0);
    EXPECT_LT(glm::distance(CameraAt(), follow->LookPoint()), free - 3.0f);
    follow->clearance = 0.0f;
    StepSeconds(4.0);
    EXPECT_NEAR(glm::distance(CameraAt(), follow->LookPoint()), free, 0.5f) << "the line alone is clear";
}

// Brought forward by a wall, it widens its view so that the coach keeps its size in the picture
// (a narrow view brought forward would show nothing but the coach's back), and comes back to the
// view the screen's fit gave it once the way is clear.
TEST_F(ChaseCamera, BroughtForwardItWidensItsViewAndTheCoachKeepsItsSize) {
    world().Screen() = {1920, 1080};
    camera->fieldOfView = 18.98f; // the landscape fit of a 60 degree view
    follow->distance = 40.0f;
    follow->height = 12.0f;
    follow->Snap();
    const auto width = [&] {
        const Vec3 left =
            camera->WorldToScreenPoint(coach->GetTransform().TransformPoint({-1.25f, 1.5f, 0.0f}));
        const Vec3 right =
            camera->WorldToScreenPoint(coach->GetTransform().TransformPoint({1.25f, 1.5f, 0.0f}));
        return std::abs(right.x - left.x);
    };
    const float free = width();
    engine::SceneObject& wall = House({0.0f, 10.0f, -16.0f}, {40.0f, 20.0f, 1.0f});
    StepFrames(2);
    EXPECT_LT(glm::distance(CameraAt(), follow->LookPoint()), 20.0f) << "it came forward";
    EXPECT_GT(camera->fieldOfView, 30.0f);
    EXPECT_NEAR(width(), free, 0.1f * free);
    wall.SetActive(false);
    StepSeconds(5.0);
    EXPECT_NEAR(camera->fieldOfView, 18.98f, 0.05f);
    // A view set meanwhile (the screen turned) is the one it comes back to.
    camera->fieldOfView = 33.75f;
    House({0.0f, 10.0f, -16.0f}, {40.0f, 20.0f, 1.0f});
    StepFrames(2);
    EXPECT_GT(camera->fieldOfView, 33.75f);
}

// Backing up, it rises over the coach's rear and looks down at the ground behind it, facing the
// way the coach faces (so that the screen's left is the coach's left); driving on, it comes back.
TEST_F(ChaseCamera, BackingUpItLooksDownBehindTheCoach) {
    world().Screen() = {1280, 720};
    follow->reverseView = true;
    auto* car = coach->GetComponent<engine::CarController>();
    engine::DrivingInput input;
    input.throttle = -1.0f;
    car->SetInput(input);
    StepSeconds(0.2);
    EXPECT_EQ(follow->ReverseShare(), 0.0f) << "not for a moment's reversing";
    StepSeconds(3.0);
    EXPECT_GT(follow->ReverseShare(), 0.99f);
    const engine::Transform& coachAt = coach->GetTransform();
    const Vec3 rearAxle = coachAt.TransformPoint({0.0f, 0.0f, car->wheelbaseOffset - 0.5f * car->wheelbase});
    const Vec3 behind = rearAxle - coachAt.Forward() * 8.0f;
    const Vec3 onScreen = camera->WorldToScreenPoint(behind);
    EXPECT_GT(onScreen.y, 0.0f);
    EXPECT_LT(onScreen.y, 720.0f * 0.5f) << "the ground behind it low in the picture";
    EXPECT_NEAR(onScreen.x, 640.0f, 64.0f);
    EXPECT_GT(glm::dot(follow->GetTransform().Forward() * Vec3(1, 0, 1), coachAt.Forward()), 0.0f)
        << "facing the coach's way";
    EXPECT_GT(CameraAt().y - coachAt.Position().y, 8.0f) << "looking down from above";
    // Standing after backing up, it stays; driving forwards brings it back behind.
    input.throttle = 0.0f;
    input.brake = 1.0f;
    car->SetInput(input);
    StepSeconds(2.0);
    EXPECT_GT(follow->ReverseShare(), 0.99f);
    input.brake = 0.0f;
    input.throttle = 1.0f;
    car->SetInput(input);
    StepSeconds(3.0);
    EXPECT_LT(follow->ReverseShare(), 0.01f);
}

// A hit shakes it by its strength, the shake dying away on the game clock; a cone shakes it less.
TEST_F(ChaseCamera, AHitShakesItByItsStrength) {
    auto& incidents = coach->AddComponent<engine::VehicleIncidents>();
    follow->shakeMetres = 0.3f;
    StepFrames(2);
    EXPECT_EQ(follow->Shake(), 0.0f);
    struct Row {
        const char* why;
        engine::IncidentKind kind;
        float kmh;
        float shake;
    };
    const Row rows[] = {
        {"a wall at 30 km/h: the full shake", engine::IncidentKind::Building, 30.0f, 0.3f},
        {"a kerb at walking pace: a bump", engine::IncidentKind::Kerb, 5.0f, 0.05f},
        {"a wall at 90 km/h: no more than twice", engine::IncidentKind::Building, 90.0f, 0.6f},
        {"a cone at 30 km/h: half", engine::IncidentKind::Cone, 30.0f, 0.15f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const Vec3 steady = CameraAt();
        incidents.Report(row.kind, row.kmh, Vec3(0.0f), engine::math::kUp, nullptr);
        StepFrames(1);
        EXPECT_NEAR(follow->Shake(), row.shake, 0.01f + 0.05f * row.shake);
        float moved = 0.0f;
        for (int frame = 0; frame < 10; ++frame) {
            StepFrames(1);
            moved = std::max(moved, glm::distance(CameraAt(), steady));
        }
        EXPECT_GT(moved, 0.3f * row.shake) << "it did shake";
        StepSeconds(2.5);
        EXPECT_LT(follow->Shake(), 0.01f * row.shake) << "and it died away";
    }
    // Paused, the shake holds where it is rather than dying away unseen.
    incidents.Report(engine::IncidentKind::Building, 30.0f, Vec3(0.0f), engine::math::kUp, nullptr);
    StepFrames(1);
    const float held = follow->Shake();
    world().Clock().SetTimeScale(0.0f);
    StepFrames(60);
    EXPECT_NEAR(follow->Shake(), held, 1e-3f);
}

} // namespace
