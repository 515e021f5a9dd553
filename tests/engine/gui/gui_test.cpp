/*
 * Drives the immediate-mode GUI frame by frame: a screen component draws a box and buttons in
 * OnGUI, and a test scripts clicks, touches or keys, steps the world, then reads which buttons
 * reported a click and what the draw list holds. The first fixture stretches a 1280 x 800 canvas
 * over the screen, each axis by its own factor; the second fits it with one scale and an offset.
 * Input must be scripted before the step that is to see it. Draw list items follow the order of
 * the calls in OnGUI, so the background box is item 0 and the first button item 1.
 */
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/haptics.h"
#include "tests/support/engine_test.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// A screen laid out on the classic set's 1280 x 800 canvas, as its immediate-mode screens do.
class ScaledScreen : public engine::Component {
public:
    engine::Rect box{0, 0, 1280, 800};
    engine::Rect button{100, 100, 200, 80};
    // Scaled by 1.5 it spans x 225 to 525 on the screen, against 150 to 450 for the first button,
    // so 225 to 450 belongs to both.
    engine::Rect overlapping{150, 100, 200, 80};
    // Off by default, which keeps the draw list at the two items the other tests count and index.
    bool drawOverlapping = false;
    engine::GuiStyle style;
    // Frame numbers rather than a count, so a test can tell which pass reported the click.
    std::vector<std::int64_t> clickedOnFrames;
    std::vector<std::int64_t> overlappingClickedOnFrames;

    // The matrix is set before anything is drawn, as the rectangles are in canvas units. At 1920 x
    // 1080 it is 1920 / 1280 = 1.5 across and 1080 / 800 = 1.35 down, so shapes stretch.
    void OnGUI() override {
        engine::Gui& gui = GetWorld().Get<engine::Gui>();
        const engine::Display& screen = GetWorld().Screen();
        gui.SetMatrix(engine::Vec2(static_cast<float>(screen.width) / 1280.0f,
                                   static_cast<float>(screen.height) / 800.0f));
        gui.Box(box, "", style);
        if (gui.Button(button, "", style)) {
            clickedOnFrames.push_back(GetWorld().Clock().FrameCount());
        }
        // Drawn second, so the first button gets the earlier claim on a click. With the flag off
        // Button is not called at all.
        if (drawOverlapping && gui.Button(overlapping, "", style)) {
            overlappingClickedOnFrames.push_back(GetWorld().Clock().FrameCount());
        }
    }
};

// The world takes ownership of the services and the screen component; the pointers here only
// borrow them. No frame has been stepped when a test body starts, so its first step is frame 1.
class GuiTest : public enginetest::EngineTest {
protected:
    GuiTest() {
        world().Screen() = engine::Display{1920, 1080};
        input = &world().Provide<engine::Input>(std::make_unique<engine::Input>());
        gui = &world().Provide<engine::Gui>(std::make_unique<engine::Gui>());
        screen = &world().CreateObject("Screen").AddComponent<ScaledScreen>();
    }
    std::int64_t Frame() { return world().Clock().FrameCount(); }

    engine::Input* input = nullptr;
    engine::Gui* gui = nullptr;
    ScaledScreen* screen = nullptr;
};

// An item keeps both its canvas rectangle and the one on the screen. For the button that is 100 *
// 1.5 = 150 and 100 * 1.35 = 135 for the corner, 200 * 1.5 = 300 and 80 * 1.35 = 108 for the size.
TEST_F(GuiTest, MatrixScalesTheCanvasToTheScreen) {
    StepFrames(1);
    const engine::Mat4& m = gui->Matrix();
    EXPECT_FLOAT_EQ(m[0][0], 1.5f);
    EXPECT_FLOAT_EQ(m[1][1], 1.35f);
    const auto& items = gui->DrawList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].isButton);
    EXPECT_EQ(items[0].screenRect, (engine::Rect{0, 0, 1920, 1080}));
    EXPECT_TRUE(items[1].isButton);
    EXPECT_EQ(items[1].rect, (engine::Rect{100, 100, 200, 80}));
    EXPECT_FLOAT_EQ(items[1].screenRect.x, 150.0f);
    EXPECT_FLOAT_EQ(items[1].screenRect.y, 135.0f);
    EXPECT_FLOAT_EQ(items[1].screenRect.width, 300.0f);
    EXPECT_FLOAT_EQ(items[1].screenRect.height, 108.0f);
}

TEST_F(GuiTest, InjectedClicksAreHitTestedThroughTheMatrix) {
    struct Row {
        engine::Vec2 point;
        bool clicks;
        const char* why;
    };
    // Points are screen pixels with y from the top. The scaled button covers x 150 to 450 and y
    // 135 to 243, so the rows sit a pixel or a few either side of those edges.
    const Row rows[] = {
        {{200, 160}, true, "inside the scaled rectangle"},
        {{151, 136}, true, "just inside its top-left corner"},
        {{449, 242}, true, "just inside its bottom-right corner"},
        {{140, 120}, false, "inside the unscaled rectangle only"},
        {{452, 200}, false, "just right of it"},
        {{300, 250}, false, "below it"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Cleared for each row, or a click from an earlier row would count in this one.
        screen->clickedOnFrames.clear();
        gui->InjectClick(row.point);
        StepFrames(1);
        EXPECT_EQ(screen->clickedOnFrames.size(), row.clicks ? 1u : 0u) << row.why;
    }
}

// An injected click needs no separate release and lasts one pass: it is reported in frame 1, and
// frames 2 and 3 add nothing.
TEST_F(GuiTest, ButtonReportsTheClickOnThePassOfTheClickOnly) {
    gui->InjectClick({200, 160});
    StepFrames(3);
    EXPECT_EQ(screen->clickedOnFrames, (std::vector<std::int64_t>{1}));
}

// A pointer click is reported on the release, not the press: down in frame 1 makes the button
// Active, up in frame 2 makes the click, and the pointer still over it leaves it in Hover.
TEST_F(GuiTest, PointerClicksComeThroughInputLikeInjectedOnes) {
    // Input counts y from the bottom: the GUI point (200, 160) is (200, 920) there.
    input->Script().PointerMove({200, 920});
    input->Script().PointerDown();
    StepFrames(1);
    EXPECT_TRUE(screen->clickedOnFrames.empty());
    EXPECT_EQ(gui->DrawList()[1].state, engine::GuiState::Active);
    input->Script().PointerUp();
    StepFrames(1);
    EXPECT_EQ(screen->clickedOnFrames, (std::vector<std::int64_t>{2}));
    EXPECT_EQ(gui->DrawList()[1].state, engine::GuiState::Hover);

    // The press lands on the button in frame 3. The move and the release come in frame 4 at GUI
    // point (1000, 980), as 1080 - 100 = 980, so the one click counted is still that of frame 2.
    input->Script().PointerDown();
    StepFrames(1);
    input->Script().PointerMove({1000, 100});
    input->Script().PointerUp();
    StepFrames(1);
    EXPECT_EQ(screen->clickedOnFrames.size(), 1u) << "released outside the button: no click";
    EXPECT_EQ(gui->DrawList()[1].state, engine::GuiState::Normal);
}

// As the UI's buttons: a finger's press on a button is felt once, a mouse press and a press beside
// the buttons are not.
TEST_F(GuiTest, AFingerOnAButtonIsFeltOnceAndTheMouseIsNot) {
    auto& haptics = world().Provide<engine::Haptics>(std::make_unique<engine::FakeHaptics>());
    struct Row {
        const char* what;
        bool finger;
        engine::Vec2 at; // input's point, y from the bottom
        int felt;
    };
    const Row rows[] = {
        {"a finger on the button", true, {200, 920}, 1},
        {"the mouse on the button", false, {200, 920}, 0},
        {"a finger beside it", true, {1000, 100}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The count runs on over the rows, so each row is judged by the difference.
        const int before = haptics.CountOf(engine::kButtonPressHaptic);
        if (row.finger) {
            input->Script().TouchBegin(0, row.at);
        } else {
            input->Script().PointerMove(row.at);
            input->Script().PointerDown();
        }
        StepFrames(5); // held: felt as it goes down, not again
        if (row.finger) {
            input->Script().TouchEnd(0, row.at);
        } else {
            input->Script().PointerUp();
        }
        // Lets the release be handled, so that the next row starts with nothing held down.
        StepFrames(1);
        EXPECT_EQ(haptics.CountOf(engine::kButtonPressHaptic) - before, row.felt);
    }
}

// Two clicks queued for the same pass are matched separately: the first button takes (400, 160),
// and (500, 160), past its right edge at 450, is left for the second.
TEST_F(GuiTest, FirstButtonDrawnTakesAClickBothContain) {
    screen->drawOverlapping = true;
    gui->InjectClick({400, 160}); // inside both scaled rectangles
    gui->InjectClick({500, 160}); // inside the second only
    StepFrames(1);
    EXPECT_EQ(screen->clickedOnFrames.size(), 1u);
    EXPECT_EQ(screen->overlappingClickedOnFrames.size(), 1u);
    gui->InjectClick({400, 160});
    StepFrames(1);
    EXPECT_EQ(screen->clickedOnFrames.size(), 2u);
    EXPECT_EQ(screen->overlappingClickedOnFrames.size(), 1u) << "the click was taken by the first button";
}

// The fallback is made per state: Hover has no image of its own and gets the normal one, while
// Active keeps the one it was given.
TEST(GuiStyle, StatesFallBackToNormalWhenUnset) {
    engine::GuiStyle style;
    style.normal.backgroundImage = "button";
    style.active.backgroundImage = "button_pressed";
    EXPECT_EQ(style.For(engine::GuiState::Hover).backgroundImage, "button");
    EXPECT_EQ(style.For(engine::GuiState::Active).backgroundImage, "button_pressed");
}

} // namespace

namespace {

// A fitted screen of three buttons in a row and one below, its background the whole canvas.
class FittedScreen : public engine::Component {
public:
    std::vector<std::string> clicked;
    // The captions double as the names the tests look for, both in the clicked list and in the
    // draw list. The order counts too: Home is drawn first and is the button the first arrow key
    // focuses.
    void OnGUI() override {
        engine::Gui& gui = GetWorld().Get<engine::Gui>();
        gui.FitTo(GetWorld().Screen(), {1280, 800});
        gui.Box({0, 0, 1280, 800}, "", style);
        const std::pair<const char*, engine::Rect> buttons[] = {{"Home", {200, 300, 200, 100}},
                                                                {"Restart", {540, 300, 200, 100}},
                                                                {"Next", {880, 300, 200, 100}},
                                                                {"More", {540, 500, 200, 100}}};
        for (const auto& [name, rect] : buttons) {
            if (gui.Button(rect, name, style)) {
                clicked.emplace_back(name);
            }
        }
    }
    engine::GuiStyle style;
};

class FittedGuiTest : public enginetest::EngineTest {
protected:
    FittedGuiTest() {
        input = &world().Provide<engine::Input>(std::make_unique<engine::Input>());
        gui = &world().Provide<engine::Gui>(std::make_unique<engine::Gui>());
        screen = &world().CreateObject("Screen").AddComponent<FittedScreen>();
    }
    // Press and release fall in separate frames, so the same key can be sent twice in a row as two
    // presses.
    void Key(engine::Key key) {
        input->Script().KeyDown(key);
        StepFrames(1);
        input->Script().KeyUp(key);
        StepFrames(1);
    }
    // Caption of the first focused item in the last drawn list, or "none" when no item has the
    // focus.
    std::string Focused() const {
        for (const engine::GuiDrawItem& item : gui->DrawList()) {
            if (item.focused) {
                return item.caption;
            }
        }
        return "none";
    }
    engine::Input* input = nullptr;
    engine::Gui* gui = nullptr;
    FittedScreen* screen = nullptr;
};

TEST_F(FittedGuiTest, TheLayoutFitsTheScreenCentredAndItsBackgroundCoversIt) {
    struct Row {
        const char* name;
        engine::Display screen;
        float scale;
        engine::Vec2 offset;
    };
    // The inset leaves 850 - 50 = 800 of height, which the canvas fills at scale 1, starting 50
    // down.
    engine::Display bannered(1280, 850);
    bannered.insets.top = 50;
    const Row rows[] = {
        {"the canvas's own shape", {1280, 800}, 1.0f, {0, 0}},
        {"wider: bars left and right", {1920, 800}, 1.0f, {320, 0}},
        {"a phone upright: bars above and below", {1080, 2340}, 0.84375f, {0, 832.5f}},
        {"under a banner", bannered, 1.0f, {0, 50}},
    };
    for (const Row& row : rows) {
        world().Screen() = row.screen;
        StepFrames(1);
        const engine::Mat4& m = gui->Matrix();
        EXPECT_FLOAT_EQ(m[0][0], row.scale) << row.name;
        EXPECT_FLOAT_EQ(m[1][1], row.scale) << row.name << ": alike both ways";
        EXPECT_FLOAT_EQ(m[3][0], row.offset.x) << row.name;
        EXPECT_FLOAT_EQ(m[3][1], row.offset.y) << row.name;
        const auto& items = gui->DrawList();
        ASSERT_EQ(items.size(), 5u);
        // The box is given as the canvas alone, yet its screen rectangle is the whole display,
        // inset included. The buttons only get the plain scale.
        EXPECT_EQ(items[0].screenRect, (engine::Rect{0, 0, static_cast<float>(row.screen.width),
                                                     static_cast<float>(row.screen.height)}))
            << row.name << ": the background leaves no bars";
        EXPECT_FLOAT_EQ(items[1].screenRect.width, 200.0f * row.scale) << row.name;
    }
}

// One pass is drawn before the first key, and it shows that nothing has the focus until a key asks
// for it. Each move depends on where the one before left the focus, so the rows must stay in
// order.
TEST_F(FittedGuiTest, KeysAndThePadMoveTheFocusAndPressTheFocusedButton) {
    world().Screen() = engine::Display(1920, 1080);
    StepFrames(1);
    EXPECT_EQ(Focused(), "none");
    const std::pair<engine::Key, const char*> moves[] = {
        {engine::Key::Right, "Home"}, // the first arrow focuses the first button
        {engine::Key::Right, "Restart"}, {engine::Key::Down, "More"},
        {engine::Key::Down, "More"}, // nothing below: it stays
        {engine::Key::Up, "Restart"},    {engine::Key::Right, "Next"},
    };
    for (const auto& [key, to] : moves) {
        Key(key);
        EXPECT_EQ(Focused(), to);
    }
    Key(engine::Key::Return);
    EXPECT_EQ(screen->clicked, std::vector<std::string>{"Next"});
    // The pad carries on from Next, where the keys left the focus: left goes to Restart, and A
    // presses it. A stays held for two frames but clicks once.
    input->Script().PadButtonDown(engine::PadButton::DpadLeft);
    StepFrames(1);
    input->Script().PadButtonUp(engine::PadButton::DpadLeft);
    input->Script().PadButtonDown(engine::PadButton::A);
    StepFrames(2);
    EXPECT_EQ(screen->clicked, (std::vector<std::string>{"Next", "Restart"}));

    // The point is in the bottom left corner, outside the buttons, so it changes the focus without
    // adding a click.
    input->Script().PointerClick({10, 10}); // the pointer takes over: no ring
    StepFrames(2);
    EXPECT_EQ(Focused(), "none");
}

} // namespace
