// Section index: arguments; parsing.

#include "apps/script_reader.h"

#include "engine/input/keys.h"
#include "engine/input/pad.h"
#include "engine/platform/local_time.h"

#include <spdlog/fmt/fmt.h>

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace busgame {

namespace {

using Args = std::vector<std::string>;

// ---- arguments ----

// Why the number `value` (written `arg`) is not one `spec` takes, or "" when it is.
std::string RangeProblem(const ScriptArg& spec, double value, const std::string& arg,
                         const std::string& usage) {
    if (spec.range.Holds(value)) {
        return "";
    }
    return QuotedForMessage(arg) + " is out of range: " + std::string(spec.name) + " runs " +
           spec.range.Text() + " (" + usage + ")";
}

// Why `arg` is not a value of `spec`, or "" when it is one.
std::string ArgumentProblem(const ScriptArg& spec, const std::string& arg, const std::string& usage) {
    // An empty string means accepted in each branch, and CheckScriptArguments tests for just that,
    // so a new refusal must return some text.
    switch (spec.kind) {
    case ScriptArgKind::Number: {
        if (const std::optional<double> number = ParseNumber<double>(arg)) {
            return RangeProblem(spec, *number, arg, usage);
        }
        // "inf" and "nan" read as numbers, and a wait for them would never end.
        double any = 0.0;
        // Read a second time only to choose the wording, since the argument is refused either way:
        // "inf" is taken to its end without an error, while "3x" leaves `ptr` on the x.
        const auto [ptr, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), any);
        const bool read = ec == std::errc() && ptr == arg.data() + arg.size();
        return QuotedForMessage(arg) + (read ? " is not a finite number (" : " is not a number (") + usage +
               ")";
    }
    case ScriptArgKind::Integer: {
        const std::optional<int> integer = ParseNumber<int>(arg);
        // A 32-bit int widens to double exactly, so sharing the range check with Number loses
        // nothing.
        return integer ? RangeProblem(spec, *integer, arg, usage)
                       : QuotedForMessage(arg) + " is not an integer (" + usage + ")";
    }
    case ScriptArgKind::Key:
        return engine::KeyFromName(arg)
                   ? ""
                   : QuotedForMessage(arg) + " names no key (keys read \"a\", \"space\", \"left\", ...)";
    case ScriptArgKind::PadAxis:
        return engine::PadAxisFromName(arg)
                   ? ""
                   : QuotedForMessage(arg) +
                         " names no pad axis (axes read \"left-x\", \"left-y\", \"trigger-right\", ...)";
    case ScriptArgKind::PadButton:
        return engine::PadButtonFromName(arg)
                   ? ""
                   : QuotedForMessage(arg) +
                         " names no pad button (buttons read \"a\", \"start\", \"dpad-up\", ...)";
    case ScriptArgKind::Choice: {
        for (std::string_view choice : spec.choices) {
            if (arg == choice) {
                return "";
            }
        }
        // With two choices, say on and off, the message names both. With more, it shows the row's
        // name, which for a Choice is the list of its words.
        if (spec.choices.size() == 2) {
            return QuotedForMessage(arg) + " is neither " + std::string(spec.choices[0]) + " nor " +
                   std::string(spec.choices[1]) + " (" + usage + ")";
        }
        return QuotedForMessage(arg) + " is not one of " + std::string(spec.name) + " (" + usage + ")";
    }
    case ScriptArgKind::LocalTime: {
        std::string why;
        return engine::ParseRoundTripAsWritten(arg, &why)
                   ? ""
                   : QuotedForMessage(arg) + " is not a local date and time: " + why;
    }
    case ScriptArgKind::Word:
    case ScriptArgKind::Text:
        return "";
    }
    // The switch has no default, so a kind added to the enum without a case here would land on
    // this line and accept any value.
    return "";
}

} // namespace

// Shared by the parser and the replay check, so a recorded command meets the same rules as a
// written one.
bool CheckScriptArguments(const ScriptCommandSpec& spec, const Args& args, std::string& problem) {
    std::size_t required = 0;
    for (const ScriptArg& arg : spec.args) {
        required += arg.optional ? 0 : 1;
    }
    // A row with one required and one optional argument takes one or two. The upper bound also
    // keeps `spec.args[i]` below within the row.
    if (args.size() < required || args.size() > spec.args.size()) {
        problem = "expected \"" + spec.Usage() + "\"";
        return false;
    }
    // Arguments are matched to the row by position, which works because optional ones come last:
    // one left out is simply never reached.
    for (std::size_t i = 0; i < args.size(); ++i) {
        problem = ArgumentProblem(spec.args[i], args[i], spec.Usage());
        if (!problem.empty()) {
            return false;
        }
    }
    return true;
}

// `nameWords` must not exceed the number of words. For "until scene Menu 5" it is 2, which leaves
// "Menu" and "5".
std::vector<std::string> ScriptArguments(const std::vector<std::string>& words, std::size_t nameWords) {
    return Args(words.begin() + static_cast<std::ptrdiff_t>(nameWords), words.end());
}

// ---- parsing ----

bool ParseScript(const std::string& file, const std::string& text, Script& out, std::string& error) {
    // Filled locally and moved to `out` only at the end, so a refused script leaves the caller's
    // untouched.
    Script script;
    script.file = file;
    std::set<std::string> marked;
    std::istringstream lines(text);
    std::string line;
    // Counts blank and comment lines too, so the number in a message is the one an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Returns false so that each check below can report and leave in one statement.
        const auto refuse = [&](const std::string& problem) {
            error = fmt::format("{}:{}: {}", file, number, problem);
            return false;
        };
        ScriptCommand command;
        command.line = number;
        std::string problem;
        if (!SplitWords(line, kPlaytestWords, command.words, problem)) {
            return refuse(problem);
        }
        // Nothing to run on this line; it is skipped before the lookup, which would otherwise call
        // it an unknown command.
        if (command.words.empty()) {
            continue;
        }
        std::size_t nameWords = 0;
        const ScriptCommandSpec* spec = FindScriptCommand(command.words, nameWords);
        if (!spec) {
            // A line that gave words has a character other than a blank, so the search finds a
            // valid start for substr. The rest of the line is quoted, not just its first word.
            return refuse("unknown command " + QuotedForMessage(line.substr(line.find_first_not_of(" \t"))));
        }
        const Args args = ScriptArguments(command.words, nameWords);
        if (!CheckScriptArguments(*spec, args, problem)) {
            return refuse(problem);
        }
        // The build is chosen before the game boots: nothing may come before it.
        if (spec->name == "build" && !script.commands.empty()) {
            // Only accepted commands count, so comments and blank lines may precede "build". A
            // second "build" is refused by the same test.
            return refuse("\"build\" must be the first command (the game boots on it)");
        }
        // A distance needs a place to count from, known before the game runs a frame.
        if (spec->name == "mark") {
            // Taking `args[0]` without a size test relies on the check above and on the rows of
            // both commands requiring their first argument.
            marked.insert(args[0]);
        } else if (spec->name == "expect moved" && !marked.count(args[0])) {
            // Names are gathered in file order, so a "mark" further down does not help.
            return refuse("\"expect moved " + args[0] + "\" needs an earlier \"mark " + args[0] + "\"");
        }
        // `args` holds copies, so moving the words away here leaves nothing in use behind.
        script.commands.push_back(std::move(command));
    }
    out = std::move(script);
    return true;
}

// A file that cannot be opened has no line to blame, so its message carries only the file name;
// later problems come from ParseScript with a line.
bool LoadScript(const std::string& file, Script& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "busgame: [" + file + "] the playtest cannot be read";
        return false;
    }
    std::ostringstream text;
    // An empty file inserts nothing, and `text.str()` is then empty, which parses as a script
    // without commands and succeeds.
    text << in.rdbuf();
    return ParseScript(file, text.str(), out, error);
}

// RunReplayedCommand looks the row up again without testing for null, relying on this having
// returned true for the same words.
bool CheckReplayedCommand(const std::vector<std::string>& words, std::string& problem) {
    std::size_t nameWords = 0;
    const ScriptCommandSpec* spec = FindScriptCommand(words, nameWords);
    if (!spec || !spec->replayed) {
        // Words may be empty here, unlike in ParseScript, so the first one is read only when it
        // exists.
        problem = "\"" + (words.empty() ? std::string() : words[0]) + "\" is no action a replay takes";
        return false;
    }
    return CheckScriptArguments(*spec, ScriptArguments(words, nameWords), problem);
}

} // namespace busgame
