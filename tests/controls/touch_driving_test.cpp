// The on-screen driving controls as the driving controls' feed: several thumbs at once reach the
// frame's driving input, held steering eases like the keys, the controls show once a touch screen
// is touched (not for the mouse's stand-in touches, unless the setting asks), tilt steering
// takes over from the steering buttons when chosen, and the Settings panel's "Keys & pad" hides
// them all; the on-screen wheel steers as far as it is dragged round.

#include "controls/TouchDrivingControls.h"
#include "engine/store/memory_progress_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/vehicle/driving_controls.h"
#include "progress/progress_keys.h"
#include "tests/controls/controls_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class TouchDrivingTest : public controlstest::ControlsTest {
protected:
    TouchDrivingTest() {
        controls = &world().Provide<engine::DrivingControls>(std::make_unique<engine::DrivingControls>());
        store = &world().Provide<engine::ProgressStore>(
            std::make_unique<engine::MemoryProgressStore>(world().Logger()));
        world().Screen() = engine::Display(1920, 1080);
        auto& canvas = world().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& panel = world().CreateObject("GamePlayPanel", &canvas);
        root = &world().CreateObject("TouchControls", &panel);
        root->SetActive(false);
        touch = &panel.AddComponent<TouchDrivingControls>();
        touch->controlsRoot = root;
        touch->steerLeft = &Control("SteerLeft", {40, 800, 200, 200});
        touch->steerRight = &Control("SteerRight", {260, 800, 200, 200});
        touch->gas = &Control("Gas", {1700, 700, 200, 300});
        touch->brake = &Control("Brake", {1450, 800, 200, 200});
        touch->handbrake = &Control("Handbrake", {1450, 560, 200, 200});
        touch->horn = &Control("Horn", {40, 560, 150, 150});
        auto& wheelObject = world().CreateObject("Wheel", root);
        auto& wheelRect = wheelObject.AddComponent<engine::UiRect>();
        wheelRect.position = {40, 740};
        wheelRect.size = {300, 300}; // centre (190, 890), radius 150
        touch->wheel = &wheelObject.AddComponent<engine::Icon>();
        wheelObject.SetActive(false);
    }
    engine::HoldButton& Control(const char* name, engine::Rect r) {
        auto& o = world().CreateObject(name, root);
        auto& rect = o.AddComponent<engine::UiRect>();
        rect.position = {r.x, r.y};
        rect.size = {r.width, r.height};
        return o.AddComponent<engine::HoldButton>();
    }
    static engine::Vec2 At(float x, float yFromTop) { return {x, 1080.0f - yFromTop}; }
    // A tap away from the controls, as the first touch of a phone's player is.
    void RevealByTouch() {
        script().TouchBegin(9, At(960, 300));
        StepFrames(1);
        script().TouchEnd(9, At(960, 300));
        StepFrames(2);
    }
    const engine::DrivingInput& Driving() const { return controls->Current(); }

    engine::DrivingControls* controls = nullptr;
    engine::ProgressStore* store = nullptr;
    engine::SceneObject* root = nullptr;
    TouchDrivingControls* touch = nullptr;
};

TEST_F(TouchDrivingTest, TwoThumbsSteerAndDriveTogether) {
    RevealByTouch();
    ASSERT_TRUE(root->ActiveSelf());
    script().TouchBegin(0, At(1800, 850)); // the gas
    script().TouchBegin(1, At(360, 900));  // steer right
    // One frame is enough for the throttle to reach its full value, while the steering has just
    // begun to move.
    StepFrames(1);
    EXPECT_FLOAT_EQ(Driving().throttle, 1.0f);
    EXPECT_GT(Driving().steering, 0.0f);
    EXPECT_LT(Driving().steering, 0.2f) << "the wheel eases towards full lock";
    StepSeconds(engine::DrivingControls::kKeySteerSeconds);
    EXPECT_FLOAT_EQ(Driving().steering, 1.0f);
    EXPECT_FLOAT_EQ(Driving().throttle, 1.0f) << "the other thumb still holds the gas";

    // The steering thumb slides off its button: the wheel comes back; the gas stays.
    script().TouchMove(1, At(700, 900));
    // Going from full lock back to the centre takes as long as going out. The extra 0.05 s is
    // slack beyond that time.
    StepSeconds(engine::DrivingControls::kKeySteerSeconds + 0.05);
    EXPECT_FLOAT_EQ(Driving().steering, 0.0f);
    EXPECT_FLOAT_EQ(Driving().throttle, 1.0f);

    // Onto the brake with the gas finger: reverse (a brake while rolling forward), then the rest.
    script().TouchMove(0, At(1550, 900));
    script().TouchBegin(2, At(1550, 660)); // the handbrake
    script().TouchBegin(3, At(100, 620));  // the horn
    // Three fingers now hold three buttons, and finger 1 still rests at (700, 900), off them all.
    // None of these inputs eases, so a single frame shows them.
    StepFrames(1);
    EXPECT_FLOAT_EQ(Driving().throttle, -1.0f);
    EXPECT_FLOAT_EQ(Driving().handbrake, 1.0f);
    EXPECT_TRUE(Driving().horn);
    // Lifts all four fingers, including the one that slid off its button.
    for (int finger = 0; finger < 4; ++finger) {
        script().TouchEnd(finger, At(0, 0));
    }
    StepFrames(1);
    EXPECT_FLOAT_EQ(Driving().throttle, 0.0f);
    EXPECT_FALSE(Driving().horn);
}

TEST_F(TouchDrivingTest, TheControlsShowForATouchScreenOrWhenTheSettingAsks) {
    StepFrames(2);
    EXPECT_FALSE(root->ActiveSelf()) << "a desktop with a mouse shows none";
    // The mouse standing in for a finger is no touch screen.
    struct MouseFinger : engine::InputSource {
        // Sends one touch, marked as coming from the mouse, and no release. That touch therefore
        // stays down through the rest of the test and still must not count as a touch screen.
        void Collect(std::vector<engine::InputEvent>& out) override {
            if (!sent) {
                out.push_back(engine::InputEvent::TouchDown(0, {960, 540}).FromMouse());
                sent = true;
            }
        }
        bool sent = false;
    };
    input.AddSource(std::make_unique<MouseFinger>());
    StepFrames(2);
    EXPECT_FALSE(root->ActiveSelf());

    // The stored setting is changed while the game runs, and one frame is enough for the controls
    // to follow it in either direction.
    store->SetInt(progress::kTouchControls, 1);
    StepFrames(1);
    EXPECT_TRUE(root->ActiveSelf()) << "switched on for the mouse";
    store->SetInt(progress::kTouchControls, 0);
    StepFrames(1);
    EXPECT_FALSE(root->ActiveSelf());
    // The setting is 0 again at this point, so what shows the controls is the real finger alone.
    RevealByTouch();
    EXPECT_TRUE(root->ActiveSelf()) << "a real finger shows them for good";
}

TEST_F(TouchDrivingTest, TiltSteersInsteadOfTheButtonsWhenChosen) {
    store->SetInt(progress::kTiltSteering, 1);
    RevealByTouch();
    EXPECT_FALSE(touch->steerLeft->Owner().ActiveSelf());
    EXPECT_FALSE(touch->steerRight->Owner().ActiveSelf());
    EXPECT_TRUE(touch->gas->Owner().ActiveSelf());
    struct Row {
        float tiltG;
        float steering;
        const char* why;
    };
    const Row rows[] = {
        {0.0f, 0.0f, "held level"},
        {0.05f, 0.0f, "inside the dead zone"},
        {TouchDrivingControls::kTiltFullLock, 1.0f, "full lock"},
        {-0.9f, -1.0f, "past full lock the other way"},
    };
    // Each row gets a single frame, and the steering goes from 1 straight to -1 between the last
    // two. Tilt is thus not eased as the buttons are, and a tilt beyond full lock is held at 1 or
    // -1.
    for (const Row& row : rows) {
        script().SetAcceleration({row.tiltG, 0.0f, -1.0f});
        StepFrames(1);
        EXPECT_FLOAT_EQ(Driving().steering, row.steering) << row.why;
    }
    // Steering grows from 0 at the edge of the dead zone to 1 at full lock, so the midpoint gives
    // 0.5. With a zone of 0.1 and full lock at 0.5, say, a plain tilt / lock would give 0.3 / 0.5
    // = 0.6 there, and a jump at the edge.
    const float half = (TouchDrivingControls::kTiltFullLock + TouchDrivingControls::kTiltDeadZone) / 2.0f;
    EXPECT_NEAR(TouchDrivingControls::SteeringForTilt(half), 0.5f, 1e-5f) << "no jump where the zone ends";
}

TEST_F(TouchDrivingTest, TheSettingsPanelsChoiceActsAtOnce) {
    RevealByTouch();
    ASSERT_TRUE(root->ActiveSelf());

    progress::SetControlMode(*store, progress::ControlMode::KeysAndPad);
    // This strong tilt stays set to the end of the test. The changes in steering below therefore
    // come from the control mode and not from the device being moved.
    script().SetAcceleration({0.9f, 0.0f, -1.0f});
    StepFrames(1);
    EXPECT_FALSE(root->ActiveSelf()) << "keys and pad: none on screen, a touch screen or not";
    EXPECT_FLOAT_EQ(Driving().steering, 0.0f) << "and the tilt steers nothing";
    script().TouchBegin(0, At(1800, 850)); // where the gas was
    StepFrames(1);
    EXPECT_FLOAT_EQ(Driving().throttle, 0.0f);
    // Lifted before the controls come back, so that no finger rests on the gas when they do.
    script().TouchEnd(0, At(1800, 850));

    progress::SetControlMode(*store, progress::ControlMode::Tilt);
    StepFrames(1);
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_FALSE(touch->steerLeft->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(Driving().steering, 1.0f) << "the tilt steers";

    progress::SetControlMode(*store, progress::ControlMode::OnScreen);
    StepFrames(1);
    EXPECT_TRUE(touch->steerLeft->Owner().ActiveSelf()) << "the steering buttons are back";
    // The tilt is still 0.9, but it no longer counts, and its full lock is dropped within one
    // frame.
    EXPECT_FLOAT_EQ(Driving().steering, 0.0f);
}

// A hold of the steering buttons steers alike at any frame rate: the ease is so many units of
// lock per second of game time, not per frame.
TEST_F(TouchDrivingTest, HeldButtonsEaseAlikeAtEveryFrameRate) {
    const struct {
        const char* name;
        double frameSeconds;
    } rows[] = {
        {"6 frames a second", 1.0 / 6.0}, {"30", 1.0 / 30.0}, {"60", 1.0 / 60.0}, {"144", 1.0 / 144.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RevealByTouch();
        // Whole frames up to a sixth of a second of holding, and as long again let go.
        const int frames = static_cast<int>(std::lround((1.0 / 6.0) / row.frameSeconds));
        script().TouchBegin(1, At(360, 900)); // steer right
        for (int i = 0; i < frames; ++i) {
            world().Step(row.frameSeconds);
        }
        const float held = Driving().steering;
        EXPECT_NEAR(held,
                    static_cast<float>(frames * row.frameSeconds / engine::DrivingControls::kKeySteerSeconds),
                    1e-4f);
        EXPECT_NEAR(held, 0.667f, 1e-3f);
        script().TouchEnd(1, At(360, 900));
        for (int i = 0; i < frames; ++i) {
            world().Step(row.frameSeconds);
        }
        EXPECT_NEAR(Driving().steering, 0.0f, 1e-4f) << "back at the centre as fast";
    }
}

TEST_F(TouchDrivingTest, TheWheelSteersAsFarAsItIsTurnedAndComesBack) {
    progress::SetControlMode(*store, progress::ControlMode::Wheel);
    RevealByTouch();
    ASSERT_TRUE(touch->wheel->Owner().ActiveSelf());
    EXPECT_FALSE(touch->steerLeft->Owner().ActiveSelf()) << "the wheel in place of the buttons";
    EXPECT_TRUE(touch->gas->Owner().ActiveSelf());

    // Down at the top of the rim, then round it clockwise (to the right) a quarter turn, with the
    // other thumb on the gas.
    script().TouchBegin(0, At(190, 760));
    script().TouchBegin(1, At(1800, 850));
    StepFrames(1);
    EXPECT_FLOAT_EQ(Driving().steering, 0.0f) << "a touch alone turns nothing";
    EXPECT_TRUE(touch->IsOnControls(0)) << "the camera's swipes leave the wheel's finger alone";
    const struct {
        const char* name;
        engine::Vec2 at; // from the top-left
        float steering;
    } rows[] = {
        {"an eighth of a turn right", {190 + 92, 890 - 92}, 45.0f / TouchDrivingControls::kWheelLockDegrees},
        {"a quarter right, off the wheel: still held", {190 + 400, 890}, 90.0f / 120.0f},
        {"back over the top and left", {190 - 92, 890 - 92}, -45.0f / 120.0f},
        {"round past the lock: held at full lock", {190 - 92, 890 + 92}, -1.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // In small steps round the centre, as a finger drags.
        script().TouchMove(0, At(row.at.x, row.at.y));
        StepFrames(1);
        EXPECT_NEAR(Driving().steering, row.steering, 0.02f);
        EXPECT_FLOAT_EQ(Driving().throttle, 1.0f);
        EXPECT_NEAR(touch->WheelDegrees(), Driving().steering * TouchDrivingControls::kWheelLockDegrees,
                    0.01f)
            << "the wheel on screen turns as far";
    }
    script().TouchEnd(0, At(100, 980));
    StepFrames(1);
    EXPECT_GT(Driving().steering, -1.0f) << "let go, it turns back";
    StepSeconds(TouchDrivingControls::kWheelLockDegrees / TouchDrivingControls::kWheelReturnDegreesPerSecond);
    EXPECT_FLOAT_EQ(Driving().steering, 0.0f);

    // A finger that went down off the wheel does not take it when it slides on.
    script().TouchBegin(2, At(960, 300));
    StepFrames(1);
    script().TouchMove(2, At(190, 760));
    StepFrames(1);
    script().TouchMove(2, At(190 + 150, 890));
    StepFrames(1);
    EXPECT_FLOAT_EQ(Driving().steering, 0.0f);
    script().TouchEnd(2, At(190 + 150, 890));
    StepFrames(1);

    progress::SetControlMode(*store, progress::ControlMode::OnScreen);
    StepFrames(1);
    EXPECT_FALSE(touch->wheel->Owner().ActiveSelf());
    EXPECT_TRUE(touch->steerLeft->Owner().ActiveSelf()) << "the buttons are back";
}

// The choice of controls is offered once, the first time the controls show on a touch screen,
// and a pick sets it and puts the offer away.
TEST_F(TouchDrivingTest, TheChoiceOfControlsIsOfferedOnceOnATouchScreen) {
    auto& offer = world().CreateObject("ControlsChoice");
    offer.SetActive(false);
    touch->controlsChoice = &offer;
    StepFrames(2);
    EXPECT_FALSE(offer.ActiveSelf()) << "no touch screen yet";
    RevealByTouch();
    EXPECT_TRUE(offer.ActiveSelf());
    EXPECT_TRUE(progress::ControlsOffered(*store));
    touch->ChooseControls(1);
    EXPECT_FALSE(offer.ActiveSelf());
    EXPECT_EQ(progress::GetControlMode(*store), progress::ControlMode::Wheel);
    StepFrames(2);
    EXPECT_FALSE(offer.ActiveSelf()) << "offered once";
    touch->ChooseControls(7); // not a choice: nothing changes
    EXPECT_EQ(progress::GetControlMode(*store), progress::ControlMode::Wheel);
}

} // namespace
