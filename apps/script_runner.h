#pragma once
// Scripted playtests: `busgame --headless --script FILE`. A script is a text file of commands,
// one a line, run against a freshly booted game (build index 0 loaded, no frame run yet); `#`
// starts a comment. The whole file is read and checked before the game boots, so a bad line
// stops it with its line number and nothing is run.
//
// The commands are one table (ScriptCommands): each row names the command, its arguments and
// what it does, and runs it. The parser checks lines against it, `busgame --help-script` prints
// it, and README.md's table of commands is that output (a test keeps the two equal).

#include "apps/game_boot.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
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

// ---- the table of commands ----

enum class ScriptArgKind {
    Number,    // a decimal number
    Integer,   // a whole number
    Key,       // a key name: "a", "space", "left", "left shift"
    PadAxis,   // a game pad axis: "left-x", "trigger-right"
    PadButton, // a game pad button: "a", "start", "dpad-up"
    Word,      // any word
    Text,      // any text (quoted when it holds spaces): a path, a log line, a label
    Choice,    // one of `choices`
    LocalTime, // a local date and time as the game stores it: 2026-03-01T09:30:00.0000000+01:00
};

struct ScriptArg {
    ScriptArgKind kind = ScriptArgKind::Word;
    std::string_view name;                 // as the usage shows it: N, PATH, "TEXT"; Choice: its words
    bool optional = false;                 // only trailing arguments are optional
    std::vector<std::string_view> choices; // Choice only
};

class ScriptRunner;

struct ScriptCommandSpec {
    std::string_view name; // one to three words: "frames", "until scene", "expect store int"
    std::vector<ScriptArg> args;
    std::string_view note; // shown after the usage in parentheses ("game seconds"); may be empty
    // What it does, for the table; adjacent rows with the same text share one line of it.
    std::string_view help;
    // Runs the checked arguments; false (with the runner's problem set) when it failed.
    bool (*run)(ScriptRunner& runner, const std::vector<std::string>& args) = nullptr;
    // It acts on the world itself rather than through the input (a click by path, a stored value,
    // a trigger): a recorded game keeps its words, and a replay runs it again before the same frame.
    bool replayed = false;

    // "until scene NAME [REAL_SECONDS]", with the note after it.
    std::string Usage() const;
};

// Every command, in the order the table lists them.
const std::vector<ScriptCommandSpec>& ScriptCommands();
// The table of commands in Markdown, as README.md shows it and `busgame --help-script` prints it.
std::string ScriptCommandsMarkdown();

// ---- reading and running ----

// Reads and checks a script. False, with "FILE:LINE: what is wrong" in `error`, at the first bad line.
bool ParseScript(const std::string& file, const std::string& text, Script& out, std::string& error);
bool LoadScript(const std::string& file, Script& out, std::string& error);

// Runs `script` on `game`. Returns true when every expectation held; otherwise false with
// "FILE:LINE: expected ..., found ..." in `error`. Progress lines go to `out`. Each of the script's
// frames is `frame` when given (the window's: input, the world's step, drawing), else a headless
// step of 1/60 s.
bool RunScript(const Script& script, BootedGame& game, std::ostream& out, std::string& error,
               const std::function<void()>& frame = {});

// A command a replay runs again (its row `replayed`), as the recorder kept its words: false with the
// reason when the words are no such command. CheckReplayedCommand only reads them.
bool CheckReplayedCommand(const std::vector<std::string>& words, std::string& problem);
bool RunReplayedCommand(const std::vector<std::string>& words, BootedGame& game, std::string& problem);

// `busgame --headless --script FILE`: 0 when the playtest passed, 1 when an expectation failed or
// the game did not boot, 2 for a bad script.
int RunScriptCommand(const std::string& file, const BootOptions& boot, std::ostream& out, std::ostream& err);

} // namespace busgame
