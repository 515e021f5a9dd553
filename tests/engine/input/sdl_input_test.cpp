/*
 * Feeds SDL events, mostly made by hand and in one test from a virtual controller, to
 * SdlInputSource and checks what Input reports after the next frame. Input owns the source, and
 * the fixture keeps a raw pointer to it for Feed; an event shows in the getters only once
 * StepFrames has run. The tests pin down the translation: y from the top becomes y from the
 * bottom, SDL's finger ids become small ones, key repeats are no presses, and pad events count
 * only for a pad the source has opened.
 */
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "tests/support/engine_test.h"

#include <SDL.h>

namespace {

class SdlInputTest : public enginetest::EngineTest {
protected:
    SdlInputTest() : input(world().Provide<engine::Input>(std::make_unique<engine::Input>())) {
        // The size is set before the source is built, as the source is handed this screen. Unlike
        // sides show up a mix of width and height.
        world().Screen() = engine::Display{1000, 500};
        auto owned = std::make_unique<engine::SdlInputSource>(world().Screen());
        // Taken before the move, after which input owns the source; sdl is valid for as long as
        // input keeps it.
        sdl = owned.get();
        input.AddSource(std::move(owned));
    }
    // Fills the button part of SDL's event union, so it suits button presses and releases, not
    // motion. The argument which tells an ordinary mouse from the one SDL derives from a finger,
    // SDL_TOUCH_MOUSEID.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, where the mouse uses
    // window coordinates; both count y from the top.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    engine::Input& input;
    engine::SdlInputSource* sdl = nullptr;
};

TEST_F(SdlInputTest, MouseBecomesThePointerAndAFingerWithYCountedFromTheBottom) {
    // In a window 500 high, y = 100 from the top is 400 from the bottom.
    sdl->Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.MousePosition(), engine::Vec2(100, 400));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);

    // The new y is 500 - 80 = 420, which is 20 above the earlier 400, so a smaller SDL y gives a
    // positive delta.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 110;
    motion.motion.y = 80;
    sdl->Feed(motion);
    StepFrames(1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, engine::Vec2(10, 20)) << "up the window is up in input";

    sdl->Feed(Mouse(SDL_MOUSEBUTTONUP, 110, 80));
    StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
}

TEST_F(SdlInputTest, FingersGetSmallIdsAndTheirMouseIsNoSecondTouch) {
    // Half of 1000 is 500, and a quarter of 500 is 125 from the top, so 375 from the bottom. The
    // mouse event that follows names the same point, as SDL's own copy of a touch would.
    sdl->Feed(Finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f));
    sdl->Feed(Mouse(SDL_MOUSEBUTTONDOWN, 500, 125, SDL_TOUCH_MOUSEID));
    StepFrames(1);
    ASSERT_EQ(input.TouchCount(), 1) << "the mouse SDL made from the finger adds no touch";
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).position, engine::Vec2(500, 375));
    EXPECT_TRUE(input.GetMouseButton(0)) << "the finger drives the pointer";
    sdl->Feed(Finger(SDL_FINGERUP, 987654321, 0.5f, 0.25f));
    sdl->Feed(Mouse(SDL_MOUSEBUTTONUP, 500, 125, SDL_TOUCH_MOUSEID));
    StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // One more frame without events, to catch a second click that the mouse copy might have left
    // waiting.
    StepFrames(1);
    EXPECT_FALSE(input.GetMouseButtonDown(0) || input.GetMouseButtonUp(0)) << "one tap, one press";
    // A different SDL finger gets the same small id, so an equal fingerId in two separate touches
    // does not mean the same finger.
    sdl->Feed(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f));
    StepFrames(1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0) << "a lifted finger's id is free again";
}

TEST_F(SdlInputTest, KeysMapToOurNamesAndRepeatsAreNoPresses) {
    // One sample each of a letter, a digit, a function key and an arrow, then a key with no
    // counterpart, which maps to Unknown.
    EXPECT_EQ(engine::SdlInputSource::KeyFromSdl(SDLK_a), engine::Key::A);
    EXPECT_EQ(engine::SdlInputSource::KeyFromSdl(SDLK_9), engine::Key::Alpha9);
    EXPECT_EQ(engine::SdlInputSource::KeyFromSdl(SDLK_F12), engine::Key::F12);
    EXPECT_EQ(engine::SdlInputSource::KeyFromSdl(SDLK_LEFT), engine::Key::Left);
    EXPECT_EQ(engine::SdlInputSource::KeyFromSdl(SDLK_CAPSLOCK), engine::Key::Unknown);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    sdl->Feed(key);
    StepFrames(1);
    EXPECT_TRUE(input.GetKeyDown(engine::Key::Space));
    // SDL sets this flag on the key downs it sends while a key stays held. The key must go on
    // reading as held without a new press edge.
    key.key.repeat = 1;
    sdl->Feed(key);
    StepFrames(1);
    EXPECT_FALSE(input.GetKeyDown(engine::Key::Space));
    EXPECT_TRUE(input.GetKey(engine::Key::Space));
}

// A game pad through SDL itself: a virtual controller attached, moved, pressed and pulled out.
// SDL reports those events as a real pad's, so the source opens the pad, reports it and lets go.
TEST_F(SdlInputTest, AnAttachedPadIsOpenedReportedAndReleasedWhenPulledOut) {
    // SDL counts the starts of a subsystem, so a successful one needs its own quit. That is why
    // the next skip quits first and this one does not.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        GTEST_SKIP() << "SDL's game controllers are not available here: " << SDL_GetError();
    }
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0 || !SDL_IsGameController(device)) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "SDL cannot attach a virtual game controller here: " << SDL_GetError();
    }
    SDL_Joystick* stick = SDL_JoystickOpen(device); // the test's own hands on the virtual pad
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    // The update turns the virtual pad's state into SDL events, the loop drains the queue into the
    // source, and one frame makes them readable. Values set on stick stay unseen until this runs.
    const auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            sdl->Feed(event);
        }
        StepFrames(1);
    };
    // The first pump brings the news that the device was added, on which the source opens the pad;
    // the rest of the test depends on that.
    pump();
    ASSERT_TRUE(sdl->HasPad());
    EXPECT_TRUE(input.IsPadConnected());

    // Default mapping of a virtual controller: axes and buttons in SDL's own order.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL's stick y grows downwards, so the sign flips. Its range is uneven: -32768 divided by
    // 32767 would give about 1.00003 in size, yet full up must read as 1.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    pump();
    EXPECT_FLOAT_EQ(input.GetPadAxis(engine::PadAxis::LeftX), 1.0f);
    EXPECT_FLOAT_EQ(input.GetPadAxis(engine::PadAxis::LeftY), 1.0f) << "up the stick is up in input";
    EXPECT_TRUE(input.GetPadButtonDown(engine::PadButton::A));
    sdl->Rumble(0.5f, 0.1f); // a virtual pad has no motors: nothing happens, nothing fails

    // The axes and the button are left as they were, so the zero and the release checked below
    // come from the removal alone.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    pump();
    EXPECT_FALSE(sdl->HasPad());
    EXPECT_FALSE(input.IsPadConnected());
    EXPECT_EQ(input.GetPadAxis(engine::PadAxis::LeftX), 0.0f) << "a pad pulled out steers nothing";
    EXPECT_TRUE(input.GetPadButtonUp(engine::PadButton::A)) << "its held button is released";
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(SdlInputTest, EventsOfAPadItDidNotOpenAreIgnored) {
    // In both events which is a joystick instance id, and the source has opened no pad with it.
    // Let through, 20000 of 32767 would read as about 0.61.
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 7;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    axis.caxis.value = 20000;
    sdl->Feed(axis);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 7;
    sdl->Feed(removed);
    StepFrames(1);
    EXPECT_EQ(input.GetPadAxis(engine::PadAxis::LeftX), 0.0f);
    EXPECT_FALSE(input.IsPadConnected());
}

} // namespace
