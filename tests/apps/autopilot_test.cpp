// The autopilot plays the shipped game: three levels in a row pay 505, 1,515 and 3,030 coins,
// every level can be completed in order from a fresh save and within a fair share of its limit, two runs from
// the same fresh save and seed replay exactly, and a seeded run ends in the committed golden state.

#include "apps/autopilot_driver.h"
#include "apps/level_facts.h"
#include "apps/replay_player.h"
#include "apps/replay_recorder.h"
#include "engine/log/log.h"
#include "engine/store/sqlite_progress_store.h"
#include "tests/apps/apps_content.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

busgame::BootOptions Boot(const enginetest::TempFolder& save) {
    busgame::BootOptions boot;
    boot.saveDir = save.Path().string();
    boot.seed = 7;
    boot.deterministic = true;
    return boot;
}

std::string Timeline(const busgame::AutopilotRunResult& result) {
    std::string text;
    for (const std::string& line : result.timeline) {
        text += "  " + line + "\n";
    }
    return text + "stuck: " + result.stuck;
}

TEST(Autopilot, ThreeLevelsInARowPay505Then1515Then3030) {
    ASSERT_LEVEL_CONTENT();
    enginetest::TempFolder save;
    const int expectedCoins[3] = {505, 1515, 3030};
    for (int run = 0; run < 3; ++run) {
        const busgame::AutopilotRunResult result = busgame::BootAndPlay(Boot(save));
        ASSERT_TRUE(result.completed) << "run " << run + 1 << ":\n" << Timeline(result);
        EXPECT_EQ(result.level, run) << "the newest unlocked level is played";
        EXPECT_EQ(result.totalCoins, expectedCoins[run]);
        EXPECT_EQ(result.levelUnlocked, run + 1);
        EXPECT_GT(result.timeLeftSeconds, 0.0f);
    }
    // What the save file holds after the program has gone.
    engine::Log log;
    auto store = engine::SqliteProgressStore::Open(save.Path(), log);
    EXPECT_EQ(store->GetInt("TotalCoins"), 3030);
    EXPECT_EQ(store->GetInt("LevelUnlocked"), 3);
}

TEST(Autopilot, AllLevelsCompleteInOrderFromAFreshSave) {
    ASSERT_LEVEL_CONTENT();
    enginetest::TempFolder save;
    busgame::AutopilotCommand command;
    command.boot = Boot(save);
    command.allLevels = true;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(busgame::RunAutopilotCommand(command, out, err), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("level 1: completed with "), std::string::npos) << out.str();
    engine::Log log;
    auto store = engine::SqliteProgressStore::Open(save.Path(), log);
    const int levels = store->GetInt("LevelUnlocked");
    EXPECT_GE(levels, 3);
    EXPECT_NE(out.str().find("autopilot: " + std::to_string(levels) + " levels completed"), std::string::npos)
        << out.str();

    // A level whose bay is backed into: its replay gives the autopilot the point it reverses from,
    // and plays back to the state it was recorded in.
    std::optional<std::filesystem::path> reversing;
    for (const auto& entry :
         std::filesystem::directory_iterator(save.Path() / busgame::ReplayRecorder::kFolderName)) {
        std::ifstream in(entry.path());
        for (std::string line; !reversing && std::getline(in, line);) {
            std::istringstream words(line);
            std::string item, action, car;
            int reverseFrom = -1;
            if (words >> item >> action >> car >> reverseFrom && action == "autopilot-route" &&
                reverseFrom >= 0) {
                reversing = entry.path();
            }
        }
    }
    ASSERT_TRUE(reversing) << "no level of the set backs into its bay";
    std::ostringstream played;
    std::ostringstream playedErr;
    EXPECT_EQ(busgame::RunReplayHeadless(reversing->string(), busgame::BootOptions{}, played, playedErr), 0)
        << played.str() << playedErr.str();
    EXPECT_NE(played.str().find(", as recorded"), std::string::npos) << played.str();
}

// Each level's time limit leaves a player room and still asks for driving: between 1.5 and 3 times
// what the autopilot needs. The table is `busgame levels`' own.
TEST(Autopilot, EveryTimeLimitIsBetweenOneAndAHalfAndThreeTimesTheAutopilotsTime) {
    ASSERT_LEVEL_CONTENT();
    enginetest::TempFolder scratch;
    busgame::BootOptions boot = Boot(scratch);
    const std::vector<busgame::LevelFacts> levels = busgame::MeasureLevels(boot, scratch.Path().string());
    const std::string table = busgame::LevelsTable(levels);
    ASSERT_GE(levels.size(), 8u) << table;
    for (const busgame::LevelFacts& level : levels) {
        SCOPED_TRACE("level " + std::to_string(level.level));
        ASSERT_TRUE(level.completed) << level.stuck << "\n" << table;
        EXPECT_GE(level.limitSeconds, 1.5f * level.autopilotSeconds) << table;
        EXPECT_LE(level.limitSeconds, 3.0f * level.autopilotSeconds) << table;
        EXPECT_GT(level.routeMetres, 100.0f) << table;
    }
    // The ramp: the first level is short with one turn; later ones turn more, and one is backed into.
    EXPECT_EQ(levels.front().turns, 1) << table;
    EXPECT_LT(levels.front().routeMetres, 250.0f) << table;
    EXPECT_GE(levels.back().turns, 4) << table;
    EXPECT_TRUE(std::any_of(levels.begin(), levels.end(), [](const auto& l) { return l.backsIntoBay; }))
        << table;
    std::cout << table;
}

TEST(Autopilot, AllLevelsRefusesASaveThatIsNotFresh) {
    enginetest::TempFolder save;
    std::ofstream(save.Path() / "progress.db") << "a player's progress";
    busgame::AutopilotCommand command;
    command.boot = Boot(save);
    command.allLevels = true;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(busgame::RunAutopilotCommand(command, out, err), 2);
    EXPECT_NE(err.str().find("is not empty"), std::string::npos) << err.str();
    std::ifstream kept(save.Path() / "progress.db");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "a player's progress"); // nothing of a save is ever deleted
}

TEST(Autopilot, SameFreshSaveAndSeedReplayExactly) {
    ASSERT_LEVEL_CONTENT();
    enginetest::TempFolder first;
    enginetest::TempFolder second;
    const busgame::AutopilotRunResult a = busgame::BootAndPlay(Boot(first));
    const busgame::AutopilotRunResult b = busgame::BootAndPlay(Boot(second));
    ASSERT_TRUE(a.completed) << Timeline(a);
    EXPECT_EQ(a.timeline, b.timeline);
    EXPECT_EQ(a.frames, b.frames);
    // Bit for bit, not within a tolerance.
    EXPECT_EQ(std::memcmp(&a.busPosition, &b.busPosition, sizeof a.busPosition), 0)
        << a.busPosition.x << " " << a.busPosition.y << " " << a.busPosition.z << " vs " << b.busPosition.x
        << " " << b.busPosition.y << " " << b.busPosition.z;
    EXPECT_EQ(std::memcmp(&a.busRotation, &b.busRotation, sizeof a.busRotation), 0);
}

TEST(Autopilot, SaysWhereItStuckWhenTheGameDoesNotBoot) {
    enginetest::TempFolder save;
    busgame::BootOptions boot = Boot(save);
    boot.build = "no-such-build";
    const busgame::AutopilotRunResult result = busgame::BootAndPlay(boot);
    EXPECT_FALSE(result.completed);
    EXPECT_TRUE(result.stuck.starts_with("at start-up: ")) << result.stuck;
    EXPECT_NE(result.stuck.find("no-such-build.json"), std::string::npos) << result.stuck;
}

// ---- the golden run ----

// What a run ends in, written so that equal runs write equal text: the bus's pose as the bits of
// its floats, the coins, and the timeline.
std::string FinalState(const busgame::AutopilotRunResult& result) {
    const auto bits = [](float f) { return fmt::format("{:08x}", std::bit_cast<std::uint32_t>(f)); };
    const engine::Vec3& p = result.busPosition;
    const engine::Quat& q = result.busRotation;
    std::string state = fmt::format("completed {}, level {}, frames {}\n", result.completed ? "yes" : "no",
                                    result.level + 1, result.frames);
    state += fmt::format("coins {}, level unlocked {}\n", result.totalCoins, result.levelUnlocked);
    state += "bus position " + bits(p.x) + " " + bits(p.y) + " " + bits(p.z) + "\n";
    state += "bus rotation " + bits(q.w) + " " + bits(q.x) + " " + bits(q.y) + " " + bits(q.z) + "\n";
    for (const std::string& line : result.timeline) {
        state += line + "\n";
    }
    return state;
}

// 64-bit FNV-1a: small, and the same on every machine.
std::uint64_t Hash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// Level 1 from a fresh save with seed 7, played by the autopilot headless, must end in the state
// committed in data/golden: any change to the frame, the physics, the level flow or the content
// that moves the bus by one bit shows here. After an intended change, rewrite the file with
//     UPDATE_GOLDEN=1 ctest --preset release -R Golden
// and commit it with the change that explains it.
TEST(AutopilotGolden, LevelOneFromAFreshSaveWithSeedSevenEndsInTheCommittedState) {
    ASSERT_LEVEL_CONTENT();
    enginetest::TempFolder save;
    const busgame::AutopilotRunResult result = busgame::BootAndPlay(Boot(save));
    ASSERT_TRUE(result.completed) << Timeline(result);
    const std::string state = FinalState(result);
    const std::string hash = fmt::format("{:016x}", Hash(state));
    const std::string file = std::string(BUSGAME_GOLDEN_DIR) + "/autopilot_level1_seed7.txt";

    if (const char* update = std::getenv("UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "# The final state of the autopilot's level 1 from a fresh save, seed 7 (AutopilotGolden).\n"
            << "# Rewritten by: UPDATE_GOLDEN=1 ctest --preset release -R Golden\n"
            << "hash " << hash << "\n"
            << state;
        ASSERT_TRUE(out.good()) << "cannot write " << file;
        GTEST_SKIP() << "rewrote " << file << " (hash " << hash << ")";
    }

    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file << " is missing: write it with UPDATE_GOLDEN=1 ctest --preset release -R Golden";
    std::string committedHash;
    std::string committedState;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("#")) {
            continue;
        }
        if (committedHash.empty() && line.starts_with("hash ")) {
            committedHash = line.substr(5);
        } else {
            committedState += line + "\n";
        }
    }
    EXPECT_EQ(hash, committedHash)
        << "the run ended elsewhere than the committed golden state.\n"
        << "committed:\n"
        << committedState << "now:\n"
        << state << "If the change is intended: UPDATE_GOLDEN=1 ctest --preset release -R Golden";
}

// The golden run's own replay, played back twice headless, ends both times in the state the run
// ended in: what was recorded is all the run was given.
TEST(AutopilotGolden, ItsReplayPlayedBackTwiceEndsInTheRunsState) {
    ASSERT_LEVEL_CONTENT();
    enginetest::TempFolder save;
    std::string error;
    std::optional<busgame::BootedGame> game = busgame::BootGame(Boot(save), error);
    ASSERT_TRUE(game) << error;
    const busgame::AutopilotRunResult result = busgame::PlayOneLevel(*game->world, true);
    ASSERT_TRUE(result.completed) << Timeline(result);
    const std::string runHash = busgame::ReplayStateHash(*game->world);
    game.reset(); // the level run ends with the game: its replay is written

    const std::filesystem::path replays = save.Path() / busgame::ReplayRecorder::kFolderName;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(replays)) {
        files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1u);
    for (int time = 1; time <= 2; ++time) {
        busgame::BootOptions boot;
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(busgame::RunReplayHeadless(files[0].string(), boot, out, err), 0)
            << "playback " << time << ": " << out.str() << err.str();
        EXPECT_NE(out.str().find("state hash " + runHash + ", as recorded"), std::string::npos) << out.str();
    }
}

} // namespace
