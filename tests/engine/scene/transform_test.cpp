/*
 * Checks transforms and the math helpers against results worked out by hand, and world poses
 * against a separate walk of the parent chain. Some tests set a pose in one space, local or world,
 * and read it in the other. The longest one applies a series of changes to a three-level hierarchy
 * and compares world values exactly after each, while a pose listener and an OnEnable hook read
 * the pose from inside a change. Vector results elsewhere go through Near, which leaves room for
 * rounding.
 */
#include "tests/support/engine_test.h"

#include <glm/gtc/epsilon.hpp>

#include <functional>

namespace {

using engine::Vec3;
using enginetest::EngineTest;
namespace math = engine::math;

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
    // Compares axis by axis, so eps bounds the error on each axis and not the distance between the
    // points.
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
    // The rightmost factor acts first on a vector: 60 degrees about Z, then 30 about X, then 45
    // about Y.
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
    // Scale, then rotation, then position of the parent: (0, 0, 1) doubles to (0, 0, 2), turns to
    // (2, 0, 0), and moves by 10 to x = 12.
    EXPECT_TRUE(Near(child.GetTransform().Position(), {12.0f, 0.0f, 0.0f}));
    child.GetTransform().SetPosition({10.0f, 4.0f, 0.0f});
    // The way back: (10, 4, 0) less the parent's position is (0, 4, 0), which the turn about Y
    // leaves alone, and halving gives (0, 2, 0).
    EXPECT_TRUE(Near(child.GetTransform().LocalPosition(), {0.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(Near(child.GetTransform().Forward(), math::kRight));
    // Re-parenting keeps the world pose.
    child.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(Near(child.GetTransform().Position(), {10.0f, 4.0f, 0.0f}));
    EXPECT_TRUE(Near(child.GetTransform().Forward(), math::kRight));
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0u);
}

// World poses below a parent are kept between reads; every change above must show at once, and
// exactly as a walk of the parent chain computes it.
TEST_F(TransformTest, WorldPoseBelowFollowsEveryChangeAbove) {
    struct Pose {
        Vec3 position;
        engine::Quat rotation;
        Vec3 scale;
    };
    // The parent chain composed afresh, in the transform's own order of operations.
    const auto fresh = [](const engine::Transform& t) {
        // A lambda cannot name itself, so it is handed itself as the first argument in order to
        // recurse. It reads only local values, so a stale stored world pose cannot leak into the
        // expected result.
        const auto walk = [](const auto& self, const engine::Transform& at) -> Pose {
            if (!at.Parent()) {
                return {at.LocalPosition(), at.LocalRotation(), at.LocalScale()};
            }
            const Pose p = self(self, *at.Parent());
            // The results are compared for exact equality, so regrouping these products could fail
            // the test through rounding alone.
            return {p.position + p.rotation * (p.scale * at.LocalPosition()), p.rotation * at.LocalRotation(),
                    p.scale * at.LocalScale()};
        };
        return walk(walk, t);
    };
    auto& a = world().CreateObject("A");
    auto& b = world().CreateObject("B", &a);
    auto& c = world().CreateObject("C", &b);
    engine::Transform& ta = a.GetTransform();
    engine::Transform& tb = b.GetTransform();
    engine::Transform& tc = c.GetTransform();
    tb.SetLocalPosition({1.0f, 2.0f, 3.0f});
    tc.SetLocalPosition({0.5f, 0.0f, -2.0f});
    tc.SetLocalRotation(math::AngleAxis(30.0f, math::kRight));

    // What C's pose listener reads while it hears of a move above it.
    Vec3 heard{0.0f};
    // The lambda captures nothing and reaches the test's variable through the context pointer. It
    // reads the position inside the notification, when a pose not yet marked as outdated would
    // still give the old value.
    tc.SetPoseListener(
        [](void* context, engine::Transform& t) { *static_cast<Vec3*>(context) = t.Position(); }, &heard);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up: each row starts from the hierarchy the previous one left, so their order
    // matters, above all for the re-parenting rows.
    const Change changes[] = {
        {"the root moves",
         [&] {
             ta.SetPosition({10.0f, 0.0f, 0.0f});
         }},
        {"the root turns", [&] { ta.SetRotation(math::AngleAxis(90.0f, math::kUp)); }},
        {"the root scales",
         [&] {
             ta.SetLocalScale({2.0f, 2.0f, 2.0f});
         }},
        {"the root moves and turns at once",
         [&] {
             ta.SetPositionAndRotation({0, 5, 0}, math::Euler({0, 45, 0}));
         }},
        {"the root turns about a point",
         [&] {
             // A stands at (0, 5, 0), off the vertical axis through (1, 0, 1), so this changes its
             // position as well as its rotation.
             ta.RotateAround({1, 0, 1}, math::kUp, 30.0f);
         }},
        {"the middle moves in its parent",
         [&] {
             tb.SetLocalPosition({-1.0f, 0.0f, 4.0f});
         }},
        {"the middle turns in the world",
         [&] {
             // By now A is turned 75 degrees about Y (45 set, then 30 more), so the world's Z axis
             // is not the Z axis of B's parent.
             tb.Rotate({0, 0, 1}, 20.0f, engine::Space::World);
         }},
        {"the leaf goes to the root, keeping its pose", [&] { tc.SetParent(&ta); }},
        {"the root moves again",
         [&] {
             // C hangs directly under A at this point, so the move must reach it through the new
             // link and not through B.
             ta.Translate({0, 0, 3}, engine::Space::World);
         }},
        {"the leaf goes back under the middle, its local pose kept", [&] { tc.SetParent(&tb, false); }},
        {"the middle leaves the root, its local pose kept", [&] { tb.SetParent(nullptr, false); }},
        {"the middle goes back under the root", [&] { tb.SetParent(&ta); }},
        {"the middle is destroyed (its leaf still under it)", [&] { world().Destroy(b); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        (void)tc.Position(); // read before the change, so that its pose was kept
        // A marker for "not called": the listener overwrites it with the position it reads.
        heard = Vec3(-1.0f);
        change.apply();
        // No frame is stepped in this loop, so the last row reads the transforms straight after
        // Destroy.
        for (const engine::Transform* t : {&ta, &tb, &tc}) {
            const Pose expected = fresh(*t);
            EXPECT_EQ(t->Position(), expected.position) << t->Owner().Name();
            EXPECT_EQ(t->Rotation(), expected.rotation) << t->Owner().Name();
            EXPECT_EQ(t->LossyScale(), expected.scale) << t->Owner().Name();
        }
        // Checks what the listener heard, not that it was called; a change that stays silent
        // passes here.
        if (heard != Vec3(-1.0f)) {
            EXPECT_EQ(heard, fresh(tc).position); // never the pose from before the change
        }
    }

    // Moved under an active parent from an inactive one: OnEnable runs inside the re-parenting,
    // before the move is announced, and must read the new pose.
    struct Reader : engine::Component {
        Vec3 atEnable{-1.0f};
        void OnEnable() override { atEnable = GetTransform().Position(); }
    };
    auto& hidden = world().CreateObject("Hidden");
    hidden.GetTransform().SetPosition({0.0f, -50.0f, 0.0f});
    // Deactivated before Item is created under it, so Item is inactive from the start and its
    // OnEnable waits for the re-parenting.
    hidden.SetActive(false);
    auto& shown = world().CreateObject("Shown");
    shown.GetTransform().SetPosition({7.0f, 0.0f, 0.0f});
    auto& item = world().CreateObject("Item", &hidden);
    auto& reader = item.AddComponent<Reader>();
    item.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    // More than a check: this read has the old pose worked out before the move, so a stale copy
    // would show up in OnEnable as (1, -50, 0).
    ASSERT_EQ(item.GetTransform().Position(), Vec3(1.0f, -50.0f, 0.0f));
    // With false the local position (1, 0, 0) is kept, so under Shown at x = 7 the world position
    // becomes (8, 0, 0).
    item.GetTransform().SetParent(&shown.GetTransform(), false);
    EXPECT_EQ(reader.atEnable, Vec3(8.0f, 0.0f, 0.0f));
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
    // The direction to its own position has zero length and cannot be normalized, so the earlier
    // facing along -X must stay.
    EXPECT_TRUE(Near(o.GetTransform().Forward(), {-1.0f, 0.0f, 0.0f}));
}

TEST_F(TransformTest, RotateAroundPointMovesPositionAndOrientation) {
    auto& cam = world().CreateObject("Cam");
    cam.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    cam.GetTransform().RotateAround({0.0f, 0.0f, 0.0f}, math::kUp, 90.0f);
    // The turn that takes +Z to +X takes -Z to -X, so (0, 0, -10) lands on (-10, 0, 0). The object
    // faced the center before and still does.
    EXPECT_TRUE(Near(cam.GetTransform().Position(), {-10.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(cam.GetTransform().Forward(), math::kRight));
}

TEST_F(TransformTest, RotateLocalAxesAndTranslate) {
    auto& o = world().CreateObject("O");
    o.GetTransform().Rotate(math::kUp, 90.0f);
    o.GetTransform().Rotate(math::kRight, 90.0f); // about its own (already turned) x
    // About the world's X axis the forward direction, by now +X, would not have changed; about its
    // own X axis it tips straight down.
    EXPECT_TRUE(Near(o.GetTransform().Forward(), {0.0f, -1.0f, 0.0f}));
    o.GetTransform().Rotate(math::kRight, -90.0f);
    // Without a space argument the offset is along the object's own axes: its forward is +X again,
    // so 2 along Z becomes 2 along world X.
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
    // Values of t outside 0 to 1 are clamped: -1 gives the start, 3 gives the end and not 30.
    for (Row row : {Row{-1.0f, 0.0f}, Row{0.25f, 2.5f}, Row{1.0f, 10.0f}, Row{3.0f, 10.0f}}) {
        EXPECT_FLOAT_EQ(math::Lerp(0.0f, 10.0f, row.t), row.expected) << "t = " << row.t;
    }
    engine::Quat a = math::Identity();
    engine::Quat b = math::AngleAxis(90.0f, math::kUp);
    EXPECT_NEAR(math::AngleBetween(math::Slerp(a, b, 0.5f), a), 45.0f, 1e-3f);
    EXPECT_NEAR(math::AngleBetween(math::Slerp(a, b, 2.0f), b), 0.0f, 1e-2f);
    EXPECT_TRUE(Near(math::MoveTowards({0, 0, 0}, {1, 0, 0}, 0.4f), {0.4f, 0, 0}));
    // The step of 5 is longer than the distance of 1, so the result is the target itself.
    EXPECT_TRUE(Near(math::MoveTowards({0, 0, 0}, {1, 0, 0}, 5.0f), {1, 0, 0}));
}

} // namespace
