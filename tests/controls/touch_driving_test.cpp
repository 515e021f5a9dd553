// The on-screen driving controls as the driving controls' feed: several thumbs at once reach the
// frame's driving input, held steering eases like the keys, the controls show once a touch screen
// is touched (not for the mouse's stand-in touches, unless the setting asks), tilt steering
// takes over from the steering buttons when chosen, and the Settings panel's "Keys & pad" hides
// them all.

#include "controls/TouchDrivingControls.h"
#include "engine/store/memory_progress_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/vehicle/driving_controls.h"
#include "progress/progress_keys.h"
#include "tests/controls/controls_fixture.h"

#include <gtest/gtest.h>

namespace {

// Builds a 1920 x 1080 screen with a canvas, a panel and six hold buttons, and lets the component
// on the panel feed DrivingControls. Tests put scripted fingers on the buttons, step frames and
// read the result through Driving(). Button rectangles are measured from the top of the screen
// while touches are measured from the bottom, so touch positions go through At().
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
        // The controls begin hidden. The component goes on the panel, the parent of this root, so
        // hiding the root does not switch off the code that has to show it again.
        root->SetActive(false);
        touch = &panel.AddComponent<TouchDrivingControls>();
        touch->controlsRoot = root;
        touch->steerLeft = &Control("SteerLeft", {40, 800, 200, 200});
        touch->steerRight = &Control("SteerRight", {260, 800, 200, 200});
        touch->gas = &Control("Gas", {1700, 700, 200, 300});
        touch->brake = &Control("Brake", {1450, 800, 200, 200});
        touch->handbrake = &Control("Handbrake", {1450, 560, 200, 200});
        touch->horn = &Control("Horn", {40, 560, 150, 150});
    }
    // Each button becomes a child of root, so it shows and hides with it. The rectangle has to
    // match the touch points in the tests: the gas spans x 1700 to 1900 and y 700 to 1000, and
    // At(1800, 850) is its centre.
    engine::HoldButton& Control(const char* name, engine::Rect r) {
        auto& o = world().CreateObject(name, root);
        auto& rect = o.AddComponent<engine::UiRect>();
        rect.position = {r.x, r.y};
        rect.size = {r.width, r.height};
        return o.AddComponent<engine::HoldButton>();
    }
    // Flips y for the 1080 pixel height set in the constructor: 850 from the top becomes 230 from
    // the bottom. A different screen height needs the same change here.
    static engine::Vec2 At(float x, float yFromTop) { return {x, 1080.0f - yFromTop}; }
    // A tap away from the controls, as the first touch of a phone's player is.
    void RevealByTouch() {
        // Finger 9 keeps clear of fingers 0 to 3, which the tests hold down afterwards.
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

} // namespace
