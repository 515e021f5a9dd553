#include "apps/script_runner.h"

#include "apps/replay_recorder.h"
#include "apps/script_context.h"
#include "engine/base/printable_text.h"

#include <spdlog/fmt/fmt.h>

#include <ostream>

namespace busgame {

namespace {

// Every command of `script` in turn; false with "FILE:LINE: ..." at the first that failed.
bool RunCommands(const Script& script, ScriptContext& context, std::ostream& out, std::string& error) {
    engine::World& world = context.World();
    std::size_t ran = 0;
    for (std::size_t i = 0; i < script.commands.size(); ++i, ++ran) {
        const ScriptCommand& command = script.commands[i];
        std::size_t nameWords = 0;
        const ScriptCommandSpec* spec = FindScriptCommand(command.words, nameWords);
        if (spec->replayed) {
            if (auto* recorder = world.Find<ReplayRecorder>()) {
                recorder->RecordAction(command.words);
            }
        }
        if (!spec->run(context, ScriptArguments(command.words, nameWords))) {
            // The problem quotes the script's words and the game's texts: a control byte in either is
            // shown escaped, never sent to the terminal.
            error =
                fmt::format("{}:{}: {}", script.file, command.line, engine::PrintableText(context.Problem()));
            return false;
        }
        // The game asked to quit (an exit button): no frame would run, so nothing after it could hold.
        if (context.HasQuit()) {
            ++ran;
            const std::size_t left = script.commands.size() - ran;
            out << fmt::format("playtest {}:{}: the game quit; the playtest ends here ({} {} not run)\n",
                               script.file, command.line, left, left == 1 ? "command" : "commands");
            break;
        }
    }
    out << "playtest " << script.file << ": " << ran << " commands, passed after "
        << world.Clock().FrameCount() << " frames\n";
    return true;
}

} // namespace

bool RunReplayedCommand(const std::vector<std::string>& words, BootedGame& game, std::string& problem) {
    if (!CheckReplayedCommand(words, problem)) {
        return false;
    }
    std::size_t nameWords = 0;
    const ScriptCommandSpec* spec = FindScriptCommand(words, nameWords);
    ScriptContext context(game, {});
    return spec->run(context, ScriptArguments(words, nameWords)) ||
           (problem = engine::PrintableText(context.Problem()), false);
}

bool RunScript(const Script& script, BootedGame& game, std::ostream& out, std::string& error,
               const std::function<void()>& frame) {
    ScriptContext context(game, frame);
    return RunCommands(script, context, out, error);
}

// Returns 0 when the playtest passes, 1 when the game does not boot or a command fails, and 2 when
// the script cannot be read or is refused. Callers can thus tell a broken script from a failing
// game.
int RunScriptCommand(const std::string& file, const BootOptions& boot, std::ostream& out, std::ostream& err) {
    Script script;
    std::string error;
    if (!LoadScript(file, script, error)) {
        err << error << "\n";
        return 2;
    }
    BootOptions options = boot;
    // Set on a copy and over whatever the caller asked for, so the caller's own options stay
    // unchanged.
    options.deterministic = true;
    // The empty test must come first, as `front` needs an element. The command's own words cannot
    // be empty, because the parser leaves out lines without any.
    if (!script.commands.empty() && script.commands.front().words.front() == "build") {
        // The second word exists because the row of `build` requires exactly one argument. This is
        // where the command takes effect; its handler, reached later by `Run`, just returns true.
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
