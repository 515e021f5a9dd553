// Cameras: rays through screen points, the plane they meet, which camera is main and which drawn.

#include "engine/math/ray.h"
#include "engine/media/camera.h"
#include "tests/support/engine_test.h"

#include <cmath>

namespace {

using engine::Camera;
using engine::Plane;
using engine::Ray;
using engine::Vec2;
using engine::Vec3;
using enginetest::EngineTest;

::testing::AssertionResult Near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    // Measures the straight distance between the two, not each component alone. A distance that is
    // not a number fails the comparison and counts as not near.
    if (glm::distance(a, b) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

class CameraTest : public EngineTest {
protected:
    // 200 by 100 gives the aspect of 2 and the centre of 100,50 that the expected values are
    // worked out from.
    CameraTest() {
        world().Screen().width = 200;
        world().Screen().height = 100;
    }
    Camera& MakeCamera(const char* name, Vec3 position = Vec3(0.0f)) {
        auto& object = world().CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ScreenPointRaysFromTheBottomLeft) {
    Camera& camera = MakeCamera("Cam");
    camera.fieldOfView = 90.0f; // tan 45 = 1: the view spans x = -2 .. 2, y = -1 .. 1 at 1 m (aspect 2)
    struct Row {
        const char* why;
        Vec2 point;
        Vec3 direction;
    };
    // Each coordinate runs from -1 to 1 across the screen, and x is then multiplied by the aspect:
    // 150 of 200 is 0.5, times 2 is 1, hence (1, 0, 1) before normalising.
    const Row rows[] = {
        {"the centre looks ahead", {100.0f, 50.0f}, {0.0f, 0.0f, 1.0f}},
        {"the bottom-left corner", {0.0f, 0.0f}, glm::normalize(Vec3(-2.0f, -1.0f, 1.0f))},
        {"the top-right corner: y grows upwards", {200.0f, 100.0f}, glm::normalize(Vec3(2.0f, 1.0f, 1.0f))},
        {"right of centre is +X", {150.0f, 50.0f}, glm::normalize(Vec3(1.0f, 0.0f, 1.0f))},
    };
    for (const Row& row : rows) {
        Ray ray = camera.ScreenPointToRay(row.point);
        EXPECT_TRUE(Near(ray.direction, row.direction)) << row.why;
        // It starts on the near plane.
        EXPECT_NEAR(glm::dot(ray.origin, Vec3(0.0f, 0.0f, 1.0f)), camera.nearClipPlane, 1e-5f) << row.why;
    }
}

TEST_F(CameraTest, RayThroughTheCentreMeetsTheGroundPlane) {
    // Ten up and ten back puts the camera the square root of 200, about 14.14, from the point it
    // looks at.
    Camera& camera = MakeCamera("Cam", {0.0f, 10.0f, -10.0f});
    camera.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
    const Ray ray = camera.ScreenPointToRay({100.0f, 50.0f});
    const Plane ground({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    float enter = 0.0f;
    ASSERT_TRUE(ground.Raycast(ray, enter));
    EXPECT_TRUE(Near(ray.GetPoint(enter), Vec3(0.0f), 1e-3f));
    // The ray starts on the near plane, so the distance left is shorter by nearClipPlane. The two
    // subtract directly because the centre ray runs along the view axis.
    EXPECT_NEAR(enter, std::sqrt(200.0f) - camera.nearClipPlane, 1e-3f);
    // And round trip: the ground point shows at the centre of the screen.
    const Vec3 screen = camera.WorldToScreenPoint({0.0f, 0.0f, 0.0f});
    // The third value is the depth from the camera itself, so nothing is taken off for the near
    // plane.
    EXPECT_TRUE(Near(screen, Vec3(100.0f, 50.0f, std::sqrt(200.0f)), 1e-3f));
}

TEST_F(CameraTest, PlaneMissesParallelAndBehind) {
    const Plane ground({0.0f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}); // normal need not be unit length
    // Starts at 5 to show that a miss writes to it as well: a parallel ray sets it to 0.
    float enter = 5.0f;
    EXPECT_FALSE(ground.Raycast(Ray{{0.0f, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, enter)) << "parallel";
    EXPECT_EQ(enter, 0.0f);
    EXPECT_FALSE(ground.Raycast(Ray{{0.0f, 3.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, enter)) << "behind";
    // The plane is y = 1 and the ray leaves y = 3 upwards, so the plane lies 2 behind. The call
    // returns false but still gives the signed distance, so the return value has to decide, not
    // enter.
    EXPECT_NEAR(enter, -2.0f, 1e-6f);
    // This ray starts on the plane itself, and a distance of 0 does not count as a hit.
    EXPECT_FALSE(ground.Raycast(Ray{{0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, enter)) << "at its origin";
    EXPECT_TRUE(ground.Raycast(Ray{{0.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, enter));
    EXPECT_NEAR(enter, 2.0f, 1e-6f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheDrawnOne) {
    Camera& low = MakeCamera("Low");
    Camera& high = MakeCamera("High");
    high.depth = 2.0f;
    // The greater depth wins, and Main falls back to the drawn camera as long as no camera has the
    // tag.
    EXPECT_EQ(Camera::Drawn(world()), &high);
    EXPECT_EQ(Camera::Main(world()), &high);
    // The tag outranks depth for Main but has no say in Drawn.
    low.Owner().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(world()), &low);
    EXPECT_EQ(Camera::Drawn(world()), &high); // the window still draws the higher one

    // A camera can drop out through its inactive object or by being disabled itself, and one of
    // each is used here. Once both are out, Main gives null and the caller has to expect that.
    high.Owner().SetActive(false); // the close-up camera switched off
    EXPECT_EQ(Camera::Drawn(world()), &low);
    low.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world()), nullptr);
    EXPECT_TRUE(Camera::AllEnabled(world()).empty());
    // Low keeps its tag but is still disabled, so the tag does not count and Main falls back to
    // High.
    high.Owner().SetActive(true);
    EXPECT_EQ(Camera::Main(world()), &high);
}

TEST_F(CameraTest, CamerasOfAnotherWorldAreNotSeen) {
    engine::World other;
    // A depth of 10 would win at once if the search went beyond the world it is given.
    other.CreateObject("Elsewhere").AddComponent<Camera>().depth = 10.0f;
    EXPECT_EQ(Camera::Main(world()), nullptr);
    Camera& here = MakeCamera("Here");
    EXPECT_EQ(Camera::Drawn(world()), &here);
    EXPECT_EQ(Camera::AllEnabled(world()).size(), 1u);
}

TEST_F(CameraTest, ProjectionMapsTheViewOntoClipSpace) {
    Camera& camera = MakeCamera("Cam", {1.0f, 2.0f, 3.0f});
    // A quarter turn about the up axis takes the view from +Z to +X, so the point 10 along +X is
    // straight ahead and belongs in the middle of clip space.
    camera.GetTransform().SetRotation(engine::math::AngleAxis(90.0f, engine::math::kUp));
    const Vec3 ahead = Vec3(1.0f, 2.0f, 3.0f) + Vec3(10.0f, 0.0f, 0.0f);
    const engine::Vec4 clip =
        camera.ProjectionMatrix(camera.Aspect()) * camera.ViewMatrix() * engine::Vec4(ahead, 1.0f);
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f);
    EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-5f);
    // A point straight behind the camera would also divide to the centre; the sign of w tells the
    // two apart.
    EXPECT_GT(clip.w, 0.0f);
    // To the camera's right (world -Z, as it faces +X) shows right of centre.
    const Vec3 right = ahead + Vec3(0.0f, 0.0f, -2.0f);
    const engine::Vec4 r =
        camera.ProjectionMatrix(camera.Aspect()) * camera.ViewMatrix() * engine::Vec4(right, 1.0f);
    // Only the sign is checked, which is enough to catch a mirrored view.
    EXPECT_GT(r.x / r.w, 0.0f);
}

} // namespace
