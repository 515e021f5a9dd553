// `busgame notifications` reads the schedule where the game keeps it.

#include "apps/notifications_command.h"
#include "engine/platform/notifications.h"
#include "engine/store/save_folder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

namespace {

using enginetest::ScopedEnv;

// Runs the notifications command inside the test process: List parses the arguments with a CLI11
// app, runs the command on string streams and returns its exit code and both outputs. One test
// compares the path it prints with the engine's own answer under several environments; the other
// gives it a save folder whose schedule is a link.
struct Listed {
    int code = -1;
    std::string out;
    std::string err;
};

Listed List(std::vector<std::string> args) {
    CLI::App app{"busgame"};
    busgame::NotificationsCommand command(app);
    std::reverse(args.begin(), args.end()); // CLI11 takes them last first
    // CLI11 throws when it cannot parse, so wrong arguments end the test with an exception and
    // never give a Listed.
    app.parse(args);
    std::ostringstream out;
    std::ostringstream err;
    Listed listed;
    listed.code = command.Run(out, err);
    listed.out = out.str();
    listed.err = err.str();
    return listed;
}

TEST(NotificationsCommand, ReadsTheFolderTheGameSavesInWhateverXdgDataHomeHolds) {
    enginetest::TempFolder home;
    // Paths built from the home folder land in the temporary folder, not in the home of whoever
    // runs the tests.
    ScopedEnv homeVariable("HOME", home.Str());
    for (const std::string& dataHome :
         {std::string("relative/dir"), std::string(), (home / "data").string()}) {
        SCOPED_TRACE("XDG_DATA_HOME=" + dataHome);
        ScopedEnv variable("XDG_DATA_HOME", dataHome);
        const Listed listed = List({"notifications"});
        EXPECT_EQ(listed.code, 0) << listed.err;
        // Worked out while this round's XDG_DATA_HOME is still set, so the command and the engine
        // answer for the same environment.
        const std::string expected = engine::ScheduleFilePath(engine::DefaultSaveFolder().string());
        EXPECT_EQ(listed.out.substr(0, listed.out.find('\n')), "schedule: " + expected);
    }
}

TEST(NotificationsCommand, ASymbolicLinkInPlaceOfTheScheduleIsRefused) {
    enginetest::TempFolder saves;
    enginetest::TempFolder elsewhere;
    // The link's target is parseable JSON with empty lists, so the refusal comes from the link and
    // not from bad content.
    enginetest::TempFolder::Write(elsewhere / "schedule.json",
                                  R"({"version": 1, "nextId": 1, "channels": [], "notifications": []})");
    std::filesystem::create_symlink(elsewhere / "schedule.json", saves / "notifications.json");
    const Listed listed = List({"notifications", "--save-dir", saves.Str()});
    EXPECT_EQ(listed.code, 1);
    EXPECT_NE(listed.err.find("symbolic link"), std::string::npos) << listed.err;
}

} // namespace
