#include "apps/page_hooks.h"

#ifdef __EMSCRIPTEN__

#include "apps/script_runner.h"
#include "engine/input/input.h"
#include "engine/store/progress_store.h"
#include "engine/ui/ui_layout.h"
#include "play/GamePlayUIManager.h"
#include "progress/progress_keys.h"

#include <algorithm>
#include <emscripten.h>
#include <sstream>
#include <string>

namespace busgame {

namespace {

BootedGame* g_game = nullptr;
std::string g_answer; // what the last call returned; the page copies it before the next call

const char* Answer(std::string text) {
    g_answer = std::move(text);
    return g_answer.c_str();
}

} // namespace

void ExposeToPage(BootedGame* game) {
    g_game = game;
}

// Shorter buzzes than a frame are not felt; a phone's motor takes whole milliseconds. (The body is
// JavaScript, kept from the C++ formatter, which would split its operators.)
// clang-format off
EM_JS(void, busgame_vibrate, (int milliseconds), {
    if (typeof navigator != "undefined" && navigator.vibrate) {
        navigator.vibrate(milliseconds);
    }
});
// clang-format on

void VibrateOnPage(float strength, float seconds) {
    if (strength > 0.0f && seconds > 0.0f) {
        busgame_vibrate(std::max(10, static_cast<int>(seconds * 1000.0f)));
    }
}

namespace {

// A level being played: its play overlay is up (not its pause, complete or fail panel).
bool IsDriving(engine::World& world) {
    (void)world;
    const GamePlayUIManager* ui = GamePlayUIManager::instance.Get();
    return ui && ui->gamePlayPanel && ui->gamePlayPanel->ActiveInHierarchy();
}

} // namespace

} // namespace busgame

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* busgame_page_expect(const char* line) {
    using busgame::Answer;
    if (!busgame::g_game) {
        return Answer("no game");
    }
    // Only checks: a command that runs frames would block the page's frame.
    const std::string text = line ? line : "";
    if (text.rfind("expect ", 0) != 0) {
        return Answer("only \"expect ...\" lines can be checked from the page, not \"" + text + "\"");
    }
    busgame::Script script;
    std::string error;
    if (!busgame::ParseScript("page", text, script, error)) {
        return Answer(error);
    }
    std::ostringstream progress; // the playtest's own summary line, not wanted here
    if (!busgame::RunScript(script, *busgame::g_game, progress, error)) {
        return Answer(error);
    }
    return Answer("");
}

EMSCRIPTEN_KEEPALIVE const char* busgame_page_centre(const char* path) {
    using busgame::Answer;
    if (!busgame::g_game || !path) {
        return Answer("");
    }
    engine::World& world = *busgame::g_game->world;
    const engine::SceneObject* object = world.FindObject(path);
    engine::Rect rect;
    float scale = 1.0f;
    if (!object || !object->ActiveInHierarchy() ||
        !engine::ResolveScreenRect(*object, world.Screen(), rect, scale)) {
        return Answer("");
    }
    // The screen is the canvas's drawing buffer, device pixels; the page thinks in CSS pixels.
    const double ratio = emscripten_get_device_pixel_ratio();
    std::ostringstream centre;
    centre << (rect.x + rect.width * 0.5) / ratio << " " << (rect.y + rect.height * 0.5) / ratio;
    return Answer(centre.str());
}

EMSCRIPTEN_KEEPALIVE const char* busgame_page_drawn_centre(const char* path) {
    using busgame::Answer;
    if (!busgame::g_game || !path) {
        return Answer("");
    }
    engine::World& world = *busgame::g_game->world;
    const engine::SceneObject* object = world.FindObject(path);
    engine::Rect rect;
    if (!object || !object->ActiveInHierarchy() ||
        !engine::DrawnBounds(engine::BuildUiDrawList(world), *object, rect)) {
        return Answer("");
    }
    const double ratio = emscripten_get_device_pixel_ratio();
    std::ostringstream centre;
    centre << (rect.x + rect.width * 0.5) / ratio << " " << (rect.y + rect.height * 0.5) / ratio;
    return Answer(centre.str());
}

EMSCRIPTEN_KEEPALIVE int busgame_page_state() {
    if (!busgame::g_game) {
        return 0;
    }
    engine::World& world = *busgame::g_game->world;
    if (!busgame::IsDriving(world)) {
        return 0;
    }
    auto* store = world.Find<engine::ProgressStore>();
    const bool tilt = store && progress::TiltSteering(*store);
    return busgame::kPageDriving | (tilt ? busgame::kPageWantsTilt : 0);
}

EMSCRIPTEN_KEEPALIVE void busgame_page_hidden() {
    if (!busgame::g_game || !busgame::IsDriving(*busgame::g_game->world)) {
        return;
    }
    // The pause button is the play overlay's cancel button: Escape presses it, in the next frame.
    engine::ScriptedInput& keys = busgame::g_game->world->Get<engine::Input>().Script();
    keys.KeyDown(engine::Key::Escape);
    keys.KeyUp(engine::Key::Escape);
}

EMSCRIPTEN_KEEPALIVE void busgame_page_motion(float x, float y, float z) {
    if (busgame::g_game) {
        busgame::g_game->world->Get<engine::Input>().Script().SetAcceleration({x, y, z});
    }
}

} // extern "C"

#else

namespace busgame {

void ExposeToPage(BootedGame*) {}
void VibrateOnPage(float, float) {}

} // namespace busgame

#endif
