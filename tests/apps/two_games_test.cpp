// Two busgame processes on one save folder: the second one says who uses the folder and ends
// without playing or writing, so the first one's coins are never overwritten; a save's import is
// refused beside a running game, and an export reads beside it.

#include "engine/log/log.h"
#include "engine/store/save_folder_lock.h"
#include "engine/store/sqlite_progress_store.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Starts `busgame ARGS...` with its output thrown away; returns its process id.
pid_t Start(const std::vector<std::string>& args) {
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        // execv takes plain char pointers, so the path and the arguments are copied into local
        // strings that live until the call.
        std::string program = BUSGAME_PROGRAM;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& arg : copies) {
            // The copies are complete before any pointer into them is taken, so the vector cannot
            // move the strings afterwards.
            argv.push_back(arg.data());
        }
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output the
        // child inherited from the test process.
        _exit(127);
    }
    return child;
}

// Runs the program to its end: exit code and everything it printed on either stream.
std::pair<int, std::string> RunToEnd(const std::string& arguments) {
    // The shell splits the command at spaces, and 2>&1 joins the error stream to the captured one.
    std::FILE* pipe = popen((std::string(BUSGAME_PROGRAM) + " " + arguments + " 2>&1").c_str(), "r");
    std::string out;
    char buffer[256];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    // pclose waits for the program to end. A pipe that could not be opened gives -1, as does a
    // program killed by a signal, so neither passes for an exit code from 0 to 255.
    const int status = pipe == nullptr ? -1 : pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Returns the first line of the lock file, or an empty string while there is no such file, so
// callers can poll before the game has created it.
std::string LockHolder(const fs::path& folder) {
    std::ifstream in(folder / engine::SaveFolderLock::kFileName);
    std::string pid;
    std::getline(in, pid);
    return pid;
}

TEST(TwoGames, TheSecondOnOneSaveFolderSaysSoAndEndsWithoutWriting) {
    enginetest::TempFolder folder;
    const std::string saves = (folder / "saves").string();
    {
        engine::Log log;
        engine::SqliteProgressStore::Open(saves, log)->SetInt("TotalCoins", 7575);
    }
    // The huge frame count keeps the game running, and the folder in use, until the test kills it.
    const pid_t first = Start({"--headless", "--frames", "100000000", "--save-dir", saves});
    ASSERT_GT(first, 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // exec keeps the process id, so the id fork returned is the one expected in the lock file.
    // Until it appears the second game must not start, or it could take the folder itself.
    while (LockHolder(saves) != std::to_string(first) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(LockHolder(saves), std::to_string(first)) << "the first game never took its save folder";

    const auto [code, said] = RunToEnd("--headless --autopilot --save-dir " + saves);
    EXPECT_EQ(code, 1) << said;
    EXPECT_NE(said.find("error: busgame: another busgame (process " + std::to_string(first) +
                        ") is using the save folder " + saves + "; close it first\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("completed"), std::string::npos) << "it played nothing:\n" << said;

    // SIGKILL cannot be caught, so the first game writes nothing on its way out. waitpid then
    // makes sure it is gone before the save is opened.
    kill(first, SIGKILL);
    int status = 0;
    waitpid(first, &status, 0);
    engine::Log log;
    EXPECT_EQ(engine::SqliteProgressStore::Open(saves, log)->GetInt("TotalCoins"), 7575)
        << "the second game paid nothing into the save";
}

TEST(TwoGames, AnImportBesideARunningGameIsRefusedAndAnExportReadsBesideIt) {
    enginetest::TempFolder folder;
    const std::string saves = (folder / "saves").string();
    {
        engine::Log log;
        engine::SqliteProgressStore::Open(saves, log)->SetInt("TotalCoins", 7575);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // import reads it. Its 5 coins differ from the stored 7575, so an import that got through
    // would show.
    std::ofstream(folder / "other.json")
        << R"({"format": "busgame-save", "version": 1, "progress": {"TotalCoins": 5}})";
    const pid_t game = Start({"--headless", "--frames", "100000000", "--save-dir", saves});
    ASSERT_GT(game, 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (LockHolder(saves) != std::to_string(game) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(LockHolder(saves), std::to_string(game)) << "the game never took its save folder";

    const auto [imported, importSaid] =
        RunToEnd("save import " + (folder / "other.json").string() + " --save-dir " + saves);
    EXPECT_EQ(imported, 1) << importSaid;
    EXPECT_NE(
        importSaid.find("another busgame (process " + std::to_string(game) + ") is using the save folder"),
        std::string::npos)
        << importSaid;
    // The same running game that blocks the import must not block this one, which only reads the
    // save.
    const auto [exported, exportSaid] =
        RunToEnd("save export " + (folder / "mine.json").string() + " --save-dir " + saves);
    EXPECT_EQ(exported, 0) << exportSaid;

    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    engine::Log log;
    EXPECT_EQ(engine::SqliteProgressStore::Open(saves, log)->GetInt("TotalCoins"), 7575)
        << "nothing was imported";
    EXPECT_FALSE(fs::exists(fs::path(saves) / "backups"));
    std::ifstream mine(folder / "mine.json");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(mine)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"TotalCoins\": 7575"), std::string::npos) << text;
}

} // namespace
