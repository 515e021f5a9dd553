/*
 * Checks how a data folder is read: the paths built from its root, the build lists that give
 * scenes their index, the catalogue that maps addresses to template files, and scene files loaded
 * by name. Most tests read the test data directly, while those that need bad files write them into
 * a temporary folder. Refusals are compared with the full message, so a change of wording in a
 * reader has to be made here too. The last test joins the parts by opening a whole data folder in
 * a world.
 */
#include "engine/content/content_catalogue.h"
#include "engine/content/data_folder.h"
#include "engine/content/game_data.h"
#include "tests/engine/content/content_test_types.h"
#include "tests/support/engine_test.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using contenttest::Probe;
using enginetest::TempFolder;

// The probe types have to be registered before a scene file or template that uses them is read, so
// the constructor does it for every test.
class DataFolderTest : public enginetest::EngineTest {
protected:
    DataFolderTest() { contenttest::RegisterTestTypes(world().Types()); }
    engine::DataFolder m_fixture{CONTENT_TEST_DATA};
};

TEST_F(DataFolderTest, FilesLieUnderTheRootAsGiven) {
    // The slash at the end is dropped from the root, so the paths below do not contain a double
    // one.
    engine::DataFolder folder("mods/night/");
    EXPECT_EQ(folder.Root(), "mods/night");
    EXPECT_EQ(folder.BuildFile("classic"), "mods/night/builds/classic.json");
    EXPECT_EQ(folder.SceneFile("Menu"), "mods/night/scenes/Menu.json");
    EXPECT_EQ(folder.CatalogueFile(), "mods/night/content/catalogue.json");
    EXPECT_EQ(engine::DataFolder().Root(), BUSGAME_DATA_DIR)
        << "the default is the data the program was built with";
}

// A scene's place in the list is its build index: Town is 0 and Empty is 1.
TEST_F(DataFolderTest, BuildListNamesTheScenesInBuildOrder) {
    std::vector<std::string> scenes;
    std::string error;
    ASSERT_TRUE(engine::ReadBuildList(m_fixture, "test", scenes, error)) << error;
    EXPECT_EQ(scenes, (std::vector<std::string>{"Town", "Empty"}));
}

TEST_F(DataFolderTest, TheGamesBuildListsPutTheirScenesWhereTheGameExpects) {
    std::vector<std::string> current, classic;
    std::string error;
    engine::DataFolder game;
    ASSERT_TRUE(engine::ReadBuildList(game, "current", current, error)) << error;
    ASSERT_TRUE(engine::ReadBuildList(game, "classic", classic, error)) << error;
    // A services scene at 0, the menu at 1 (home leads there), then the gameplay scene.
    ASSERT_GE(current.size(), 3u);
    EXPECT_GE(std::find(current.begin(), current.end(), "MySceneMobile") - current.begin(), 2);
    ASSERT_GE(classic.size(), 2u);
    // Checks that these scenes are in the list, but not where they stand in it.
    for (const char* name : {"MainMenu", "Levels", "GameOver", "vesk3", "vesk4", "vesk6", "vesk13"}) {
        EXPECT_NE(std::find(classic.begin(), classic.end(), name), classic.end()) << name;
    }
}

TEST_F(DataFolderTest, BadBuildListsAreRefusedWithOneMessage) {
    TempFolder temp;
    engine::DataFolder folder(temp.Str());
    std::string file = temp.Str() + "/builds/b.json";
    // Each row has one fault and the exact message for it. Positions in a list count from 0, so
    // the second A in A, B, A is scenes[2]. JSON columns count from 1 and point at the end of the
    // unexpected token: in the syntax error row, "B" takes columns 17 to 19, hence column 19.
    struct Row {
        const char* why;
        const char* text; // nullptr: no file
        std::string message;
    } rows[] = {
        {"no file", nullptr, file + ": cannot be read (No such file or directory)"},
        {"a syntax error", "{\"scenes\": [\"A\" \"B\"]}",
         file + ": line 1, column 19: invalid JSON (syntax error while parsing array - unexpected string "
                "literal; "
                "expected ']')"},
        {"a bare list", R"(["A"])",
         file + R"(: expected a build, {"scenes": ["Name", ...]}, found an array of 1 value)"},
        {"a number for a name", R"({"scenes": ["A", 2]})",
         file + ": scenes[1]: expected a scene name (a file of scenes/, without \".json\"), found 2"},
        {"a path for a name", R"({"scenes": ["../menu"]})",
         file +
             ": scenes[0]: expected a scene name (a file of scenes/, without \".json\"), found \"../menu\""},
        {"a scene listed twice", R"({"scenes": ["A", "B", "A"]})",
         file + ": scenes[2]: \"A\" is listed twice (a scene has one build index)"},
        {"no scenes", R"({"scenes": []})", file + ": expected at least one scene, found an empty list"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Clears away the file of the row before, so that a row without text really finds none.
        // Removing a file that does not exist is no error, which the first row relies on.
        std::filesystem::remove(file);
        if (row.text) {
            TempFolder::Write(file, row.text);
        }
        // Filled beforehand to show that a refused list leaves the caller's vector as it was,
        // rather than emptied or half filled.
        std::vector<std::string> scenes{"Untouched"};
        std::string error;
        EXPECT_FALSE(engine::ReadBuildList(folder, "b", scenes, error));
        EXPECT_EQ(error, row.message);
        EXPECT_EQ(scenes, std::vector<std::string>{"Untouched"});
    }
    std::vector<std::string> scenes;
    std::string error;
    // The name itself is refused, so the message speaks of the build and the folder it should be
    // in, not of a file that cannot be read.
    EXPECT_FALSE(engine::ReadBuildList(folder, "../b", scenes, error));
    EXPECT_EQ(error, "build \"../b\": expected the name of a file in " + temp.Str() + "/builds");
}

TEST_F(DataFolderTest, CatalogueMapsAddressesToTemplateFiles) {
    engine::ContentIndex index;
    std::string error;
    ASSERT_TRUE(engine::ReadContentIndex(m_fixture, index, error)) << error;
    EXPECT_EQ(index.folder, std::string(CONTENT_TEST_DATA) + "/content");
    EXPECT_EQ(index.files.at("bus0"), "buses/bus0.json");
    // The test data lists bus0 and environment. Adding an address to its catalogue means changing
    // this count.
    EXPECT_EQ(index.files.size(), 2u);
}

TEST_F(DataFolderTest, BadCataloguesAreRefusedWithOneMessage) {
    TempFolder temp;
    engine::DataFolder folder(temp.Str());
    std::string file = temp.Str() + "/content/catalogue.json";
    // Three of the rows end in this same rule and differ just in the value found, so the shared
    // part is written once.
    std::string inside =
        "expected a template file inside " + temp.Str() + "/content (a relative path without \"..\")";
    // The flat map is valid JSON and an object, so it is refused for lacking "addresses", not for
    // its type. The two paths that lead out of the content folder, one with ".." and one absolute,
    // get the same message as a value that is not text.
    struct Row {
        const char* why;
        const char* text;
        std::string message;
    } rows[] = {
        {"a flat map", R"({"bus0": "bus0.json"})",
         file + R"(: expected a catalogue, {"addresses": {"address": "file.json", ...}}, found an object)"},
        {"a file as a number", R"({"addresses": {"bus0": 0}})",
         file + ": address \"bus0\": " + inside + ", found 0"},
        {"a file outside the folder", R"({"addresses": {"bus0": "../scenes/Menu.json"}})",
         file + ": address \"bus0\": " + inside + ", found \"../scenes/Menu.json\""},
        {"an absolute path", R"({"addresses": {"bus0": "/etc/passwd"}})",
         file + ": address \"bus0\": " + inside + ", found \"/etc/passwd\""},
        {"an empty address", R"({"addresses": {"": "a.json"}})",
         file + ": expected an address (a non-empty key), found \"\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TempFolder::Write(file, row.text);
        engine::ContentIndex index;
        std::string error;
        EXPECT_FALSE(engine::ReadContentIndex(folder, index, error));
        EXPECT_EQ(error, row.message);
    }
}

TEST_F(DataFolderTest, SceneFilesAreTheSceneSourceByName) {
    world().Scenes().SetBuild({"Town", "Empty"});
    world().Scenes().SetSource(engine::MakeSceneFileSource(m_fixture, world().Types()));
    ASSERT_TRUE(world().Scenes().LoadNow(0));
    EXPECT_EQ(world().Scenes().ActiveName(), "Town");
    // The probe's reference and its click binding both come from the scene file. Checking them
    // shows that names in the file are resolved to live objects and that a binding can be invoked,
    // leaving "Select 2" in the probe's record.
    Probe* stop = world().FindObject("Stop")->GetComponent<Probe>();
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->other.Get(), world().FindObject("Ground"));
    EXPECT_TRUE(engine::InvokeBinding(stop->onClick));
    EXPECT_EQ(stop->calls, std::vector<std::string>{"Select 2"});

    EXPECT_FALSE(world().Scenes().LoadNow("Nowhere"));
    EXPECT_TRUE(LogContains("scene \"Nowhere\" cannot be loaded: " + m_fixture.SceneFile("Nowhere") +
                            ": cannot be read (No such file or directory)"));
    // The test data does have a file builds/test.json, so this is refused because the name leads
    // out of the scenes folder and not because nothing is there. The message names the scene
    // twice, once from the scene manager and once from the source.
    EXPECT_FALSE(world().Scenes().LoadNow("../builds/test"));
    EXPECT_TRUE(
        LogContains("scene \"../builds/test\" cannot be loaded: scene \"../builds/test\": expected the name "
                    "of a file in " CONTENT_TEST_DATA "/scenes"));
    // Two failed loads later, the scene loaded first is still the active one.
    EXPECT_EQ(world().Scenes().ActiveName(), "Town");
}

TEST_F(DataFolderTest, OpeningGameDataChecksEveryFileFirst) {
    std::string error;
    // This check takes the types but not the world, so it can be run on a data folder without
    // opening it.
    EXPECT_TRUE(engine::CheckGameData(m_fixture, "test", world().Types(), error)) << error;

    TempFolder temp;
    // The files are broken in a copy, which leaves the data shared with the other tests unchanged.
    engine::DataFolder copy(temp.CopyOf(CONTENT_TEST_DATA));
    // A broken scene of the build, then a broken template: each stops the opening with its message.
    TempFolder::Write(copy.SceneFile("Empty"), R"({"objects": [{"name": "A", "layer": "UI"}]})");
    // The broken scene is the second of the build, so opening has to read further than the scene
    // the game would start with.
    EXPECT_FALSE(engine::OpenGameData(world(), copy, "test", error));
    EXPECT_EQ(error, copy.SceneFile("Empty") +
                         ": object \"A\", layer: expected an integer from 0 to 31, found \"UI\"");
    EXPECT_TRUE(world().Scenes().Build().empty()) << "the world is left as it was";
    // No catalogue was provided either, so a caller can correct the data and open it again in the
    // same world, as this test goes on to do.
    EXPECT_EQ(world().Find<engine::ContentCatalogue>(), nullptr);

    // The scene is mended first, so the next refusal can come from nothing but the template.
    TempFolder::Write(copy.SceneFile("Empty"), R"({"objects": []})");
    TempFolder::Write(copy.CatalogueFile(),
                      R"({"addresses": {"bus0": "buses/bus0.json", "bus9": "broken.json"}})");
    // The scenes are now sound, and the fault lies in a template that nobody has asked to load. It
    // is found at opening rather than when the address is first used.
    EXPECT_FALSE(engine::OpenGameData(world(), copy, "test", error));
    EXPECT_EQ(
        error,
        copy.ContentFolder() +
            "/broken.json: object \"bus9\", Shape.kind: expected one of Box, Cylinder, Sphere, Capsule, "
            "Plane, found \"Hexagon\"");

    // With the bad address gone, the same world opens the folder, which shows that the two
    // refusals left nothing behind that stands in the way.
    TempFolder::Write(copy.CatalogueFile(), R"({"addresses": {"bus0": "buses/bus0.json"}})");
    ASSERT_TRUE(engine::OpenGameData(world(), copy, "test", error)) << error;
    EXPECT_EQ(world().Scenes().Build(), (std::vector<std::string>{"Town", "Empty"}));
    ASSERT_NE(world().Find<engine::ContentCatalogue>(), nullptr);
    EXPECT_TRUE(world().Get<engine::ContentCatalogue>().HasAddress("bus0"));
    EXPECT_TRUE(world().Scenes().LoadNow(0));
    EXPECT_NE(world().FindObject("Stop"), nullptr);
}

} // namespace
