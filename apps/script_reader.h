#pragma once
// Reading a playtest: a text file of commands, one a line (script_commands.h), `#` starting a
// comment. The whole file is read and checked before the game boots, so a bad line stops it with
// its line number and nothing is run: a command the table does not have, arguments too many or
// too few, a value of the wrong kind or outside its range, an order the game cannot keep (`build`
// after another command, `expect moved` before its `mark`).

#include "apps/script_commands.h"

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

// Whether `args` suit the row `spec`: their count, and each value's kind and range; false with
// what is wrong.
bool CheckScriptArguments(const ScriptCommandSpec& spec, const std::vector<std::string>& args,
                          std::string& problem);

// A command a replay runs again (its row `replayed`), as the recorder kept its words: false with
// the reason when the words are no such command, or not one its row takes.
bool CheckReplayedCommand(const std::vector<std::string>& words, std::string& problem);

// The arguments of `words` after the `nameWords` words of the command's name.
std::vector<std::string> ScriptArguments(const std::vector<std::string>& words, std::size_t nameWords);

} // namespace busgame
