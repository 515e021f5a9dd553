// Point-to-move: the target on the ground under the pointer, the walk to it without overshoot.

#include "controls/MouseMove.h"
#include "controls/debug_draw.h"
#include "tests/controls/controls_fixture.h"

namespace {

using controlstest::Near;
using engine::Vec2;
using engine::Vec3;

// A walker at the origin, seen by a camera 10 up and 10 back that looks down at it by 45 degrees.
// Tests name points in the world; these are projected to the screen, and the component has to find
// its way back from the pointer to the same point.
class PointToMove : public controlstest::ControlsTest {
protected:
    PointToMove() {
        world().Screen().width = 1000;
        world().Screen().height = 500;
        camera = &MakeMainCamera({0.0f, 10.0f, -10.0f});
        camera->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        mover = &world().CreateObject("Walker").AddComponent<MouseMove>();
    }
    Vec2 ScreenPointOf(Vec3 world) const {
        // The projection's z is dropped, since a pointer has only x and y. The parameter hides the
        // fixture's world() inside this method.
        const Vec3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Presses the pointer over `point` for one frame, then lets go before the next.
    void PointAt(Vec3 point) {
        script().PointerMove(ScreenPointOf(point));
        script().PointerDown(0);
        world().Step();
        // Released only after the frame, so that frame sees the button down and the next one sees
        // it up.
        script().PointerUp(0);
    }

    engine::Camera* camera = nullptr;
    MouseMove* mover = nullptr;
};

TEST_F(PointToMove, ArrivesOnTheSecondFrameAndStops) {
    // 0.0625 is a power of two, so the half-unit step carries no rounding of its own.
    world().Clock().SetHeadlessFrameSeconds(0.0625); // 8 x 0.0625 = 0.5 units a frame
    mover->speed = 8.0f;
    world().Step();
    EXPECT_FALSE(mover->isMoving);
    EXPECT_TRUE(Near(mover->targetPos, Vec3(0.0f)));

    PointAt({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Near(mover->targetPos, Vec3(1.0f, 0.0f, 0.0f), 1e-3f));
    EXPECT_TRUE(mover->isMoving);
    const Vec3 target = mover->targetPos;
    EXPECT_NEAR(glm::distance(mover->GetTransform().Position(), target), glm::length(target) - 0.5f, 1e-5f);
    // Facing the target, along the ground.
    EXPECT_TRUE(Near(mover->GetTransform().Forward(), glm::normalize(target), 1e-3f));

    world().Step(); // released: the walk goes on to the last target
    EXPECT_FALSE(mover->isMoving);
    // Compared exactly: the last step lands on the target itself, not merely near it.
    EXPECT_EQ(mover->GetTransform().Position(), target);
    world().Step();
    EXPECT_EQ(mover->GetTransform().Position(), target);
}

TEST_F(PointToMove, CloseTargetIsReachedWithoutOvershoot) {
    world().Step();
    mover->speed = 10.0f; // 1/6 unit a frame at 60 frames a second
    // The target is about 0.112 away, less than one step of 0.167, so the walker arrives in the
    // very frame of the press.
    PointAt({0.1f, 0.0f, 0.05f});
    EXPECT_FALSE(mover->isMoving);
    EXPECT_EQ(mover->GetTransform().Position(), mover->targetPos);
}

TEST_F(PointToMove, HeldButtonFollowsThePointer) {
    world().Step();
    script().PointerMove(ScreenPointOf({3.0f, 0.0f, 0.0f}));
    script().PointerDown(0);
    StepFrames(5);
    EXPECT_TRUE(Near(mover->targetPos, Vec3(3.0f, 0.0f, 0.0f), 1e-3f));
    script().PointerMove(ScreenPointOf({-3.0f, 0.0f, 2.0f}));
    // A single frame is enough for the new target, with no second press.
    world().Step();
    EXPECT_TRUE(Near(mover->targetPos, Vec3(-3.0f, 0.0f, 2.0f), 1e-3f));
    EXPECT_TRUE(mover->isMoving);
}

TEST_F(PointToMove, RayAboveTheHorizonKeepsTheOldTarget) {
    world().Step();
    PointAt({2.0f, 0.0f, 0.0f});
    const Vec3 target = mover->targetPos;
    camera->GetTransform().SetRotation(engine::math::Identity()); // looking level
    // The camera looks along the horizon from a height of 10, and 480 lies above the middle of the
    // 500-pixel screen, so the ray never comes down to the walker's plane.
    script().PointerMove({500.0f, 480.0f}); // near the top of the screen: the ray climbs
    script().PointerDown(0);
    world().Step();
    EXPECT_EQ(mover->targetPos, target);
    EXPECT_TRUE(mover->isMoving); // a press always walks, here on to the old target
    script().PointerUp(0);
    StepFrames(120);
    EXPECT_FALSE(mover->isMoving);
    EXPECT_TRUE(Near(mover->GetTransform().Position(), target, 1e-5f));
}

TEST_F(PointToMove, TargetOnThePlaneThroughTheObject) {
    mover->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    world().Step();
    // On a plane at height 0 the same ray would land at about (1.25, 0, 3.75), so this also shows
    // that the plane follows the object's height.
    PointAt({1.0f, 2.0f, 1.0f});
    EXPECT_TRUE(Near(mover->targetPos, Vec3(1.0f, 2.0f, 1.0f), 1e-3f));
    StepFrames(30);
    EXPECT_NEAR(mover->GetTransform().Position().y, 2.0f, 1e-5f);
}

TEST_F(PointToMove, DebugLineOnlyInTheDebugView) {
    DebugDraw& debug = world().Provide<DebugDraw>(std::make_unique<DebugDraw>());
    world().Step();
    script().PointerMove(ScreenPointOf({5.0f, 0.0f, 0.0f}));
    script().PointerDown(0);
    world().Step();
    EXPECT_TRUE(debug.Lines().empty());

    // The pointer is still held from the frame before, so the view being switched on is the only
    // change.
    script().KeyDown(DebugDraw::kToggleKey);
    world().Step();
    // An assertion that ends the test, because the lines below index the first entry.
    ASSERT_EQ(debug.Lines().size(), 1u);
    EXPECT_EQ(debug.Lines()[0].color, engine::Color::Red());
    EXPECT_TRUE(Near(debug.Lines()[0].to, mover->targetPos));
    EXPECT_TRUE(Near(debug.Lines()[0].from, mover->GetTransform().Position()));
}

} // namespace
