// The classic build as it ships in data/: every scene loads and runs, a box that falls off the truck
// ends the level and the game-over screen restarts it, and the screens' styles tell their elements
// apart. Also the scene files' GUI fields: rectangles and styles, their two written forms and their
// errors. (Playing from the menu, which reads a scene file on a worker thread, is in
// classic_build_thread_test.cpp.)

#include "classic/MainMenu.h"
#include "engine/content/scene_file.h"
#include "engine/content/scene_writer.h"
#include "tests/classic/classic_test.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using classictest::ClassicTest;

using ClassicBuildTest = classictest::ClassicDataTest;

TEST_F(ClassicBuildTest, EverySceneOfTheBuildLoadsAndRuns) {
    ASSERT_TRUE(opened);
    const std::vector<std::string> build = world().Scenes().Build();
    ASSERT_GE(build.size(), 2u);
    for (const std::string& name : build) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(world().Scenes().LoadNow(name));
        EXPECT_EQ(world().Scenes().ActiveName(), name); // stepping may move on: only the load is checked
        StepFrames(2);
    }
    for (const char* name : {"MainMenu", "Levels", "GameOver", "vesk3", "vesk13"}) {
        EXPECT_NE(std::find(build.begin(), build.end(), name), build.end()) << name;
    }
    EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogTexts());
}

TEST_F(ClassicBuildTest, ABoxThatFallsOffEndsTheLevelOnGameOver) {
    ASSERT_TRUE(opened);
    SetInt("Level", 3);
    ASSERT_TRUE(world().Scenes().LoadNow("vesk6"));
    StepFrames(2); // the cargo is switched on in the first frame and counts itself in the second
    ASSERT_EQ(destroyer::RemBox, 3);
    engine::SceneObject* box = world().FindObject("TruckContent/Level3/Box1");
    ASSERT_NE(box, nullptr);
    box->GetTransform().SetPosition({30.0f, 2.0f, 30.0f}); // off the road, over the lost ground
    ASSERT_TRUE(StepUntil([&] { return world().Scenes().ActiveName() == "GameOver"; }, 300));
    EXPECT_EQ(destroyer::RemBox, 2);
    EXPECT_TRUE(LogContains("2"));

    // The game-over screen restarts level 3 in "vesk6".
    StepFrames(1);
    ASSERT_FALSE(gui->DrawList().empty());
    const engine::Rect restart = gui->DrawList().back().screenRect;
    gui->InjectClick({restart.x + restart.width / 2, restart.y + restart.height / 2});
    StepFrames(1);
    EXPECT_EQ(world().Scenes().ActiveName(), "vesk6");
}

TEST_F(ClassicBuildTest, TheScreensAreDrawnWithStylesThatTellTheirElementsApart) {
    ASSERT_TRUE(opened);
    for (const char* name : {"MainMenu", "Levels", "GameOver", "LevelComplete"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(world().Scenes().LoadNow(name));
        StepFrames(1);
        const auto& items = gui->DrawList();
        ASSERT_GE(items.size(), 4u);
        int buttons = 0;
        for (const auto& item : items) {
            EXPECT_EQ(item.caption, "");
            EXPECT_GT(item.look.background.a, 0.0f) << "every element can be seen";
            if (item.isButton) {
                ++buttons;
                EXPECT_FALSE(item.look.backgroundImage.empty()) << "every button says what it is";
            }
        }
        EXPECT_GE(buttons, 2);
    }
}

// ---- GUI fields in scene files ----

class GuiFieldsTest : public ClassicTest {
protected:
    std::shared_ptr<const engine::SceneDescription> Parse(const std::string& fields, std::string& error) {
        const std::string text =
            R"({"objects": [{"name": "Menu", "components": [{"type": "MainMenu", "fields": )" + fields +
            "}]}]}";
        return engine::ParseSceneFile(text, "scenes/MainMenu.json", engine::SceneFileKind::Scene,
                                      world().Types(), error);
    }
};

TEST_F(GuiFieldsTest, RectanglesAndStylesAreReadInBothForms) {
    std::string error;
    auto description = Parse(R"({
        "Play": [440, 220, 400, 130],
        "More": {"x": 10, "height": 5},
        "PlayS": {"normal": {"background": "#2e8b57", "backgroundImage": "Play"},
                  "hover": {"background": [0.2, 0.7, 0.4]}, "fontSize": 30, "alignment": "Left"}})",
                             error);
    ASSERT_TRUE(description) << error;
    auto roots = engine::Instantiate(world(), *description);
    auto* menu = roots.at(0)->GetComponent<MainMenu>();
    EXPECT_EQ(menu->Play, (engine::Rect{440, 220, 400, 130}));
    EXPECT_EQ(menu->More, (engine::Rect{10, 0, 0, 5})); // members left out keep their defaults
    EXPECT_EQ(menu->PlayS.normal.backgroundImage, "Play");
    EXPECT_EQ(menu->PlayS.normal.background, engine::Color::FromBytes(0x2e, 0x8b, 0x57, 255));
    EXPECT_FLOAT_EQ(menu->PlayS.hover.background.g, 0.7f);
    EXPECT_EQ(menu->PlayS.active.backgroundImage, "");
    EXPECT_EQ(menu->PlayS.fontSize, 30);
    EXPECT_EQ(menu->PlayS.alignment, engine::TextAlign::Left);

    // Written back and read again, the same values.
    const std::string written = engine::WriteSceneFile(roots, engine::SceneFileKind::Scene);
    std::string again;
    auto reread =
        engine::ParseSceneFile(written, "written", engine::SceneFileKind::Scene, world().Types(), again);
    ASSERT_TRUE(reread) << again;
    auto* copy = engine::Instantiate(world(), *reread).at(0)->GetComponent<MainMenu>();
    EXPECT_EQ(copy->Play, menu->Play);
    EXPECT_EQ(copy->More, menu->More);
    EXPECT_EQ(copy->PlayS.normal.background, menu->PlayS.normal.background);
    EXPECT_EQ(copy->PlayS.normal.backgroundImage, "Play");
    EXPECT_EQ(copy->PlayS.hover.background, menu->PlayS.hover.background);
    EXPECT_EQ(copy->PlayS.fontSize, 30);
    EXPECT_EQ(copy->PlayS.alignment, engine::TextAlign::Left);
}

TEST_F(GuiFieldsTest, FaultsNameTheFieldAndTheMember) {
    const std::pair<const char*, const char*> rows[] = {
        {R"({"Play": [1, 2, 3]})",
         "scenes/MainMenu.json: object \"Menu\", MainMenu.Play: expected an array of 4 numbers (x, y, width, "
         "height) or an object of them, found an array of 3 values"},
        {R"({"Play": {"w": 3}})", "MainMenu.Play: unknown member \"w\""},
        {R"({"Play": [1, 2, "3", 4]})", "MainMenu.Play.width: expected a number"},
        {R"({"PlayS": {"normal": {"background": 7}}})",
         "MainMenu.PlayS.normal.background: expected a colour"},
        {R"({"PlayS": [1, 2]})",
         "MainMenu.PlayS: expected an object of normal, hover, active, fontSize, alignment"},
        {R"({"PlayS": {"alignment": "Middle"}})",
         "MainMenu.PlayS.alignment: expected one of Left, Center, Right"},
    };
    for (const auto& [fields, message] : rows) {
        SCOPED_TRACE(fields);
        std::string error;
        EXPECT_FALSE(Parse(fields, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

} // namespace
