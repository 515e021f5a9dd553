/*
 * Checks how scripted input events turn into the state a frame reads: touches with their phases,
 * the pointer, keys, acceleration and the pad. A test queues events through the script, steps the
 * world, and then asks Input what that frame saw; nothing queued shows before the step. A press
 * and its release queued together are spread over two frames, which is why many tests step once
 * more to see the release. Further tests cover the event filter, rumble, the name tables and
 * telling a finger from a mouse.
 */
#include "engine/input/input.h"
#include "tests/support/engine_test.h"

#include <vector>

namespace {

// The world owns the Input; the reference is bound in the initializer list and stays good for as
// long as the fixture's world keeps the service.
class InputTest : public enginetest::EngineTest {
protected:
    InputTest() : input(world().Provide<engine::Input>(std::make_unique<engine::Input>())) {}
    engine::ScriptedInput& script() { return input.Script(); }

    engine::Input& input;
};

// The delta is measured from the position of the frame before, not from the last event. Two moves
// from (100, 100) through (105, 120) to (110, 150) give (10, 50), and the end at (120, 160) gives
// (10, 10).
TEST_F(InputTest, TouchGoesThroughItsPhasesOverFrames) {
    struct Expect {
        engine::TouchPhase phase;
        engine::Vec2 position;
        engine::Vec2 delta;
    };
    script().TouchBegin(0, {100, 100});
    StepFrames(1);
    ASSERT_EQ(input.TouchCount(), 1);
    const Expect began{engine::TouchPhase::Began, {100, 100}, {0, 0}};

    std::vector<Expect> seen;
    // Keeps the values of this frame, as the touch itself changes with the next step.
    auto record = [&] {
        const engine::Touch& t = input.GetTouch(0);
        seen.push_back({t.phase, t.position, t.deltaPosition});
    };
    record();
    script().TouchMove(0, {105, 120});
    script().TouchMove(0, {110, 150}); // two moves in one frame: one Moved, the whole movement
    StepFrames(1);
    record();
    StepFrames(1);
    record();
    script().TouchEnd(0, {120, 160});
    StepFrames(1);
    record();

    const Expect expected[] = {
        began,
        {engine::TouchPhase::Moved, {110, 150}, {10, 50}},
        {engine::TouchPhase::Stationary, {110, 150}, {0, 0}},
        {engine::TouchPhase::Ended, {120, 160}, {10, 10}},
    };
    // Ends the test on a wrong count, as the loop uses the same index for both lists.
    ASSERT_EQ(seen.size(), 4u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].phase, expected[i].phase) << "frame " << i + 1;
        EXPECT_EQ(seen[i].position, expected[i].position) << "frame " << i + 1;
        EXPECT_EQ(seen[i].delta, expected[i].delta) << "frame " << i + 1;
    }
    StepFrames(1);
    EXPECT_EQ(input.TouchCount(), 0) << "an ended touch is gone the frame after";
}

// The index is the order of arrival, not the finger id, so 5 stays before 2. A cancelled touch
// keeps its place for one frame as Canceled; only then does finger 2 move up to index 0.
TEST_F(InputTest, TouchesKeepTheOrderTheyBegan) {
    script().TouchBegin(5, {10, 10});
    StepFrames(1);
    script().TouchBegin(2, {20, 20});
    script().TouchMove(5, {11, 10});
    StepFrames(1);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 5);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(1).fingerId, 2);
    EXPECT_EQ(input.GetTouch(1).phase, engine::TouchPhase::Began);
    script().TouchCancel(5);
    StepFrames(1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Canceled);
    StepFrames(1);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 2);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Stationary);
}

// If both were applied at once, a quick tap would leave nothing for a frame that polls the state.
// The release is held back instead: frame 1 shows the press, frame 2 the release, and frame 3 is
// clear again.
TEST_F(InputTest, PressAndReleaseInOneFrameAreSeenOverTwoFrames) {
    script().TouchBegin(1, {50, 50});
    script().TouchEnd(1, {50, 50});
    script().KeyDown(engine::Key::Space);
    script().KeyUp(engine::Key::Space);
    StepFrames(1);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown(0)) << "the finger's tap is the pointer's too";
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.MousePosition(), engine::Vec2(50, 50));
    EXPECT_TRUE(input.GetKeyDown(engine::Key::Space));

    StepFrames(1);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetKeyUp(engine::Key::Space));

    StepFrames(1);
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetKey(engine::Key::Space));

    // A scripted click is split in the same way, its press in one frame and its release in the
    // next.
    script().PointerClick({300, 400});
    StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.MousePosition(), engine::Vec2(300, 400));
    StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.TouchCount(), 0) << "a click is no touch";
}

// Finger 4 begins first and holds the pointer until it lifts, whatever finger 7 does. After that
// the pointer rests at (35, 45), and only a new touch can take it, here finger 2, even though 7 is
// still down.
TEST_F(InputTest, TheFirstFingerDrivesThePointerAndOthersLeaveItAlone) {
    script().TouchBegin(4, {10, 20});
    script().TouchBegin(7, {500, 500});
    StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.MousePosition(), engine::Vec2(10, 20)) << "the first finger down holds it";
    script().TouchMove(7, {600, 600});
    script().TouchMove(4, {30, 40});
    StepFrames(1);
    EXPECT_EQ(input.MousePosition(), engine::Vec2(30, 40));
    script().TouchEnd(4, {35, 45});
    StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // The release brings its own position, so the pointer ends where the finger lifted and not at
    // the last move.
    EXPECT_EQ(input.MousePosition(), engine::Vec2(35, 45));
    script().TouchMove(7, {700, 700});
    StepFrames(1);
    EXPECT_FALSE(input.GetMouseButton(0)) << "a finger already down does not take the pointer over";
    EXPECT_EQ(input.MousePosition(), engine::Vec2(35, 45));
    script().TouchBegin(2, {100, 100});
    StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonDown(0)) << "the next finger down does";
    script().TouchCancel(2);
    StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonUp(0)) << "a cancelled touch lets the pointer go";
}

// The events are sent once and three frames are stepped: what is held stays held without being
// repeated, while the down flag of frame 1 is gone by frame 3.
TEST_F(InputTest, HeldButtonsKeysAndAccelerationCarryAcrossFrames) {
    script().PointerDown(0);
    script().KeyDown(engine::Key::Left);
    script().SetAcceleration({0.25f, -1.0f, 0.0f});
    StepFrames(3);
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonDown(0)) << "down only on the frame of the press";
    EXPECT_FALSE(input.GetMouseButton(1));
    EXPECT_TRUE(input.GetKey(engine::Key::Left));
    EXPECT_EQ(input.Acceleration(), engine::Vec3(0.25f, -1.0f, 0.0f));
    EXPECT_FALSE(input.GetMouseButton(7)) << "an unknown button is never held";
}

// Buttons and axes are treated differently within one frame. The release of A waits for the next
// frame so that the press is seen, but an axis just takes its newest value, -0.7 over 0.3, even
// though it was queued after that release.
TEST_F(InputTest, PadButtonsKeepEveryPressAndAxesReadTheLastValue) {
    script().Push(engine::InputEvent::PadConnected());
    script().PadButtonDown(engine::PadButton::A);
    script().PadButtonUp(engine::PadButton::A);
    script().SetPadAxis(engine::PadAxis::LeftX, 0.3f);
    script().SetPadAxis(engine::PadAxis::LeftX, -0.7f);
    script().SetPadAxis(engine::PadAxis::TriggerLeft, -0.5f); // a trigger cannot push back
    StepFrames(1);
    EXPECT_TRUE(input.IsPadConnected());
    EXPECT_TRUE(input.GetPadButtonDown(engine::PadButton::A));
    EXPECT_EQ(input.GetPadAxis(engine::PadAxis::LeftX), -0.7f);
    // A negative trigger value is clamped, so -0.5 reads as 0.
    EXPECT_EQ(input.GetPadAxis(engine::PadAxis::TriggerLeft), 0.0f);
    StepFrames(1);
    EXPECT_TRUE(input.GetPadButtonUp(engine::PadButton::A)) << "the release is the next frame's";
    EXPECT_FALSE(input.GetPadButton(engine::PadButton::A));

    script().PadButtonDown(engine::PadButton::Start);
    StepFrames(1);
    // Unplugging must not leave anything stuck: Start was held and is reported as released, and
    // LeftX, still at -0.7, goes back to 0.
    script().Push(engine::InputEvent::PadDisconnected());
    StepFrames(1);
    EXPECT_FALSE(input.IsPadConnected());
    EXPECT_TRUE(input.GetPadButtonUp(engine::PadButton::Start)) << "pulled out mid-press: released";
    EXPECT_EQ(input.GetPadAxis(engine::PadAxis::LeftX), 0.0f);
}

// A filter that returns true takes the event, and one that returns false lets it through. Here it
// takes touches only, so the pointer's press and release still arrive.
TEST_F(InputTest, AFilterTakesNewEventsBeforeTheFrameSeesThem) {
    std::vector<engine::InputEvent::Type> offered;
    input.SetEventFilter([&](const engine::InputEvent& e) {
        offered.push_back(e.type);
        return e.type == engine::InputEvent::Type::TouchDown;
    });
    script().Push(engine::InputEvent::TouchDown(0, {10, 10}));
    script().PointerDown(0);
    script().PointerUp(0); // held back to the next frame, which does not offer it again
    StepFrames(1);
    EXPECT_EQ(input.TouchCount(), 0) << "taken by the filter";
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // One touch, one press and one release. A fourth entry would mean that the held back release
    // had been offered twice.
    EXPECT_EQ(offered.size(), 3u);

    // An empty function removes the filter, so the touch below is counted.
    input.SetEventFilter({});
    script().TouchBegin(1, {10, 10});
    StepFrames(1);
    EXPECT_EQ(input.TouchCount(), 1);
}

// Rumble goes out to the sources at once, with no step in between, and with its strength and
// seconds unchanged.
TEST_F(InputTest, RumbleReachesEverySourceWithAPad) {
    struct Pad final : engine::InputSource {
        // This source has no events to add; it is here only to record the rumble.
        void Collect(std::vector<engine::InputEvent>&) override {}
        void Rumble(float strength, float seconds) override { felt.emplace_back(strength, seconds); }
        std::vector<std::pair<float, float>> felt;
    };
    auto owned = std::make_unique<Pad>();
    // Taken before the move, since the Input owns the source afterwards and the test still has to
    // read what it felt.
    Pad& pad = *owned;
    input.AddSource(std::move(owned));
    input.RumblePad(0.6f, 0.16f);
    ASSERT_EQ(pad.felt.size(), 1u);
    EXPECT_EQ(pad.felt[0], std::make_pair(0.6f, 0.16f));
}

// A round trip also shows that no two values share a name, as a lookup could return only one of
// them. The bound is Count, so a value added before it is tested without a change here. Keys start
// at 1, leaving value 0 out, while axes and buttons start at 0. An unknown name gives an empty
// result.
TEST(Keys, NamesRoundTrip) {
    for (int i = 1; i < static_cast<int>(engine::Key::Count); ++i) {
        auto key = static_cast<engine::Key>(i);
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key);
    }
    EXPECT_EQ(engine::KeyFromName("space"), engine::Key::Space);
    EXPECT_FALSE(engine::KeyFromName("hyper").has_value());
    for (int i = 0; i < static_cast<int>(engine::PadAxis::Count); ++i) {
        auto axis = static_cast<engine::PadAxis>(i);
        EXPECT_EQ(engine::PadAxisFromName(engine::PadAxisName(axis)), axis);
    }
    for (int i = 0; i < static_cast<int>(engine::PadButton::Count); ++i) {
        auto button = static_cast<engine::PadButton>(i);
        EXPECT_EQ(engine::PadButtonFromName(engine::PadButtonName(button)), button);
    }
    EXPECT_FALSE(engine::PadButtonFromName("turbo").has_value());
}

} // namespace

namespace {

// A scripted click is a real one to whatever reads the events: its press and release carry the
// point (a full-screen ad's close button reads it from the press), and only a touch screen's
// fingers, not the mouse standing in for one, count as a touch screen seen.
TEST_F(InputTest, ScriptedClicksCarryTheirPointAndMouseTouchesAreNoTouchScreen) {
    std::vector<engine::InputEvent> seen;
    // Only listens: returning false passes each event on, so the touch count below is still right.
    input.SetEventFilter([&](const engine::InputEvent& e) {
        seen.push_back(e);
        return false;
    });
    script().PointerClick({300, 400});
    // A touch marked as made by the mouse, which must count as a touch but not as proof of a touch
    // screen.
    script().Push(engine::InputEvent::TouchDown(3, {10, 10}).FromMouse());
    StepFrames(1);
    // The press, the release and the touch at the least. The release is among them although its
    // effect waits a frame, as the filter is offered events when they come in.
    ASSERT_GE(seen.size(), 3u);
    for (const engine::InputEvent& e : seen) {
        if (e.type == engine::InputEvent::Type::PointerDown ||
            e.type == engine::InputEvent::Type::PointerUp) {
            EXPECT_EQ(e.position, engine::Vec2(300, 400));
        }
    }
    EXPECT_EQ(input.TouchCount(), 1) << "the mouse's touch is still a touch";
    EXPECT_FALSE(input.HasSeenTouchScreen());
    // The same kind of touch without the mouse mark is what sets the flag.
    script().TouchBegin(4, {20, 20});
    StepFrames(1);
    EXPECT_TRUE(input.HasSeenTouchScreen());
}

// The UI feels a tap on a phone but not a click: the pointer's press says which made it.
TEST_F(InputTest, APointerPressSaysWhetherAFingerMadeIt) {
    // The events are queued in the order given, and that order matters: in the last case the mouse
    // is down before the finger lands, so the press stays the mouse's.
    struct Case {
        const char* what;
        std::vector<engine::InputEvent> events;
        bool byTouch;
    };
    const std::vector<Case> cases = {
        {"the mouse", {engine::InputEvent::PointerMove({50, 60}), engine::InputEvent::PointerDown(0)}, false},
        // The window's mouse as a finger: its own pointer events come beside its touch.
        {"the mouse standing in for a finger",
         {engine::InputEvent::PointerMove({50, 60}), engine::InputEvent::PointerDown(0),
          engine::InputEvent::TouchDown(9, {50, 60}).FromMouse()},
         false},
        {"a finger", {engine::InputEvent::TouchDown(1, {50, 60})}, true},
        // A finger that lands where the mouse is, after the mouse went down, does not make the press.
        {"a finger beside the mouse's press",
         {engine::InputEvent::PointerMove({50, 60}), engine::InputEvent::PointerDown(0),
          engine::InputEvent::TouchDown(2, {300, 300})},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const engine::InputEvent& e : c.events) {
            // Real fingers take the script's own call, and the rest are pushed as they are, so a
            // touch marked as the mouse's does not press the pointer itself.
            if (e.type == engine::InputEvent::Type::TouchDown && !e.fromMouse) {
                script().TouchBegin(e.id, e.position); // drives the pointer, as in the window
            } else {
                script().Push(e);
            }
        }
        StepFrames(1);
        // Without a press in this frame the question below would have no meaning, so the test ends
        // here.
        ASSERT_TRUE(input.GetMouseButtonDown(0));
        EXPECT_EQ(input.IsPointerPressByTouch(), c.byTouch);
        // Everything lifts before the next case.
        script().PointerUp(0);
        // The touches are ended by what the Input still reports, so the loop need not know which
        // ids a case used.
        for (const engine::Touch& t : input.Touches()) {
            script().TouchEnd(t.fingerId, t.position);
        }
        // Two frames: the first shows the touches as ended, and the second drops them, so the next
        // case starts with none.
        StepFrames(2);
    }
}

} // namespace
