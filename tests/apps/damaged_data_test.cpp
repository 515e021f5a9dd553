// The shipped data with one damage each that loads today but breaks play: every one is refused
// at start-up in one line naming the file, the object and the field.

#include "apps/all_components.h"
#include "engine/content/game_data.h"
#include "engine/scene/type_info.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Damage {
    const char* name;
    const char* build;
    const char* file;    // the file of the data folder changed: "scenes/Menu.json"
    // Searched for as raw text, not as JSON, so spacing and number format must match the scene
    // file exactly: 150.0 would not be found as 150.
    std::string written; // its first occurrence ...
    std::string damaged; // ... replaced by this
    std::string message; // a piece of the one line
};

TEST(DamagedData, ValuesThatWouldBreakPlayAreRefusedNamingFileObjectAndField) {
    const Damage rows[] = {
        // A limit of 0 plays (its level fails on the second frame); only a negative one never ends.
        {"a time limit below 0 (the countdown never ends)", "current", "scenes/MySceneMobile.json",
         "\"timedata\": 150.0", "\"timedata\": -180",
         "LevelProperties.timedata: expected a number from 0, found -180"},
        // A bus's physics that loaded and left the level unfinishable.
        {"a bus of no mass", "current", "content/buses/bus0.json", "\"mass\": 12000.0", "\"mass\": 0",
         "RigidBody.mass: expected a number above 0, found 0"},
        {"a bus of negative mass", "current", "content/buses/bus0.json", "\"mass\": 12000.0", "\"mass\": -5",
         "RigidBody.mass: expected a number above 0, found -5"},
        {"wheels of negative radius", "current", "content/buses/bus0.json", "\"wheelRadius\": 0.5",
         "\"wheelRadius\": -0.5", "CarController.wheelRadius: expected a number above 0, found -0.5"},
        {"a bus with no wheelbase", "current", "content/buses/bus0.json", "\"wheelbase\": 6.2",
         "\"wheelbase\": 0", "CarController.wheelbase: expected a number above 0, found 0"},
        {"a bus with no top speed", "current", "content/buses/bus0.json", "\"maxSpeedKmh\": 90.0",
         "\"maxSpeedKmh\": 0", "CarController.maxSpeedKmh: expected a number above 0, found 0"},
        {"brakes that pull forwards", "current", "content/buses/bus0.json", "\"brakeTorque\": 9800.0",
         "\"brakeTorque\": -1", "CarController.brakeTorque: expected a number from 0, found -1"},
        {"a build index below 0 (the game waits for ever)", "current", "scenes/Services.json",
         "\"buildIndex\": 1", "\"buildIndex\": -5",
         "OpenSceneOnStart.buildIndex: expected a build index from 0 to 2 (the build lists 3 scenes), found "
         "-5"},
        {"a build index past the build", "current", "scenes/Services.json", "\"buildIndex\": 1",
         "\"buildIndex\": 3",
         "OpenSceneOnStart.buildIndex: expected a build index from 0 to 2 (the build lists 3 scenes), found "
         "3"},
        {"a text of font size 0", "current", "scenes/Menu.json", "\"fontSize\": 44", "\"fontSize\": 0",
         "Text.fontSize: expected an integer above 0, found 0"},
        {"a GUI style of font size below 0", "classic", "scenes/MainMenu.json", "\"fontSize\": 40",
         "\"fontSize\": -1", ".fontSize: expected an integer above 0, found -1"},
        {"a number too large for JSON", "current", "scenes/Menu.json", "\"fontSize\": 44",
         "\"fontSize\": 1e400", "invalid JSON (number overflow parsing '1e400')"},
    };
    engine::TypeRegistry types;
    busgame::RegisterAllComponents(types);
    std::string error;
    ASSERT_TRUE(engine::CheckGameData(engine::DataFolder(), "current", types, error)) << error;
    ASSERT_TRUE(engine::CheckGameData(engine::DataFolder(), "classic", types, error)) << error;

    for (const Damage& row : rows) {
        SCOPED_TRACE(row.name);
        enginetest::TempFolder folder;
        const std::string data = folder.CopyOf(BUSGAME_DATA_DIR);
        const std::string file = data + "/" + row.file;
        std::string text;
        {
            std::ifstream in(file);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        const std::size_t at = text.find(row.written);
        ASSERT_NE(at, std::string::npos) << row.written << " is not in " << file;
        text.replace(at, row.written.size(), row.damaged);
        std::ofstream(file, std::ios::trunc) << text;

        error.clear();
        EXPECT_FALSE(engine::CheckGameData(engine::DataFolder(data), row.build, types, error));
        EXPECT_THAT(error, ::testing::StartsWith(file + ": ")) << "the file first";
        EXPECT_THAT(error, ::testing::HasSubstr(row.message));
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        if (std::string(row.name).find("JSON") != std::string::npos) {
            EXPECT_THAT(error, ::testing::ContainsRegex(": line [0-9]+, column [0-9]+: ")) << "where it is";
        } else {
            EXPECT_THAT(error, ::testing::HasSubstr(": object \"")) << "the object";
        }
    }
}

// The design's edge case: a level whose limit is 0 loads and plays (it shows the small negative
// remainder on its first frame and fails on its second).
TEST(DamagedData, ALevelWithALimitOfZeroLoads) {
    engine::TypeRegistry types;
    busgame::RegisterAllComponents(types);
    enginetest::TempFolder folder;
    const std::string data = folder.CopyOf(BUSGAME_DATA_DIR);
    const std::string file = data + "/scenes/MySceneMobile.json";
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t at = text.find("\"timedata\": 150.0");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("\"timedata\": 150.0").size(), "\"timedata\": 0");
    std::ofstream(file, std::ios::trunc) << text;
    std::string error;
    EXPECT_TRUE(engine::CheckGameData(engine::DataFolder(data), "current", types, error)) << error;
}

} // namespace
