// The guide driver plays the shipped game from a fresh save as a player with a pad who sees only the
// screen (the guidance's chevrons, the HUD's words, arrow, speed and alignment readout; nothing of
// a level's route): it completes every level in order within its limit, and its runs replay as
// recorded, since all it did went through the pad and the screen's buttons.

#include "apps/autopilot_driver.h"
#include "apps/replay_player.h"
#include "apps/replay_recorder.h"
#include "engine/log/log.h"
#include "engine/store/sqlite_progress_store.h"
#include "tests/apps/apps_content.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

namespace {

TEST(GuideDriver, CompletesEveryLevelInOrderWithinItsLimitSeeingOnlyTheScreen) {
    ASSERT_LEVEL_CONTENT();
    enginetest::TempFolder save;
    busgame::AutopilotCommand command;
    command.boot.saveDir = save.Path().string();
    command.boot.seed = 7;
    command.allLevels = true;
    command.driver = busgame::DriverKind::Guide;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(busgame::RunAutopilotCommand(command, out, err), 0) << out.str() << err.str();

    // Every level of the set, each with time to spare.
    const std::string text = out.str();
    const std::regex count(R"(level \d+ of (\d+) starts)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, count)) << text;
    const std::string levels = match[1];
    EXPECT_NE(text.find("guide driver: " + levels + " levels completed"), std::string::npos) << text;
    const std::regex completed(R"(level (\d+): completed with (-?[0-9.]+) s of ([0-9.]+) s left)");
    int seen = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), completed), end; it != end; ++it, ++seen) {
        EXPECT_GT(std::stof((*it)[2]), 0.0f) << (*it)[0];
    }
    EXPECT_EQ(std::to_string(seen), levels);
    engine::Log log;
    EXPECT_EQ(std::to_string(engine::SqliteProgressStore::Open(save.Path(), log)->GetInt("LevelUnlocked")),
              levels);

    // The last level's run, driven by the pad, plays back to the state it ended in.
    std::filesystem::path last;
    for (const auto& entry :
         std::filesystem::directory_iterator(save.Path() / busgame::ReplayRecorder::kFolderName)) {
        if (entry.path().filename().string().find("-level" + levels + "-") != std::string::npos) {
            last = entry.path();
        }
    }
    ASSERT_FALSE(last.empty());
    std::ostringstream played;
    std::ostringstream playedErr;
    EXPECT_EQ(busgame::RunReplayHeadless(last.string(), busgame::BootOptions{}, played, playedErr), 0)
        << played.str() << playedErr.str();
    EXPECT_NE(played.str().find(", as recorded"), std::string::npos) << played.str();
}

} // namespace
