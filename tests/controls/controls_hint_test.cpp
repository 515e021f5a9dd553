// The first level's hint on the controls: the device in use's words, each going once its control
// has been used and the hint with the last; a touch screen's labels over the on-screen controls;
// nothing in the other levels.

#include "controls/ControlsHint.h"
#include "engine/store/memory_progress_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/vehicle/driving_controls.h"
#include "play/level_flow.h"
#include "tests/controls/controls_fixture.h"

#include <gtest/gtest.h>

namespace {

// Checks which words and labels the hint shows as controls get used. The fixture builds a canvas
// with the touch controls, the hint and its parts wired by hand, then starts level 0 and steps one
// frame, so a test can read the hint at once. Each test feeds scripted input, steps the world so
// that the hint takes it in, and reads the line's text and the active flags.
class ControlsHintTest : public controlstest::ControlsTest {
protected:
    ControlsHintTest() {
        world().Provide<engine::DrivingControls>(std::make_unique<engine::DrivingControls>());
        world().Provide<engine::ProgressStore>(
            std::make_unique<engine::MemoryProgressStore>(world().Logger()));
        world().Screen() = engine::Display(1920, 1080);
        auto& canvas = world().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& panel = world().CreateObject("GamePlayPanel", &canvas);
        touch = &panel.AddComponent<TouchDrivingControls>();
        auto& controlsRoot = world().CreateObject("TouchControls", &panel);
        touch->controlsRoot = &controlsRoot;
        // Rects are measured from the top-left corner, so the gas spans x 1700 to 1900 and y 700
        // to 1000, with its centre at (1800, 850). One pedal and one steering button are enough to
        // use up both touch labels.
        touch->gas = &Control(controlsRoot, "Gas", {1700, 700, 200, 300});
        touch->steerRight = &Control(controlsRoot, "SteerRight", {260, 800, 200, 200});
        auto& h = world().CreateObject("ControlsHint", &panel);
        hint = &h.AddComponent<ControlsHint>();
        hint->panel = &world().CreateObject("Line", &h);
        hint->line = &world().CreateObject("Text", hint->panel.Get()).AddComponent<engine::Text>();
        hint->touchSteer = &world().CreateObject("TouchSteer", &h);
        hint->touchPedals = &world().CreateObject("TouchPedals", &h);
        hint->touchControls = touch;
        LevelFlow::In(world()).BeginLoading();
        LevelFlow::In(world()).StartLevel(0);
        StepFrames(1);
    }
    engine::HoldButton& Control(engine::SceneObject& parent, const char* name, engine::Rect r) {
        auto& o = world().CreateObject(name, &parent);
        auto& rect = o.AddComponent<engine::UiRect>();
        rect.position = {r.x, r.y};
        rect.size = {r.width, r.height};
        return o.AddComponent<engine::HoldButton>();
    }
    // The length of the hold matters for steering, which eases in; the last frame lets the release
    // be seen before the test reads on.
    void Tap(engine::Key key, double seconds = 0.05) {
        script().KeyDown(key);
        StepSeconds(seconds);
        script().KeyUp(key);
        StepFrames(1);
    }
    // The panel's own flag covers only the line of words: the touch labels are its siblings, so
    // they can show while this is false.
    bool Shown() const { return hint->panel->ActiveSelf(); }
    const std::string& Words() const { return hint->line->text; }

    TouchDrivingControls* touch = nullptr;
    ControlsHint* hint = nullptr;
};

TEST_F(ControlsHintTest, TheKeysWordsGoOneByOneAsEachIsUsed) {
    EXPECT_EQ(hint->InUse(), ControlsHint::Device::Keys);
    ASSERT_TRUE(Shown());
    // The escaped bytes are the UTF-8 middle dot. The spaces after it also end the hex escape,
    // which would otherwise swallow a following A or C as another digit.
    EXPECT_EQ(Words(), "W/S or arrows to drive   \xc2\xb7   A/D to steer   \xc2\xb7   Space handbrake   "
                       "\xc2\xb7   C camera");
    Tap(engine::Key::Up); // the arrows drive too
    EXPECT_EQ(Words(), "A/D to steer   \xc2\xb7   Space handbrake   \xc2\xb7   C camera");
    Tap(engine::Key::D, 0.05); // a flick of the key is no steering yet: the wheel is not half turned
    EXPECT_TRUE(Words().find("A/D to steer") != std::string::npos);
    // Long enough for full lock: keys ease over about a quarter of a second, so 0.05 s gives some
    // 0.2 of lock and 0.3 s gives all of it.
    Tap(engine::Key::D, 0.3);
    Tap(engine::Key::Space);
    EXPECT_EQ(Words(), "C camera");
    Tap(engine::Key::C);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(hint->touchSteer->ActiveSelf());
}

TEST_F(ControlsHintTest, APadTeachesItsOwnControls) {
    script().Push(engine::InputEvent::PadConnected());
    StepFrames(1);
    EXPECT_EQ(hint->InUse(), ControlsHint::Device::Pad);
    EXPECT_EQ(Words(), "Right trigger to drive, left to brake   \xc2\xb7   Left stick to steer   \xc2\xb7   "
                       "A handbrake   \xc2\xb7   "
                       "Back camera");
    // The stick needs no hold: one frame at 0.9 counts as steering, and the words go from the
    // middle of the line with their separator.
    script().SetPadAxis(engine::PadAxis::LeftX, 0.9f);
    StepFrames(1);
    EXPECT_EQ(Words(),
              "Right trigger to drive, left to brake   \xc2\xb7   A handbrake   \xc2\xb7   Back camera");
}

TEST_F(ControlsHintTest, ATouchScreenLabelsTheOnScreenControlsUntilBothAreUsed) {
    // A touch clear of both buttons makes touch the device in use without using up a label.
    script().TouchBegin(9, {960, 800});
    StepFrames(1);
    script().TouchEnd(9, {960, 800});
    StepFrames(2);
    EXPECT_EQ(hint->InUse(), ControlsHint::Device::Touch);
    EXPECT_FALSE(Shown()) << "no keys to name";
    EXPECT_TRUE(hint->touchSteer->ActiveSelf());
    EXPECT_TRUE(hint->touchPedals->ActiveSelf());
    // Touches count y from the bottom, hence the subtraction from the screen's height.
    script().TouchBegin(0, {1800, 1080 - 850}); // the gas
    script().TouchBegin(1, {360, 1080 - 900});  // steer right
    StepSeconds(0.4);
    EXPECT_FALSE(hint->touchSteer->ActiveSelf());
    EXPECT_FALSE(hint->touchPedals->ActiveSelf());
}

TEST_F(ControlsHintTest, OnlyTheFirstLevelTeachesWhileItIsDriven) {
    ASSERT_TRUE(Shown());
    hint->levelIndex = 1; // as if the level played were not the one that teaches
    StepFrames(1);
    EXPECT_FALSE(Shown());
    // No control was used in between, so the words come back: hiding for another level does not
    // count as learning them.
    hint->levelIndex = 0;
    StepFrames(1);
    ASSERT_TRUE(Shown());
    LevelFlow::In(world()).Fail(FailReason::TimeUp);
    StepFrames(1);
    EXPECT_FALSE(Shown()) << "an ended level";
}

} // namespace
