#include "apps/page_hooks.h"

#ifdef __EMSCRIPTEN__

#include "apps/script_runner.h"
#include "engine/ui/ui_layout.h"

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

} // extern "C"

#else

namespace busgame {

void ExposeToPage(BootedGame*) {}

} // namespace busgame

#endif
