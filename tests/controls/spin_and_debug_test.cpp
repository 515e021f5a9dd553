// Spinners and the debug view's cubes.

#include "controls/DrawGizmose.h"
#include "controls/Rotator.h"
#include "controls/controls_module.h"
#include "controls/debug_draw.h"
#include "tests/controls/controls_fixture.h"

namespace {

using controlstest::Near;
using engine::Vec3;

// The coin is tilted so that its own axes differ from the world's, which lets a test tell a turn
// about the object's own axis from one about a world axis. Frames last a fixed 0.05 s, so a speed
// in degrees per second comes to speed * 0.05 degrees a frame.
class Spin : public controlstest::ControlsTest {
protected:
    Spin() {
        object = &world().CreateObject("Coin");
        object->GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f}); // its own y now lies along world -x
        start = object->GetTransform().Rotation();
        rotator = &object->AddComponent<Rotator>();
        world().Clock().SetHeadlessFrameSeconds(0.05);
    }
    engine::SceneObject* object = nullptr;
    engine::Quat start;
    Rotator* rotator = nullptr;
};

// At 90 degrees per second, twenty frames of 0.05 s add 4.5 degrees each, 90 in all. The expected
// turn is multiplied on the right of start, which applies it in the object's own frame.
TEST_F(Spin, TurnsAboutItsOwnAxisBySpeedPerSecond) {
    rotator->speed = 90.0f;
    rotator->ForwardY = true;
    StepSeconds(1.0);
    const engine::Quat expected = start * engine::math::AngleAxis(90.0f, {0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(engine::math::AngleBetween(object->GetTransform().Rotation(), expected), 0.0f, 0.05f);
    // About its own y, which stays where it was.
    EXPECT_TRUE(Near(object->GetTransform().Up(), start * Vec3(0.0f, 1.0f, 0.0f), 1e-4f));
}

// At speed 90 an unhindered run of 20 frames would turn the coin by 90 degrees, far beyond the
// 0.01 allowed.
TEST_F(Spin, StandsStill) {
    struct Row {
        const char* why;
        float speed;
        bool forwardZ;
        bool reverseZ;
        bool frozenClock;
    };
    const Row rows[] = {
        {"speed left at 0", 0.0f, true, false, false},
        {"forward and reverse of one axis cancel", 90.0f, true, true, false},
        {"the clock is frozen", 90.0f, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The rows share one coin, so rotation, speed, flags and time scale are all set anew;
        // otherwise a row would begin with what the row before it left.
        object->GetTransform().SetRotation(start);
        rotator->speed = row.speed;
        rotator->ForwardZ = row.forwardZ;
        rotator->ReverseZ = row.reverseZ;
        world().Clock().SetTimeScale(row.frozenClock ? 0.0f : 1.0f);
        StepFrames(20);
        EXPECT_NEAR(engine::math::AngleBetween(object->GetTransform().Rotation(), start), 0.0f, 0.01f);
    }
}

// Turns about different axes do not commute: 1 degree about x then y differs from y then x by
// about 0.017 degrees. That is more than the 0.01 tolerance, so the test notices a swapped order.
TEST_F(Spin, FlagsApplyInTheirOrder) {
    rotator->speed = 20.0f; // 1 degree a frame
    rotator->ForwardX = true;
    rotator->ReverseY = true;
    world().Step();
    const engine::Quat expected = start * engine::math::AngleAxis(1.0f, {1.0f, 0.0f, 0.0f}) *
                                  engine::math::AngleAxis(-1.0f, {0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(engine::math::AngleBetween(object->GetTransform().Rotation(), expected), 0.0f, 0.01f);
}

class Gizmos : public controlstest::ControlsTest {
protected:
    Gizmos() : debug(world().Provide<DebugDraw>(std::make_unique<DebugDraw>())) {
        marked = &world().CreateObject("Spawn");
        marked->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
        marked->AddComponent<DrawGizmose>();
        world().Step();
    }
    // Starts from a new vector on each call, so a count covers one collection and not the sum of
    // several.
    std::vector<DebugCube> Cubes() {
        std::vector<DebugCube> cubes;
        debug.CollectCubes(world(), cubes);
        return cubes;
    }
    DebugDraw& debug;
    engine::SceneObject* marked = nullptr;
};

TEST_F(Gizmos, NothingInPlay) {
    EXPECT_FALSE(debug.IsShown());
    EXPECT_TRUE(Cubes().empty());
}

TEST_F(Gizmos, KeyShowsAHalfRedCubeOfEdgeOne) {
    script().KeyDown(DebugDraw::kToggleKey);
    world().Step();
    ASSERT_TRUE(debug.IsShown());
    const std::vector<DebugCube> cubes = Cubes();
    ASSERT_EQ(cubes.size(), 1u);
    EXPECT_EQ(cubes[0].center, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(cubes[0].edge, 1.0f);
    EXPECT_EQ(cubes[0].color, (engine::Color{1.0f, 0.0f, 0.0f, 0.5f}));

    // An inactive object shows none; the key again hides the view.
    marked->SetActive(false);
    EXPECT_TRUE(Cubes().empty());
    // Active again, so that the empty list at the end comes from the hidden view and not from the
    // inactive object.
    marked->SetActive(true);
    // The view toggles on a press, so the key has to be seen going up in one frame before it can
    // go down again in the next.
    script().KeyUp(DebugDraw::kToggleKey);
    world().Step();
    script().KeyDown(DebugDraw::kToggleKey);
    world().Step();
    EXPECT_FALSE(debug.IsShown());
    EXPECT_TRUE(Cubes().empty());
}

// Needs no world, just a registry. Components and operations are found by their text names, so
// changing a registered name fails here even where the C++ still compiles.
TEST(ControlsModule, RegistersItsComponents) {
    engine::TypeRegistry registry;
    RegisterControlsComponents(registry);
    for (const char* name :
         {"SwipeDetection", "InputController", "MovementController", "MouseMove", "CameraMove2",
          "CameraRotation", "CameraSettings", "TiltAround", "Rotator", "DrawGizmose"}) {
        EXPECT_NE(registry.Find(name), nullptr) << name;
    }
    const engine::TypeInfo* rotation = registry.Find("CameraRotation");
    ASSERT_NE(rotation, nullptr);
    EXPECT_NE(rotation->FindOperation("CameraFunc"), nullptr);
    EXPECT_NE(rotation->FindOperation("CameraButtonInteractable"), nullptr);
}

} // namespace
