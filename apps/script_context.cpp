/*
 * Gives the playtest commands their hold on the game: finding objects and the store, turning a UI
 * rectangle into an input position, and stepping frames. A failed lookup or an overrun wait leaves
 * its message through Fail, which the runner reads once the command returns false. All stepping
 * goes through Frame, so a game that has asked to quit is stepped no further.
 */
#include "apps/script_context.h"

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/store/progress_store.h"
#include "engine/ui/ui_layout.h"

#include <spdlog/fmt/fmt.h>

namespace busgame {

ScriptContext::ScriptContext(BootedGame& game, std::function<void()> frame)
    : m_game(game), m_world(*game.world), m_frame(std::move(frame)) {}

engine::ScriptedInput& ScriptContext::Input() {
    return m_world.Get<engine::Input>().Script();
}

void ScriptContext::Frame() {
    if (HasQuit()) {
        return;
    }
    if (m_frame) {
        m_frame();
    } else {
        StepHeadless(m_world, true);
    }
}

engine::SceneObject* ScriptContext::Object(const std::string& path) {
    engine::SceneObject* object = m_world.FindObject(path);
    if (!object) {
        Fail("no object \"" + path + "\" in scene \"" + m_world.Scenes().ActiveName() + "\"");
    }
    return object;
}

engine::ProgressStore* ScriptContext::Store() {
    engine::ProgressStore* store = m_world.Find<engine::ProgressStore>();
    if (!store) {
        Fail("the game has no progress store");
    }
    return store;
}

bool ScriptContext::CentreOf(const std::string& path, engine::Vec2& out) {
    engine::SceneObject* object = Object(path);
    if (!object) {
        return false;
    }
    // ResolveScreenRect measures y from the top, input from the bottom. On a 720-high screen, y
    // 100 and height 40 put the centre 120 down, so 600 up.
    engine::Rect rect;
    float scale = 1.0f;
    if (!object->ActiveInHierarchy() || !engine::ResolveScreenRect(*object, m_world.Screen(), rect, scale)) {
        return Fail("\"" + path + "\" is not shown on a canvas");
    }
    out = {rect.x + rect.width * 0.5f,
           static_cast<float>(m_world.Screen().height) - (rect.y + rect.height * 0.5f)};
    return true;
}

bool ScriptContext::StepUntil(const std::function<bool()>& done, double realSeconds,
                              const std::string& what) {
    const double until = m_world.Clock().RealTime() + realSeconds;
    // `done` is asked before the clock, so a condition met in the very frame that reaches the
    // limit still passes.
    while (!done() && !HasQuit()) {
        if (m_world.Clock().RealTime() >= until) {
            return Fail(fmt::format("expected {} within {:g} s, found it not so (scene \"{}\")", what,
                                    realSeconds, m_world.Scenes().ActiveName()));
        }
        Frame();
    }
    // A quit also ends here as true; the runner then stops the playtest.
    return true;
}

} // namespace busgame
