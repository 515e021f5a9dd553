// The program's log: a console that shows a player what concerns them, a file that keeps it all.

#include "apps/program_log.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/wait.h>

namespace {

using enginetest::ScopedEnv;

// Covers where the log file goes, when it is first written and which lines reach standard error.
// The first two tests call the log's code directly. The last is built only when BUSGAME_PROGRAM is
// defined; it runs the real program through a shell and compares its standard error with the log
// file it leaves.
TEST(ProgramLog, TheFileLivesInTheSaveFolderElseTheStateFolder) {
    struct Row {
        const char* name;
        std::string saveDir;
        // Empty optional means the variable is not set at all, which differs from set to an empty
        // string.
        std::optional<std::string> stateHome;
        std::string expected;
    };
    const Row rows[] = {
        {"--save-dir wins", "/my/saves", "/state", "/my/saves"},
        {"the XDG state folder", "", "/state", "/state/busgame"},
        {"unset: under the home folder", "", std::nullopt, "/home/p/.local/state/busgame"},
        {"a relative XDG_STATE_HOME is ignored", "", "relative/state", "/home/p/.local/state/busgame"},
    };
    ScopedEnv home("HOME", "/home/p");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedEnv state("XDG_STATE_HOME", row.stateHome);
        EXPECT_EQ(busgame::LogFolder(row.saveDir), row.expected);
    }
}

TEST(ProgramLog, WithASaveFolderTheFileWaitsForTheGameToHoldItAndGetsTheLinesBefore) {
    enginetest::TempFolder folder;
    const std::filesystem::path saves = folder / "saves";
    busgame::ProgramLog log(saves.string(), false);
    engine::Log lines;
    // Only the last sink is attached; the checks below rely on it being the one that writes the
    // file.
    lines.AddSink(log.Sinks().back());
    lines.Info("Awake in");
    // The first line is already logged here, so the sink has to hold it until OnSaveFolderTaken
    // and then write it ahead of later lines.
    EXPECT_FALSE(std::filesystem::exists(saves)) << "nothing in the save folder yet";
    log.OnSaveFolderTaken();
    lines.Info("obj");
    EXPECT_EQ(log.File(), saves / busgame::kLogFileName);
    // The log is still alive when the file is read, so both lines must have reached the file
    // without waiting for its destructor.
    std::ifstream in(log.File());
    std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find(" Awake in\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" obj\n"), std::string::npos) << text;
}

#ifdef BUSGAME_PROGRAM
std::pair<int, std::string> StandardError(const std::string& arguments) {
    // The order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output alone is discarded. Reversed, both would go to /dev/null and the result
    // would always be empty.
    std::FILE* pipe =
        popen((std::string(BUSGAME_PROGRAM) + " " + arguments + " 2>&1 >/dev/null").c_str(), "r");
    std::string err;
    char buffer[256];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        err += buffer;
    }
    // A pipe that did not open, or a program ended by a signal, gives -1, which no exit code can
    // equal since those run from 0 to 255.
    const int status = pipe == nullptr ? -1 : pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

TEST(ProgramLog, APlayersConsoleShowsNoDebugLinesAndVerboseShowsThemAll) {
    enginetest::TempFolder folder;
    const std::string saves = (folder / "saves").string();
    const auto [code, quiet] = StandardError("--headless --frames 30 --save-dir " + saves);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(quiet, "") << "the game's own debug lines stay in the log file";
    // Finding the line in the file proves that it was logged during the quiet run, so the empty
    // console means it was held back there, not that nothing was said.
    std::ifstream in(folder / "saves" / busgame::kLogFileName);
    const std::string file(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(file.find(" Awake in\n"), std::string::npos) << file;

    const auto [verboseCode, verbose] = StandardError("--headless --frames 30 -v --save-dir " + saves);
    EXPECT_EQ(verboseCode, 0);
    EXPECT_NE(verbose.find("Awake in\n"), std::string::npos) << verbose;
}
#endif

} // namespace
