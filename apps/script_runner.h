#pragma once
// Scripted playtests: `busgame --headless --script FILE`. A script (script_reader.h) is run
// against a freshly booted game (build index 0 loaded, no frame run yet), one command after
// another from the table of commands (script_commands.h), each run against the game through a
// ScriptContext (script_context.h).

#include "apps/game_boot.h"
#include "apps/script_commands.h"
#include "apps/script_reader.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace busgame {

// Runs `script` on `game`. Returns true when every expectation held; otherwise false with
// "FILE:LINE: expected ..., found ..." in `error`. Progress lines go to `out`. Each of the script's
// frames is `frame` when given (the window's: input, the world's step, drawing), else a headless
// step of 1/60 s.
bool RunScript(const Script& script, BootedGame& game, std::ostream& out, std::string& error,
               const std::function<void()>& frame = {});

// Runs a command a replay takes again (CheckReplayedCommand first); false with the reason.
bool RunReplayedCommand(const std::vector<std::string>& words, BootedGame& game, std::string& problem);

// `busgame --headless --script FILE`: 0 when the playtest passed, 1 when an expectation failed or
// the game did not boot, 2 for a bad script.
int RunScriptCommand(const std::string& file, const BootOptions& boot, std::ostream& out, std::ostream& err);

} // namespace busgame
