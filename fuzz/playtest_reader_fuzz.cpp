// The playtest reader: any text, from a typo to a file that is not a playtest at all, must be
// refused with "FILE:LINE: what is wrong" or read into commands, never crash. A script it reads,
// written back word by word (quoted where a word needs it), must read as the same commands.

#include "apps/script_runner.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A word as a playtest writes it: quoted, with \" and \\ inside, when it holds what would end or
// start something (a space, a quote, `#`), or is empty.
std::string Written(const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\r\"#\\") == std::string::npos) {
        return word;
    }
    std::string quoted = "\"";
    for (const char c : word) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    busgame::Script script;
    std::string error;
    if (!busgame::ParseScript("fuzz.playtest", text, script, error)) {
        if (error.rfind("fuzz.playtest:", 0) != 0) {
            __builtin_trap(); // every refusal names the file and the line
        }
        return 0;
    }
    std::string again;
    for (const busgame::ScriptCommand& command : script.commands) {
        for (std::size_t i = 0; i < command.words.size(); ++i) {
            again += (i > 0 ? " " : "") + Written(command.words[i]);
        }
        again += "\n";
    }
    busgame::Script reread;
    if (!busgame::ParseScript("again.playtest", again, reread, error) ||
        reread.commands.size() != script.commands.size()) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < script.commands.size(); ++i) {
        if (reread.commands[i].words != script.commands[i].words) {
            __builtin_trap();
        }
    }
    return 0;
}
