#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "tests/support/engine_test.h"

#include <SDL.h>

namespace {

class SdlInputTest : public enginetest::EngineTest {
protected:
    SdlInputTest() : input(world().Provide<engine::Input>(std::make_unique<engine::Input>())) {
        world().Screen() = engine::Display{1000, 500};
        auto owned = std::make_unique<engine::SdlInputSource>(world().Screen());
        sdl = owned.get();
        input.AddSource(std::move(owned));
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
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
    sdl->Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.MousePosition(), engine::Vec2(100, 400));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);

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
    sdl->Feed(Finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f));
    sdl->Feed(Mouse(SDL_MOUSEBUTTONDOWN, 500, 125, SDL_TOUCH_MOUSEID));
    StepFrames(1);
    ASSERT_EQ(input.TouchCount(), 1) << "the mouse SDL made from the finger adds no touch";
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).position, engine::Vec2(500, 375));
    EXPECT_TRUE(input.GetMouseButton(0)) << "the finger drives the pointer";
    sdl->Feed(Finger(SDL_FINGERUP, 987654321, 0.5f, 0.25f));
    StepFrames(2);
    sdl->Feed(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f));
    StepFrames(1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0) << "a lifted finger's id is free again";
}

TEST_F(SdlInputTest, KeysMapToOurNamesAndRepeatsAreNoPresses) {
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
    key.key.repeat = 1;
    sdl->Feed(key);
    StepFrames(1);
    EXPECT_FALSE(input.GetKeyDown(engine::Key::Space));
    EXPECT_TRUE(input.GetKey(engine::Key::Space));
}

} // namespace
