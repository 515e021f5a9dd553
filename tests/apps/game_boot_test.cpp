// Booting the game checks its sounds as it checks its scenes: a sound table that names a file that
// is not there stops the start with the file's name, and the shipped data boots with its sounds.

#include "apps/game_boot.h"
#include "engine/media/sound_bank.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(GameBoot, ASoundFileThatIsMissingStopsTheStartNamingIt) {
    enginetest::TempFolder folder;
    const fs::path data = folder.Path() / "data";
    fs::create_directories(data / "sounds");
    // The shipped game, but for its sounds.
    for (const char* part : {"builds", "scenes", "content", "models", "settings.json"}) {
        fs::create_symlink(fs::path(BUSGAME_DATA_DIR) / part, data / part);
    }
    fs::copy_file(fs::path(BUSGAME_DATA_DIR) / "sounds" / "click.wav", data / "sounds" / "click.wav");
    std::ofstream(data / "sounds" / "sounds.json")
        << R"({"clips": {"click": {"file": "click.wav"}, "horn": {"file": "horn.wav"}}})";

    busgame::BootOptions boot;
    boot.dataDir = data.string();
    boot.saveDir = (folder.Path() / "save").string();
    std::string error;
    EXPECT_FALSE(busgame::BootGame(boot, error));
    const std::string table = (data / "sounds" / "sounds.json").string();
    EXPECT_EQ(error, table + ": clip \"horn\": " + (data / "sounds" / "horn.wav").string() +
                         ": cannot be read (No such file or directory)");
}

TEST(GameBoot, TheShippedGameBootsWithItsSounds) {
    enginetest::TempFolder folder;
    busgame::BootOptions boot;
    boot.saveDir = folder.Path().string();
    std::string error;
    std::optional<busgame::BootedGame> game = busgame::BootGame(boot, error);
    ASSERT_TRUE(game) << error;
    const auto* bank = game->world->Find<engine::SoundBank>();
    ASSERT_NE(bank, nullptr);
    EXPECT_NE(bank->Find("music"), nullptr);
}

} // namespace
