/*
 * Runs the store command's set, get and list against temporary save folders and checks exit codes,
 * printed text and error messages. The fixture parses each command line in this process with a new
 * parser, so one step reaches the next only through what is on disk, and a set has to come before
 * the get or list that reads it. The expected codes are 0 for success, 1 for a missing key or a
 * save that cannot be used, and 2 for a refused key or value. One test forks a second process to
 * hold the folder's lock, and the last starts the built program when BUSGAME_PROGRAM is defined.
 */
#include "apps/store_command.h"
#include "engine/log/log.h"
#include "engine/store/save_folder_lock.h"
#include "engine/store/sqlite_progress_store.h"
#include "tests/support/temp_folder.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The code stays -1, which no test expects, until a run has really ended with an exit code.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

class StoreCommandTest : public ::testing::Test {
protected:
    // Parses `args` (after the program name) as the program does and runs the store command.
    Outcome Run(std::vector<std::string> args, const std::string& programSaveDir = "") {
        CLI::App app{"busgame"};
        std::string saveDir;
        app.add_option("--save-dir", saveDir);
        auto command = AddStoreCommand(app);
        std::reverse(args.begin(), args.end()); // CLI11 takes them last first
        // A command line the parser rejects throws here and fails the test, so a code of 2 from
        // this helper comes from the command itself, not from CLI11.
        app.parse(args);
        EXPECT_TRUE(command->IsChosen());
        std::ostringstream out, err;
        Outcome outcome;
        // A --save-dir placed before "store" lands in saveDir and wins; programSaveDir stands in
        // for the folder the program falls back on when that option is absent.
        outcome.code = command->Run(saveDir.empty() ? programSaveDir : saveDir, out, err);
        outcome.out = out.str();
        outcome.err = err.str();
        return outcome;
    }
    std::string Dir() const { return folder.Path().string(); }

    // Google Test builds a new fixture for each test, so no test sees keys another one stored.
    enginetest::TempFolder folder;
};

TEST_F(StoreCommandTest, SetThenListSortedByKeyAndGet) {
    EXPECT_EQ(Run({"store", "set", "int", "TotalCoins", "-5", "--save-dir", Dir()}).code, 0);
    EXPECT_EQ(Run({"store", "set", "float", "Volume", "0.1", "--save-dir", Dir()}).code, 0);
    // The value holds a real tab, a real newline and one backslash, the characters that would
    // break up a listing of one tab-separated line per key.
    EXPECT_EQ(Run({"store", "set", "string", "NotificationTime", "a\tb\nc\\d", "--save-dir", Dir()}).code, 0);
    EXPECT_EQ(Run({"store", "set", "string", "Empty", "", "--save-dir", Dir()}).code, 0);
    EXPECT_EQ(Run({"store", "set", "int", "Buy10", "1", "--save-dir", Dir()}).code, 0);
    EXPECT_EQ(Run({"store", "set", "int", "Buy10", "2", "--save-dir", Dir()}).code, 0) << "set replaces";

    const Outcome list = Run({"store", "list", "--save-dir", Dir()});
    EXPECT_EQ(list.code, 0);
    // The order is by key, not by time of writing: Buy10 was set last and comes first. List
    // escapes the tab, newline and backslash, while get below prints them raw. An empty string
    // still gets its line, ending after the second tab.
    EXPECT_EQ(list.out, "Buy10\tint\t2\n"
                        "Empty\tstring\t\n"
                        "NotificationTime\tstring\ta\\tb\\nc\\\\d\n"
                        "TotalCoins\tint\t-5\n"
                        "Volume\tfloat\t0.1\n");
    EXPECT_EQ(list.err, "");

    EXPECT_EQ(Run({"store", "get", "Volume", "--save-dir", Dir()}).out, "0.1\n");
    EXPECT_EQ(Run({"store", "get", "NotificationTime", "--save-dir", Dir()}).out, "a\tb\nc\\d\n")
        << "as stored";

    // The game reads what the tool wrote, with the types it wrote.
    engine::Log log;
    auto store = engine::SqliteProgressStore::Open(folder.Path(), log);
    EXPECT_EQ(store->GetInt("TotalCoins"), -5);
    // Exact comparison is right here: the text 0.1 and the literal 0.1f both round to the same
    // nearest float.
    EXPECT_EQ(store->GetFloat("Volume"), 0.1f);
}

TEST_F(StoreCommandTest, AKeyThatIsNotStoredExitsOne) {
    // The stored value is 0, so a lookup that took a zero for a missing key would be caught. The
    // lower-case get shows that keys are case-sensitive.
    Run({"store", "set", "int", "TotalCoins", "0", "--save-dir", Dir()});
    const Outcome get = Run({"store", "get", "totalcoins", "--save-dir", Dir()});
    EXPECT_EQ(get.code, 1);
    EXPECT_EQ(get.out, "");
    EXPECT_EQ(get.err, "no key totalcoins\n");
    EXPECT_EQ(Run({"store", "get", "TotalCoins", "--save-dir", Dir()}).out, "0\n") << "a stored 0 is a key";
}

TEST_F(StoreCommandTest, AValueThatDoesNotParseExitsTwoAndWritesNothing) {
    // Each row is a type and a value. The signs, spaces and trailing letters matter because strtol
    // and strtof would accept "+3", " 3" and the front of "0.5x". The last row has a good value
    // but a type that is refused.
    const std::vector<std::vector<std::string>> rows = {
        {"int", "1.5"},    {"int", "abc"},    {"int", "2147483648"}, // one past the largest 32-bit value
        {"int", ""},       {"int", "+3"},     {"int", " 3"},
        {"float", "loud"}, {"float", "1e50"}, // beyond a float
        {"float", "0.5x"}, {"bool", "1"},
    };
    // The folder does not exist yet, so its absence after the loop proves that no refused set got
    // as far as creating it.
    const std::filesystem::path saves = folder / "saves";
    for (const auto& row : rows) {
        const Outcome outcome = Run({"store", "set", row[0], "Key", row[1], "--save-dir", saves.string()});
        EXPECT_EQ(outcome.code, 2) << row[0] << " " << row[1];
        EXPECT_NE(outcome.err.find("error: "), std::string::npos) << outcome.err;
    }
    EXPECT_FALSE(std::filesystem::exists(saves)) << "nothing was opened, so nothing was written";
    // The lowest 32-bit value is accepted, and this set creates the missing folder, so the
    // refusals above were due to the values and not to the path.
    EXPECT_EQ(Run({"store", "set", "int", "Key", "-2147483648", "--save-dir", saves.string()}).code, 0);
}

// What the store would not load again is not written: it would read as missing ever after.
TEST_F(StoreCommandTest, AKeyOrATextLongerThanAStoreKeepsExitsTwoAndWritesNothing) {
    const std::filesystem::path saves = folder / "saves";
    const std::string longKey(engine::kMaxProgressKeyBytes + 1, 'k');
    const std::string longText(engine::kMaxProgressStringBytes + 1, 't');
    // Each pair breaks one limit by a single byte and keeps the other, so both checks are
    // exercised separately.
    for (const auto& [key, value] :
         {std::pair{longKey, std::string("1")}, std::pair{std::string("Note"), longText}}) {
        const Outcome outcome = Run({"store", "set", "string", key, value, "--save-dir", saves.string()});
        EXPECT_EQ(outcome.code, 2);
        EXPECT_NE(outcome.err.find("longer than a store keeps"), std::string::npos) << outcome.err;
    }
    EXPECT_FALSE(std::filesystem::exists(saves));
}

TEST_F(StoreCommandTest, ARefusedValueIsEchoedCutShort) {
    // Of the 10000 digits the message repeats 40, then gives the full length.
    const std::string digits(10000, '7');
    const Outcome outcome = Run({"store", "set", "int", "TotalCoins", digits, "--save-dir", Dir()});
    EXPECT_EQ(outcome.code, 2);
    EXPECT_EQ(outcome.err, "error: \"" + std::string(40, '7') +
                               "...\" (10000 characters) is not a 32-bit integer; nothing written\n");
    EXPECT_EQ(Run({"store", "set", "int", "TotalCoins", "12x", "--save-dir", Dir()}).err,
              "error: \"12x\" is not a 32-bit integer; nothing written\n")
        << "a short value in full";
}

TEST_F(StoreCommandTest, WhileAGameUsesTheFolderReadsGoOnAndWritesAreRefused) {
    EXPECT_EQ(Run({"store", "set", "int", "TotalCoins", "7575", "--save-dir", Dir()}).code, 0);
    // Another process holds the folder as a running game does, until the test lets it go.
    int ready[2];
    // The child reports through ready with one byte. Nothing is written to release: closing its
    // last write end gives the child end of file, which ends its wait.
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        close(ready[0]);
        // Without this close the child would itself keep a write end of release open, and its read
        // would never see end of file.
        close(release[1]);
        const auto held = engine::SaveFolderLock::Acquire(folder.Path());
        const char status = held.status == engine::SaveFolderLock::Status::Held ? 'y' : 'n';
        [[maybe_unused]] const ssize_t told = write(ready[1], &status, 1);
        char wait = 0;
        [[maybe_unused]] const ssize_t released = read(release[0], &wait, 1);
        // Leaves without running destructors or exit handlers, so the child neither cleans up its
        // copy of the parent's temporary folder nor flushes inherited output twice. The lock ends
        // with the process.
        _exit(0);
    }
    // With the parent's copy closed, a child that dies early makes the read below return 0 instead
    // of blocking.
    close(ready[1]);
    close(release[0]);
    char status = 0;
    // Blocks until the child has tried for the lock, so the commands below cannot run ahead of it.
    ASSERT_EQ(read(ready[0], &status, 1), 1);
    ASSERT_EQ(status, 'y');

    const Outcome list = Run({"store", "list", "--save-dir", Dir()});
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_EQ(list.out, "TotalCoins\tint\t7575\n");
    EXPECT_EQ(Run({"store", "get", "TotalCoins", "--save-dir", Dir()}).out, "7575\n");
    const Outcome set = Run({"store", "set", "int", "TotalCoins", "15150", "--save-dir", Dir()});
    EXPECT_EQ(set.code, 1);
    EXPECT_EQ(set.err, "error: another busgame (process " + std::to_string(game) +
                           ") is using the save folder " + Dir() + "; close it first; nothing written\n");

    close(release[1]);
    int exit = 0;
    // The child must be gone before the last set, which needs the lock to be free.
    waitpid(game, &exit, 0);
    close(ready[0]);
    EXPECT_EQ(Run({"store", "get", "TotalCoins", "--save-dir", Dir()}).out, "7575\n")
        << "nothing was written";
    EXPECT_EQ(Run({"store", "set", "int", "TotalCoins", "1", "--save-dir", Dir()}).code, 0) << "free again";
}

TEST_F(StoreCommandTest, TheProgramsSaveDirServesWhenTheCommandHasNone) {
    EXPECT_EQ(Run({"--save-dir", Dir(), "store", "set", "int", "Level", "3"}).code, 0);
    EXPECT_EQ(Run({"store", "get", "Level"}, Dir()).out, "3\n");
}

TEST_F(StoreCommandTest, ASaveThatCannotBeUsedExitsOneAndSaysWhy) {
    // A plain file where a parent folder is needed makes the path impossible to create, even for
    // root, whom permissions would not stop.
    std::FILE* file = std::fopen((folder / "file").c_str(), "w");
    std::fclose(file);
    const std::string bad = (folder / "file" / "busgame").string();
    const Outcome set = Run({"store", "set", "int", "TotalCoins", "5", "--save-dir", bad});
    EXPECT_EQ(set.code, 1);
    EXPECT_NE(set.err.find("error: progress store: [" + bad + "/progress.db] cannot be written"),
              std::string::npos)
        << set.err;
    EXPECT_NE(set.err.find("the value was not saved"), std::string::npos) << set.err;
    EXPECT_EQ(Run({"store", "list", "--save-dir", bad}).code, 1);
}

#ifdef BUSGAME_PROGRAM
// Through the program itself: its command line reaches the command and its exit code comes back.
Outcome RunProgram(const std::string& arguments) {
    Outcome outcome;
    // The shell splits the arguments at spaces, so they must need no quoting. Error output is
    // discarded and err stays empty.
    std::FILE* pipe = popen((std::string(BUSGAME_PROGRAM) + " " + arguments + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << BUSGAME_PROGRAM;
        return outcome;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        outcome.out += buffer;
    }
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256. A
    // program killed by a signal gives -1.
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST_F(StoreCommandTest, TheProgramRunsTheStoreCommand) {
    // The option is tried both after the command and before it, as the in-process tests do.
    EXPECT_EQ(RunProgram("store set int TotalCoins 5000 --save-dir " + Dir()).code, 0);
    EXPECT_EQ(RunProgram("--save-dir " + Dir() + " store list").out, "TotalCoins\tint\t5000\n");
    EXPECT_EQ(RunProgram("store get Missing --save-dir " + Dir()).code, 1);
    EXPECT_EQ(RunProgram("store set int TotalCoins lots --save-dir " + Dir()).code, 2);
}
#endif

} // namespace
