#pragma once
// The playtest commands as one table (ScriptCommands): each row names the command, its arguments
// and what it does, and runs it. The reader checks lines against it (script_reader.h), the runner
// runs its rows (script_runner.h), `busgame --help-script` prints it, and README.md's table of
// commands is that output (a test keeps the two equal).

#include "apps/text_tokens.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace busgame {

enum class ScriptArgKind {
    Number,    // a decimal number, finite and within the argument's range
    Integer,   // a whole number within the argument's range
    Key,       // a key name: "a", "space", "left", "left shift"
    PadAxis,   // a game pad axis: "left-x", "trigger-right"
    PadButton, // a game pad button: "a", "start", "dpad-up"
    Word,      // any word
    Text,      // any text (quoted when it holds spaces): a path, a log line, a label
    Choice,    // one of `choices`
    LocalTime, // a local date and time as the game stores it: 2026-03-01T09:30:00.0000000+01:00
};

// What a Number argument may be unless its row says otherwise: what a float holds, since most of
// them become one (a value past it would read as infinite).
inline constexpr NumberRange kAnyFloat{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
inline constexpr NumberRange kAnyInt{static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())};

struct ScriptArg {
    ScriptArgKind kind = ScriptArgKind::Word;
    std::string_view name;                 // as the usage shows it: N, PATH, "TEXT"; Choice: its words
    bool optional = false;                 // only trailing arguments are optional
    std::vector<std::string_view> choices; // Choice only
    // Number and Integer: the values it may take. The reader refuses any other, so that a wait is
    // never endless and the input never sees a value no device gives.
    NumberRange range = kAnyFloat;
};

class ScriptContext;

struct ScriptCommandSpec {
    std::string_view name; // one to three words: "frames", "until scene", "expect store int"
    std::vector<ScriptArg> args;
    std::string_view note; // shown after the usage in parentheses ("game seconds"); may be empty
    // What it does, for the table; adjacent rows with the same text share one line of it.
    std::string_view help;
    // Runs the checked arguments; false (with the context's problem set) when it failed.
    bool (*run)(ScriptContext& context, const std::vector<std::string>& args) = nullptr;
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

// The row that `words` (a command and its arguments) names: the longest run of its leading words
// that names one, with their count in `nameWords`; nullptr when none does.
const ScriptCommandSpec* FindScriptCommand(const std::vector<std::string>& words, std::size_t& nameWords);

} // namespace busgame
