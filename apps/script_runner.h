#pragma once
// Scripted playtests: `busgame --headless --script FILE`. A script is a text file of commands,
// one a line, run against a freshly booted game (build index 0 loaded, no frame run yet); `#`
// starts a comment. The whole file is read and checked before the game boots, so a bad line
// stops it with its line number and nothing is run. The commands are listed in README.md.

#include "apps/game_boot.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace busgame {

struct ScriptCommand {
    int line = 0;                   // 1-based, in the file
    std::vector<std::string> words; // the command and its arguments, quotes taken off
};

struct Script {
    std::string file; // as named in messages
    std::vector<ScriptCommand> commands;
};

// Reads and checks a script. False, with "FILE:LINE: what is wrong" in `error`, at the first bad line.
bool ParseScript(const std::string& file, const std::string& text, Script& out, std::string& error);
bool LoadScript(const std::string& file, Script& out, std::string& error);

// Runs `script` on `game`. Returns true when every expectation held; otherwise false with
// "FILE:LINE: expected ..., found ..." in `error`. Progress lines go to `out`.
bool RunScript(const Script& script, BootedGame& game, std::ostream& out, std::string& error);

// `busgame --headless --script FILE`: 0 when the playtest passed, 1 when an expectation failed or
// the game did not boot, 2 for a bad script.
int RunScriptCommand(const std::string& file, const BootOptions& boot, std::ostream& out, std::ostream& err);

} // namespace busgame
