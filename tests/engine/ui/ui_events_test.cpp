/*
 * Drives buttons and sliders with scripted pointer, touch and key input and checks the clicks,
 * values, haptic ticks and drawing that follow. The tests mostly work in the same three steps:
 * script the input, run frames with StepFrames so that the UI acts on it, then read what the
 * listeners recorded. PressFeedbackTest builds on UiEventsTest, sharing its Play button and click
 * counter and adding focus, a fake haptics service and a caption whose drawn rectangle shows how
 * far the button has sunk. The last test needs no input and no frames, because it sets the
 * slider's value from code.
 */
#include "engine/platform/haptics.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_focus.h"
#include "engine/ui/ui_layout.h"
#include "tests/engine/ui/ui_test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using uitest::Bind;
using uitest::UiTest;

class UiEventsTest : public UiTest {
protected:
    UiEventsTest() : input(ProvideInput()), events(ProvideUiEvents()) {
        // Play spans x 100 to 300 and y 100 to 180. Points such as (150, 120) and (200, 140)
        // therefore lie on it, while (600, 600) and (900, 900) miss it; moving this rectangle
        // would change what the tests below press.
        play = &AddButton("Play", {100, 100, 200, 80});
        play->AddListener([this] { ++clicks; });
    }
    engine::ScriptedInput& script() { return input.Script(); }

    // Declared before events so that ProvideInput() runs before ProvideUiEvents(): members are
    // initialised in declaration order, whatever order the constructor lists them in.
    engine::Input& input;
    engine::UiEvents& events;
    engine::Button* play = nullptr;
    int clicks = 0;
};

TEST_F(UiEventsTest, PressAndReleaseOnTheSameButtonClickIt) {
    script().PointerMove(FromTop({150, 120}));
    script().PointerDown();
    StepFrames(1);
    EXPECT_EQ(clicks, 0) << "a press alone is not a click";
    // The pointer drifts ten units between press and release but stays on the button, which still
    // has to count as a click.
    script().PointerMove(FromTop({160, 130}));
    StepFrames(1);
    script().PointerUp();
    StepFrames(1);
    EXPECT_EQ(clicks, 1);
}

// Covers both halves of the rule: first a press on the button released at (600, 600), then a press
// at (600, 600) released on the button. The counter is read once at the end, so a click from
// either half fails the test.
TEST_F(UiEventsTest, PressOrReleaseElsewhereIsNoClick) {
    script().PointerMove(FromTop({150, 120}));
    script().PointerDown();
    StepFrames(1);
    script().PointerMove(FromTop({600, 600}));
    script().PointerUp();
    StepFrames(1);
    script().PointerMove(FromTop({600, 600}));
    script().PointerDown();
    StepFrames(1);
    script().PointerMove(FromTop({150, 120}));
    script().PointerUp();
    StepFrames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventsTest, LabelOnAButtonClicksTheButtonAndAPanelInFrontBlocksIt) {
    // The label fills the whole button and lies over it, so the pointer meets the text first. The
    // click is counted only if the press is passed from the label up to the button that owns it.
    auto& label = Place("Label", {0, 0, 200, 80}, &play->Owner()).AddComponent<engine::Text>();
    label.text = "Play";
    script().PointerClick(FromTop({150, 120}));
    StepFrames(2);
    EXPECT_EQ(clicks, 1);

    // Placed after the button and as large as the canvas, so it lies in front at the very point
    // that clicked a moment ago.
    auto& modal = Place("Modal", {0, 0, 1920, 1080});
    modal.AddComponent<engine::Panel>();
    script().PointerClick(FromTop({150, 120}));
    StepFrames(2);
    EXPECT_EQ(clicks, 1) << "the modal panel swallows the press";
    EXPECT_EQ(events.Click("Canvas/Play"), engine::UiEvents::ClickResult::Clicked)
        << "a scripted click by path goes to the button whatever covers it";
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEventsTest, SliderFollowsThePointerAndFiresItsListeners) {
    auto& object = Place("Volume", {100, 500, 400, 40});
    auto& slider = object.AddComponent<engine::Slider>();
    slider.onValueChanged = {Bind(recorder(), "Volume")};
    std::vector<float> seen;
    slider.AddListener([&](float v) { seen.push_back(v); });

    // The track runs from x 100 to 500, so the press at 200 gives (200 - 100) / 400 = 0.25 at
    // once, with no drag needed. Moving to 900 would give 2.0, which is held to 1.0.
    script().PointerMove(FromTop({200, 520}));
    script().PointerDown();
    StepFrames(1);
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    script().PointerMove(FromTop({900, 520}));
    StepFrames(1);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f) << "dragging past the end stops at the maximum";
    script().PointerUp();
    StepFrames(1);
    // Two entries, one for the press and one for the drag; the release changes no value and so
    // adds none.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_EQ(recorder().volumes, seen) << "a bound float operation without an argument gets the value";
    EXPECT_TRUE(events.SetSliderValue("Canvas/Volume", 0.5f));
    EXPECT_FLOAT_EQ(recorder().volumes.back(), 0.5f);
}

// A drag runs from press to release; its end is told once, after its last step, with the value
// then. Cut short (the slider hidden mid-drag), it ends there, and the slider follows no more.
TEST_F(UiEventsTest, SliderDragEndsOnceAtTheReleaseOrWhenCutShort) {
    auto& object = Place("Volume", {100, 500, 400, 40});
    auto& slider = object.AddComponent<engine::Slider>();
    std::vector<std::string> heard;
    slider.AddListener([&](float v) {
        // Reading IsDragged() inside the listener tells drag steps from values set by code. The
        // press itself must be heard as "step 25", so the slider has to count as dragged before it
        // reports its first value. The cast cuts off fractions: x 250 gives 0.375, heard as 37.
        heard.push_back((slider.IsDragged() ? "step " : "set ") + std::to_string(static_cast<int>(v * 100)));
    });
    slider.AddDragEndListener(
        [&](float v) { heard.push_back("end " + std::to_string(static_cast<int>(v * 100))); });

    script().PointerMove(FromTop({200, 520}));
    script().PointerDown();
    StepFrames(1);
    EXPECT_TRUE(slider.IsDragged());
    for (float x : {250.0f, 300.0f, 400.0f}) {
        script().PointerMove(FromTop({x, 520}));
        StepFrames(1);
    }
    // Move and release are scripted for the same frame. The last move must still count as a step,
    // (420 - 100) / 400 = 0.8, before the end is told with that value.
    script().PointerMove(FromTop({420, 520}));
    script().PointerUp();
    StepFrames(1);
    EXPECT_FALSE(slider.IsDragged());
    EXPECT_EQ(heard,
              (std::vector<std::string>{"step 25", "step 37", "step 50", "step 75", "step 80", "end 80"}));

    heard.clear();
    slider.SetValue(0.1f); // from code: one step, no drag
    script().PointerMove(FromTop({300, 520}));
    script().PointerDown();
    StepFrames(1);
    // Hidden and shown again with no frame in between, so the end of the drag cannot wait for a
    // frame that finds the slider hidden. The pointer is still down afterwards, yet the move to x
    // 500 adds no step and the release no second end.
    object.SetActive(false);
    object.SetActive(true);
    script().PointerMove(FromTop({500, 520}));
    StepFrames(1);
    script().PointerUp();
    StepFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"set 10", "step 50", "end 50"}));

    heard.clear();
    slider.interactable = false;
    script().PointerClick(FromTop({300, 520}));
    StepFrames(2);
    EXPECT_TRUE(heard.empty()) << "a press on a slider that takes none is no drag";
}

// Every way of pressing a button takes the one path: one click per press, the button and its
// caption drawn pressed in and back out soon after, and a haptic tick only for a finger's tap.
class PressFeedbackTest : public UiEventsTest {
protected:
    PressFeedbackTest() {
        // Registered under the Haptics interface, so code that looks the service up gets the fake,
        // which counts ticks. The world takes ownership; the fixture keeps plain pointers.
        haptics = &world().Provide<engine::Haptics>(std::make_unique<engine::FakeHaptics>());
        focus = &world().Provide<engine::UiFocus>(std::make_unique<engine::UiFocus>(world()));
        auto& caption = Place("Caption", {0, 0, 200, 80}, &play->Owner()).AddComponent<engine::Text>();
        caption.text = "Play";
        label = &caption;
    }
    // The caption as the draw list has it now.
    engine::Rect DrawnCaption() {
        // Builds a fresh draw list on each call, so the result shows the press as it stands now.
        // Items are matched by the widget that drew them, because the button puts its own items in
        // the same list.
        for (const engine::UiDrawItem& item : engine::BuildUiDrawList(world())) {
            if (item.source == label) {
                return item.rect;
            }
        }
        ADD_FAILURE() << "the caption is not drawn";
        return {};
    }

    engine::Haptics* haptics = nullptr;
    engine::UiFocus* focus = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(PressFeedbackTest, EveryPressClicksOnceIsDrawnPressedInAndOnlyATapIsFelt) {
    const engine::Rect rest = DrawnCaption();
    struct Case {
        const char* what;
        std::function<void()> press;
        bool felt;
    };
    // Each press function runs just the frames its kind of press needs and leaves the button still
    // drawn pressed in, since the checks after it read the caption before any further frame.
    const std::vector<Case> cases = {
        {"a mouse click",
         [&] {
             script().PointerClick(FromTop({200, 140}));
             StepFrames(2);
         },
         false},
        {"a finger's tap",
         [&] {
             script().TouchBegin(0, FromTop({200, 140}));
             StepFrames(1);
             script().TouchEnd(0, FromTop({200, 140}));
             StepFrames(1);
         },
         true},
        {"Return on the focused button",
         [&] {
             // With nothing focused, the first move takes the first button, and Play is the only
             // one here. The key comes up after the frame, so the click must already have happened
             // on key down.
             focus->MoveFocus(engine::UiFocus::Move::Down);
             input.Script().KeyDown(engine::Key::Return);
             StepFrames(1);
             input.Script().KeyUp(engine::Key::Return);
         },
         false},
        {"a script's click", [&] { events.Click("Canvas/Play"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int clicksBefore = clicks;
        // The counters run on through all the cases, so each case is judged by its difference.
        // After the tap the haptic count is already 1 when the Return case starts.
        const int feltBefore = haptics->CountOf(engine::kButtonPressHaptic);
        c.press();
        EXPECT_EQ(clicks, clicksBefore + 1)
            << "a press is one click, never one at the press and one at the release";
        EXPECT_EQ(haptics->CountOf(engine::kButtonPressHaptic) - feltBefore, c.felt ? 1 : 0);
        const engine::Rect pressed = DrawnCaption();
        // Compares centres rather than top edges: a caption that merely shrank about its centre
        // would also have a lower top edge without having sunk.
        EXPECT_GT(pressed.y + pressed.height / 2, rest.y + rest.height / 2) << "sunk down the screen";
        EXPECT_LT(pressed.width, rest.width) << "and a little smaller";
        // Out again within the release's time (at 1/60 s a frame), at rest where it was.
        StepFrames(static_cast<int>(engine::theme::kPressReleaseSeconds * 60.0) + 2);
        const engine::Rect after = DrawnCaption();
        EXPECT_FLOAT_EQ(after.y, rest.y);
        EXPECT_FLOAT_EQ(after.width, rest.width);
        // The Return case leaves Play focused; clearing it lets the next case start unfocused, as
        // the first one did.
        focus->ClearFocus();
    }
}

TEST_F(PressFeedbackTest, AHeldPressStaysInAndAPressThatLeavesNeitherClicksNorIsFelt) {
    const engine::Rect rest = DrawnCaption();
    script().PointerMove(FromTop({200, 140}));
    script().PointerDown();
    StepFrames(30);
    EXPECT_TRUE(play->IsPressedDown());
    EXPECT_FLOAT_EQ(play->PressDepth(), 1.0f) << "held half a second: still fully in";
    EXPECT_GT(DrawnCaption().y, rest.y);
    script().PointerMove(FromTop({900, 900}));
    script().PointerUp();
    // Twelve frames, 0.2 s at 1/60 s each, give the button time to come back out before its
    // caption is compared with the rest position.
    StepFrames(12);
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(DrawnCaption().y, rest.y);

    play->interactable = false;
    script().TouchBegin(0, FromTop({200, 140}));
    StepFrames(1);
    EXPECT_FALSE(play->IsPressedDown()) << "a button that cannot be pressed does not go in";
    EXPECT_EQ(haptics->CountOf(engine::kButtonPressHaptic), 0) << "nor is it felt";
    EXPECT_FLOAT_EQ(DrawnCaption().y, rest.y);
}

TEST_F(UiTest, SliderKeepsItsValueInRangeAndFiresOnlyOnChange) {
    auto& slider = Place("Slider", {0, 0, 100, 20}).AddComponent<engine::Slider>();
    slider.minValue = 0.0f;
    slider.maxValue = 10.0f;
    std::vector<float> seen;
    slider.AddListener([&](float v) { seen.push_back(v); });

    // Of five calls three are heard: 4 is new, the second 4 changes nothing, 12 is held to the
    // maximum of 10, 2 is set silently, and 6.6 rounds to 7 once whole numbers are on. The
    // normalized value is then 7 / 10.
    slider.SetValue(4.0f);
    slider.SetValue(4.0f);
    slider.SetValue(12.0f);
    slider.SetValueWithoutNotify(2.0f);
    slider.wholeNumbers = true;
    slider.SetValue(6.6f);
    EXPECT_EQ(seen, (std::vector<float>{4.0f, 10.0f, 7.0f}));
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.7f);
}

} // namespace
