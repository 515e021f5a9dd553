#include "apps/script_runner.h"

#include "apps/replay_recorder.h"
#include "engine/base/printable_text.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/store/progress_store.h"
#include "engine/ui/ui_layout.h"

#include <spdlog/fmt/fmt.h>

#include <ostream>
#include <sstream>

namespace busgame {

ScriptRunner::ScriptRunner(const Script& script, BootedGame& game, std::ostream& out,
                           std::function<void()> frame)
    : m_script(script), m_game(game), m_world(*game.world), m_out(out), m_frame(std::move(frame)) {}

engine::ScriptedInput& ScriptRunner::Input() {
    return m_world.Get<engine::Input>().Script();
}

void ScriptRunner::Frame() {
    if (HasQuit()) {
        return;
    }
    if (m_frame) {
        m_frame();
    } else {
        StepHeadless(m_world, true);
    }
}

engine::SceneObject* ScriptRunner::Object(const std::string& path) {
    engine::SceneObject* object = m_world.FindObject(path);
    if (!object) {
        Fail("no object \"" + path + "\" in scene \"" + m_world.Scenes().ActiveName() + "\"");
    }
    return object;
}

engine::ProgressStore* ScriptRunner::Store() {
    engine::ProgressStore* store = m_world.Find<engine::ProgressStore>();
    if (!store) {
        Fail("the game has no progress store");
    }
    return store;
}

bool ScriptRunner::CentreOf(const std::string& path, engine::Vec2& out) {
    engine::SceneObject* object = Object(path);
    if (!object) {
        return false;
    }
    engine::Rect rect;
    float scale = 1.0f;
    if (!object->ActiveInHierarchy() || !engine::ResolveScreenRect(*object, m_world.Screen(), rect, scale)) {
        return Fail("\"" + path + "\" is not shown on a canvas");
    }
    out = {rect.x + rect.width * 0.5f,
           static_cast<float>(m_world.Screen().height) - (rect.y + rect.height * 0.5f)};
    return true;
}

bool ScriptRunner::StepUntil(const std::function<bool()>& done, double realSeconds, const std::string& what) {
    const double until = m_world.Clock().RealTime() + realSeconds;
    while (!done() && !HasQuit()) {
        if (m_world.Clock().RealTime() >= until) {
            return Fail(fmt::format("expected {} within {:g} s, found it not so (scene \"{}\")", what,
                                    realSeconds, m_world.Scenes().ActiveName()));
        }
        Frame();
    }
    return true;
}

bool ScriptRunner::Run(std::string& error) {
    std::size_t ran = 0;
    for (std::size_t i = 0; i < m_script.commands.size(); ++i, ++ran) {
        const ScriptCommand& command = m_script.commands[i];
        std::size_t nameWords = 0;
        const ScriptCommandSpec* spec = FindScriptCommand(command.words, nameWords);
        if (spec->replayed) {
            if (auto* recorder = m_world.Find<ReplayRecorder>()) {
                recorder->RecordAction(command.words);
            }
        }
        if (!spec->run(*this, ScriptArguments(command.words, nameWords))) {
            // The problem quotes the script's words and the game's texts: a control byte in either is
            // shown escaped, never sent to the terminal.
            error = fmt::format("{}:{}: {}", m_script.file, command.line, engine::PrintableText(m_problem));
            return false;
        }
        // The game asked to quit (an exit button): no frame would run, so nothing after it could hold.
        if (HasQuit()) {
            ++ran;
            const std::size_t left = m_script.commands.size() - ran;
            m_out << fmt::format("playtest {}:{}: the game quit; the playtest ends here ({} {} not run)\n",
                                 m_script.file, command.line, left, left == 1 ? "command" : "commands");
            break;
        }
    }
    m_out << "playtest " << m_script.file << ": " << ran << " commands, passed after "
          << m_world.Clock().FrameCount() << " frames\n";
    return true;
}

bool RunReplayedCommand(const std::vector<std::string>& words, BootedGame& game, std::string& problem) {
    if (!CheckReplayedCommand(words, problem)) {
        return false;
    }
    std::size_t nameWords = 0;
    const ScriptCommandSpec* spec = FindScriptCommand(words, nameWords);
    const Script none;
    std::ostringstream out;
    ScriptRunner runner(none, game, out, {});
    return spec->run(runner, ScriptArguments(words, nameWords)) ||
           (problem = engine::PrintableText(runner.Problem()), false);
}

bool RunScript(const Script& script, BootedGame& game, std::ostream& out, std::string& error,
               const std::function<void()>& frame) {
    ScriptRunner runner(script, game, out, frame);
    return runner.Run(error);
}

int RunScriptCommand(const std::string& file, const BootOptions& boot, std::ostream& out, std::ostream& err) {
    Script script;
    std::string error;
    if (!LoadScript(file, script, error)) {
        err << error << "\n";
        return 2;
    }
    BootOptions options = boot;
    options.deterministic = true;
    if (!script.commands.empty() && script.commands.front().words.front() == "build") {
        options.build = script.commands.front().words[1]; // the parser kept it to the first line
    }
    std::optional<BootedGame> game = BootGame(options, error);
    if (!game) {
        return 1; // BootGame has said why
    }
    if (!RunScript(script, *game, out, error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace busgame
