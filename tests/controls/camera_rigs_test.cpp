// The camera rigs: the showroom orbit, the two-view switch with its locked button, the aspect fit
// and the tilt.

#include "controls/CameraMove2.h"
#include "controls/CameraRotation.h"
#include "controls/CameraSettings.h"
#include "controls/TiltAround.h"
#include "engine/ui/button.h"
#include "tests/controls/controls_fixture.h"

#include <cmath>

namespace {

using controlstest::Near;
using engine::Vec2;
using engine::Vec3;

// A camera 10 units behind a bus at the origin, stepped in fixed frames of 0.1 s so that the eased
// rates can be worked out by hand.
class Orbit : public controlstest::ControlsTest {
protected:
    Orbit() {
        world().Clock().SetHeadlessFrameSeconds(0.1);
        vehicle = &world().CreateObject("Bus");
        camera = &MakeMainCamera({0.0f, 0.0f, -10.0f});
        orbit = &camera->Owner().AddComponent<CameraMove2>();
        orbit->vehicleRoot = engine::Ref<engine::SceneObject>(vehicle);
    }
    // Degrees the camera has gone round the bus, from its start behind it.
    float Heading() const {
        // The start position (0, 0, -10) gives 0 degrees and (10, 0, 0) gives 90. The result wraps
        // at 180, so it suits small turns only.
        const Vec3 p = camera->GetTransform().Position();
        return glm::degrees(std::atan2(p.x, -p.z));
    }

    engine::SceneObject* vehicle = nullptr;
    engine::Camera* camera = nullptr;
    CameraMove2* orbit = nullptr;
};

TEST_F(Orbit, IdleRateEasesTowardAFifthOfItsSpeed) {
    // 30 % of the way to 5 x 0.02 = 0.1 per 0.1 s frame; the angle is applied once a frame.
    world().Step();
    // 0 + (0.1 - 0) x 0.3 = 0.03.
    EXPECT_NEAR(orbit->OrbitRate(), 0.03f, 1e-6f);
    world().Step();
    // 0.03 + (0.1 - 0.03) x 0.3 = 0.051. The camera has by now turned by both rates together,
    // 0.081 degrees.
    EXPECT_NEAR(orbit->OrbitRate(), 0.051f, 1e-6f);
    // About world up, so the height and the distance stay.
    EXPECT_NEAR(std::fabs(Heading()), 0.081f, 1e-3f);
    EXPECT_NEAR(camera->GetTransform().Position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(camera->GetTransform().Position()), 10.0f, 1e-4f);
    // Each frame leaves 70 % of the gap, so after a hundred more the rate is at its target within
    // the tolerance.
    StepFrames(100);
    EXPECT_NEAR(orbit->OrbitRate(), 0.1f, 1e-4f);
}

TEST_F(Orbit, OneFingerDragIsClampedAndZoomsIn) {
    // Above the upper limit of 60, so that the first zooming frame shows the clamp.
    camera->fieldOfView = 70.0f;
    script().TouchBegin(0, {100.0f, 500.0f});
    world().Step(); // Began: not a move, rate and zoom stay
    // Not even the idle easing runs on this frame; it would have given 0.03.
    EXPECT_EQ(orbit->OrbitRate(), 0.0f);
    EXPECT_EQ(camera->fieldOfView, 70.0f);

    script().TouchMove(0, {110.0f, 500.0f});
    world().Step();
    // 10 pixels clamp to 2: toward 2 x 5 = 10 degrees a frame; 70 is clamped to 60, then eased to 50.
    EXPECT_NEAR(orbit->OrbitRate(), 3.0f, 1e-5f);
    // 60 + (50 - 60) x 0.1 = 59. Without the clamp, easing from 70 would give 68.
    EXPECT_NEAR(camera->fieldOfView, 59.0f, 1e-4f);
    float rate = orbit->OrbitRate();
    for (int i = 0; i < 60; ++i) {
        // Each position is 10 pixels right of the last, starting from 110, so every frame is a
        // move clamped to 2 and the target rate stays 10.
        script().TouchMove(0, {120.0f + 10.0f * static_cast<float>(i), 500.0f});
        world().Step();
        // The rate climbs toward 10 without falling back or overshooting.
        EXPECT_GE(orbit->OrbitRate(), rate);
        EXPECT_LE(orbit->OrbitRate(), 10.0f);
        rate = orbit->OrbitRate();
    }
    EXPECT_NEAR(rate, 10.0f, 1e-3f);
    // The zoom closes a tenth of the gap per frame: 9 x 0.9^60 is about 0.016, well inside the
    // tolerance.
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 0.1f);
    EXPECT_GE(camera->fieldOfView, 50.0f);

    // A leftward drag turns the other way, with the same clamp.
    script().TouchMove(0, {0.0f, 500.0f});
    world().Step();
    // From 710 to 0 is a move of -710 pixels, clamped to -2, so the target is -10 and the rate
    // drops from 10 to 4 in one frame. The direction changes through the easing, not at once.
    EXPECT_NEAR(orbit->OrbitRate(), 10.0f + (-10.0f - 10.0f) * 0.3f, 1e-3f);
}

TEST_F(Orbit, HeldStillFingerFreezesRateAndZoom) {
    // Idle frames first, so that there is a rate to freeze: 0.03, 0.051, 0.0657.
    StepFrames(3);
    script().TouchBegin(0, {100.0f, 500.0f});
    // The Began frame is stepped before the values are taken, so the five frames that follow see a
    // finger that is merely held.
    world().Step();
    const float rate = orbit->OrbitRate();
    const float fov = camera->fieldOfView;
    const float heading = Heading();
    StepFrames(5); // Stationary
    EXPECT_EQ(orbit->OrbitRate(), rate);
    EXPECT_EQ(camera->fieldOfView, fov);
    // The orbit goes on at the frozen rate.
    EXPECT_NEAR(std::fabs(Heading() - heading), 5.0f * rate, 1e-3f);
}

TEST_F(Orbit, TwoFingersAreIdleAndZoomOut) {
    camera->fieldOfView = 50.0f;
    script().TouchBegin(0, {100.0f, 500.0f});
    script().TouchBegin(1, {300.0f, 500.0f});
    world().Step();
    script().TouchMove(0, {150.0f, 500.0f});
    world().Step();
    // The same value as after two idle frames: the 50-pixel move of the first finger has no effect
    // while a second one is down.
    EXPECT_NEAR(orbit->OrbitRate(), 0.051f, 1e-6f);
    // Two frames of easing toward 60: 50 to 51, then 51 to 51.9.
    EXPECT_NEAR(camera->fieldOfView, 50.0f + 10.0f * 0.1f + (60.0f - 51.0f) * 0.1f, 1e-4f);
}

// The switch sits at the origin with a camera of its own, and chooses between the vehicle rig and
// the top camera. The button is not wired to it here, so tests call CameraFunc themselves or add
// the listener.
class ViewSwitch : public controlstest::ControlsTest {
protected:
    ViewSwitch() {
        truck = &world().CreateObject("Truck");
        truck->GetTransform().SetPosition({5.0f, 0.0f, 5.0f});
        rig = &world().CreateObject("VehicleRig");
        top = &world().CreateObject("TopCamera");
        engine::SceneObject& switcher = world().CreateObject("CameraSwitch");
        ownCamera = &switcher.AddComponent<engine::Camera>();
        rotation = &switcher.AddComponent<CameraRotation>();
        button = &world().CreateObject("CameraButton").AddComponent<engine::Button>();
        rotation->Truck = engine::Ref<engine::SceneObject>(truck);
        rotation->vehicleRig = engine::Ref<engine::SceneObject>(rig);
        rotation->TopCamera = engine::Ref<engine::SceneObject>(top);
        rotation->CameraButton = engine::Ref<engine::Button>(button);
        // Runs one frame after all references are set, so that the tests begin with the first view
        // already chosen.
        world().Step();
    }

    engine::SceneObject* truck = nullptr;
    engine::SceneObject* rig = nullptr;
    engine::SceneObject* top = nullptr;
    engine::Camera* ownCamera = nullptr;
    CameraRotation* rotation = nullptr;
    engine::Button* button = nullptr;
};

TEST_F(ViewSwitch, StartsOnTheVehicleRigFacingTheTruck) {
    EXPECT_TRUE(rig->ActiveSelf());
    EXPECT_FALSE(top->ActiveSelf());
    EXPECT_FALSE(ownCamera->IsEnabled());
    EXPECT_EQ(rotation->View(), 0);
    EXPECT_TRUE(rotation->OnlyOnce);
    // The switch is at the origin, so the direction to the truck is the truck's normalised
    // position.
    EXPECT_TRUE(Near(rotation->GetTransform().Forward(), glm::normalize(Vec3(5.0f, 0.0f, 5.0f))));
    truck->GetTransform().SetPosition({-5.0f, 0.0f, 0.0f});
    // One more frame is enough to turn to the new position: the switch goes on following the truck
    // after start-up.
    world().Step();
    EXPECT_TRUE(Near(rotation->GetTransform().Forward(), Vec3(-1.0f, 0.0f, 0.0f)));
}

TEST_F(ViewSwitch, PressShowsTheTopCameraAndLocksTheButtonForOneSecond) {
    rotation->CameraFunc();
    EXPECT_EQ(rotation->View(), 1);
    EXPECT_FALSE(rig->ActiveSelf());
    EXPECT_TRUE(top->ActiveSelf());
    // The switch's own camera is off in both views; showing a view means activating the rig's or
    // the top camera's object.
    EXPECT_FALSE(ownCamera->IsEnabled());
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(rotation->IsInvoking("CameraButtonInteractable"));

    // 0.95 s and then 1.05 s in total, one check on each side of the one-second unlock.
    StepSeconds(0.95);
    EXPECT_FALSE(button->interactable);
    StepSeconds(0.1);
    EXPECT_TRUE(button->interactable);

    rotation->CameraFunc();
    EXPECT_EQ(rotation->View(), 0);
    EXPECT_TRUE(rig->ActiveSelf());
    EXPECT_FALSE(top->ActiveSelf());
    EXPECT_FALSE(ownCamera->IsEnabled());
}

TEST_F(ViewSwitch, PressDuringTheLockKeepsTheFirstUnlock) {
    rotation->CameraFunc();
    StepSeconds(0.5);
    rotation->CameraFunc(); // through scene wiring; the player's button is locked
    // The lock is on the button, not in CameraFunc, so a direct call still switches the view back.
    EXPECT_EQ(rotation->View(), 0);
    // 1.05 s after the first press but only 0.55 s after the second. If the second press had
    // started the wait again, the button would still be locked.
    StepSeconds(0.55);
    EXPECT_TRUE(button->interactable); // 1.0 s after the first press, not the second
    EXPECT_FALSE(rotation->IsInvoking("CameraButtonInteractable"));
}

TEST_F(ViewSwitch, TheLockCountsGameTime) {
    rotation->CameraFunc();
    world().Clock().SetTimeScale(0.0000001f);
    // At this time scale 3 s of frames add only 0.0000003 s of game time to the lock.
    StepFrames(180); // 3 s of real time, paused
    EXPECT_FALSE(button->interactable);
    world().Clock().SetTimeScale(1.0f);
    StepSeconds(1.01);
    EXPECT_TRUE(button->interactable);
}

TEST_F(ViewSwitch, ClickOnTheLockedButtonDoesNothing) {
    button->AddListener([this] { rotation->CameraFunc(); });
    // Click reports whether the button took the click. The first one runs the listener, which
    // locks the button, so the second returns false and the view stays.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(rotation->View(), 1);
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(rotation->View(), 1);
}

// The C key and the pad's View (Back) button switch the view as the button does, every press,
// lock or no lock; not while the button is hidden (the level's end panels) or the game paused.
TEST_F(ViewSwitch, TheCKeyAndThePadsViewButtonSwitchTheViewToo) {
    // One full press: down for a frame, up for a frame. The release needs its own frame so that
    // the next call counts as a new press.
    const auto press = [&](bool pad) {
        if (pad) {
            script().PadButtonDown(CameraRotation::kViewPadButton);
        } else {
            script().KeyDown(CameraRotation::kViewKey);
        }
        world().Step();
        if (pad) {
            script().PadButtonUp(CameraRotation::kViewPadButton);
        } else {
            script().KeyUp(CameraRotation::kViewKey);
        }
        world().Step();
    };
    press(false);
    EXPECT_EQ(rotation->View(), 1);
    EXPECT_TRUE(top->ActiveSelf());
    // Two frames after the first press, far inside the one-second lock.
    press(false);
    EXPECT_EQ(rotation->View(), 0) << "a key is not held back by the button's lock";
    press(true);
    EXPECT_EQ(rotation->View(), 1);
    StepFrames(5);
    EXPECT_EQ(rotation->View(), 1) << "held, it switched once";

    world().Clock().SetTimeScale(0.0000001f);
    press(false);
    EXPECT_EQ(rotation->View(), 1) << "paused";
    world().Clock().SetTimeScale(1.0f);
    // Hiding the button's object is enough to disable the key and the pad, although neither goes
    // through the button.
    button->Owner().SetActive(false);
    press(true);
    EXPECT_EQ(rotation->View(), 1) << "the button hidden";
    button->Owner().SetActive(true);
    press(true);
    // One step from view 1 back to 0: the presses ignored while paused and hidden were not kept
    // for later.
    EXPECT_EQ(rotation->View(), 0);
}

class AspectFit : public controlstest::ControlsTest {};

TEST_F(AspectFit, FieldOfViewFollowsTheScreen) {
    struct Row {
        int width;
        int height;
        float factor;
        const char* why;
    };
    // The factor is the screen's height / width divided by that of 9:16. For 1920 x 1080 it is
    // (9/16) / (16/9) = 81/256, so 60 becomes about 18.98; for 1080 x 2340 it is 2340 / 1920 =
    // 1.21875, so 60 becomes 73.125.
    const Row rows[] = {
        {1080, 1920, 1.0f, "9:16 portrait is the reference"},
        {1920, 1080, 81.0f / 256.0f, "landscape narrows the view"},
        {1080, 2340, 1.21875f, "a taller phone widens it"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The fit happens once per component, so each screen size needs a new world, and the input
        // service has to be provided to it again.
        ResetWorld();
        auto& in = world().Provide<engine::Input>(std::make_unique<engine::Input>());
        (void)in;
        // The size is set before the first frame, since a later change would not be picked up by a
        // fit that runs once.
        world().Screen().width = row.width;
        world().Screen().height = row.height;
        engine::SceneObject& object = world().CreateObject("Main Camera");
        // The tag marks this object's camera as the main one, which CameraSettings looks for.
        object.SetTag("MainCamera");
        auto& camera = object.AddComponent<engine::Camera>();
        camera.fieldOfView = 60.0f;
        object.AddComponent<CameraSettings>();
        StepFrames(3); // once, not every frame
        // Applied on each of the three frames, the factor would have been multiplied in three
        // times.
        EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f * row.factor);
    }
}

TEST_F(AspectFit, WithoutAMainCameraOnlyWarns) {
    world().CreateObject("Settings").AddComponent<CameraSettings>();
    world().Step();
    EXPECT_TRUE(LogContains("CameraSettings on \"Settings\": no main camera to fit to the screen"));
    EXPECT_EQ(ErrorCount(), 0);
}

class Tilt : public controlstest::ControlsTest {
protected:
    Tilt() {
        engine::SceneObject& object = world().CreateObject("Wheel");
        // A turn of 30 degrees about y gives a quaternion with y = sin 15 = 0.259 and w = cos 15 =
        // 0.966, so an accumulation that started from identity would be noticed.
        object.GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
        // Taken before any frame has run, as the reference for both tests.
        start = object.GetTransform().Rotation();
        tilt = &object.AddComponent<TiltAround>();
    }
    engine::Quat start;
    TiltAround* tilt = nullptr;
};

TEST_F(Tilt, LevelDeviceKeepsTheStartRotation) {
    // No sideways part: x is 0, so nothing is added however long it runs.
    script().SetAcceleration({0.0f, -1.0f, 0.0f});
    StepFrames(120);
    EXPECT_NEAR(engine::math::AngleBetween(tilt->GetTransform().Rotation(), start), 0.0f, 1e-3f);
}

TEST_F(Tilt, SidewaysTiltAccumulatesOnTheQuaternionsY) {
    world().Clock().SetHeadlessFrameSeconds(0.1);
    tilt->speed = 2.0f;
    script().SetAcceleration({0.5f, 0.0f, 0.0f});
    StepFrames(10); // 10 x 0.1 s x 2 x 0.5 = 1 added to y, never re-normalised
    const engine::Quat held = tilt->HeldRotation();
    // y goes from 0.259 to 1.259 while w stays at 0.966, which is possible only because the
    // component adds to the raw quaternion.
    EXPECT_NEAR(held.y, start.y + 1.0f, 1e-4f);
    EXPECT_NEAR(held.w, start.w, 1e-6f);
    // The length is about 1.59; a normalised rotation would have 1. Code that reads HeldRotation
    // must not take it for a unit quaternion.
    EXPECT_GT(glm::length(held), 1.1f);
    // The object turned toward the tilt.
    EXPECT_GT(engine::math::AngleBetween(tilt->GetTransform().Rotation(), start), 10.0f);
}

} // namespace
