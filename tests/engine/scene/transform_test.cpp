#include "tests/support/engine_test.h"

#include <glm/gtc/epsilon.hpp>

namespace {

using engine::Vec3;
using enginetest::EngineTest;
namespace math = engine::math;

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(actual, expected, eps))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, ConventionsYUpZForwardLeftHanded) {
    // +90 degrees about Y turns forward (+Z) to the right (+X).
    engine::Quat q = math::AngleAxis(90.0f, math::kUp);
    EXPECT_TRUE(Near(q * math::kForward, math::kRight));
    // Euler angles apply Z, then X, then Y.
    engine::Quat e = math::Euler({30.0f, 45.0f, 60.0f});
    engine::Quat manual = math::AngleAxis(45.0f, math::kUp) * math::AngleAxis(30.0f, math::kRight) *
                          math::AngleAxis(60.0f, math::kForward);
    EXPECT_LT(math::AngleBetween(e, manual), 1e-3f);
    EXPECT_TRUE(Near(math::ToEuler(e), {30.0f, 45.0f, 60.0f}, 1e-2f));
}

TEST_F(TransformTest, WorldAndLocalUnderParent) {
    auto& parent = world().CreateObject("P");
    auto& child = world().CreateObject("C", &parent);
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    parent.GetTransform().SetRotation(math::AngleAxis(90.0f, math::kUp));
    parent.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    child.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(Near(child.GetTransform().Position(), {12.0f, 0.0f, 0.0f}));
    child.GetTransform().SetPosition({10.0f, 4.0f, 0.0f});
    EXPECT_TRUE(Near(child.GetTransform().LocalPosition(), {0.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(Near(child.GetTransform().Forward(), math::kRight));
    // Re-parenting keeps the world pose.
    child.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(Near(child.GetTransform().Position(), {10.0f, 4.0f, 0.0f}));
    EXPECT_TRUE(Near(child.GetTransform().Forward(), math::kRight));
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0u);
}

TEST_F(TransformTest, LookAtWithWorldUp) {
    auto& o = world().CreateObject("O");
    o.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    o.GetTransform().LookAt({1.0f, 2.0f, 13.0f});
    EXPECT_TRUE(Near(o.GetTransform().Forward(), math::kForward));
    o.GetTransform().LookAt({-9.0f, 2.0f, 3.0f});
    EXPECT_TRUE(Near(o.GetTransform().Forward(), {-1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(o.GetTransform().Up(), math::kUp));
    // Looking at its own position changes nothing.
    o.GetTransform().LookAt({1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(Near(o.GetTransform().Forward(), {-1.0f, 0.0f, 0.0f}));
}

TEST_F(TransformTest, RotateAroundPointMovesPositionAndOrientation) {
    auto& cam = world().CreateObject("Cam");
    cam.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    cam.GetTransform().RotateAround({0.0f, 0.0f, 0.0f}, math::kUp, 90.0f);
    EXPECT_TRUE(Near(cam.GetTransform().Position(), {-10.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(cam.GetTransform().Forward(), math::kRight));
}

TEST_F(TransformTest, RotateLocalAxesAndTranslate) {
    auto& o = world().CreateObject("O");
    o.GetTransform().Rotate(math::kUp, 90.0f);
    o.GetTransform().Rotate(math::kRight, 90.0f); // about its own (already turned) x
    EXPECT_TRUE(Near(o.GetTransform().Forward(), {0.0f, -1.0f, 0.0f}));
    o.GetTransform().Rotate(math::kRight, -90.0f);
    o.GetTransform().Translate({0.0f, 0.0f, 2.0f});
    EXPECT_TRUE(Near(o.GetTransform().Position(), {2.0f, 0.0f, 0.0f}));
    o.GetTransform().Translate({0.0f, 0.0f, 2.0f}, engine::Space::World);
    EXPECT_TRUE(Near(o.GetTransform().Position(), {2.0f, 0.0f, 2.0f}));
}

TEST_F(TransformTest, InterpolationClampsAndMoveTowardsNeverOvershoots) {
    struct Row {
        float t;
        float expected;
    };
    for (Row row : {Row{-1.0f, 0.0f}, Row{0.25f, 2.5f}, Row{1.0f, 10.0f}, Row{3.0f, 10.0f}}) {
        EXPECT_FLOAT_EQ(math::Lerp(0.0f, 10.0f, row.t), row.expected) << "t = " << row.t;
    }
    engine::Quat a = math::Identity();
    engine::Quat b = math::AngleAxis(90.0f, math::kUp);
    EXPECT_NEAR(math::AngleBetween(math::Slerp(a, b, 0.5f), a), 45.0f, 1e-3f);
    EXPECT_NEAR(math::AngleBetween(math::Slerp(a, b, 2.0f), b), 0.0f, 1e-2f);
    EXPECT_TRUE(Near(math::MoveTowards({0, 0, 0}, {1, 0, 0}, 0.4f), {0.4f, 0, 0}));
    EXPECT_TRUE(Near(math::MoveTowards({0, 0, 0}, {1, 0, 0}, 5.0f), {1, 0, 0}));
}

} // namespace
