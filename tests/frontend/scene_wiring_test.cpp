// The wiring components the services and menu scenes are made of.

#include "engine/content/scene_wiring.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

namespace {

// Runs the wiring components in small worlds built in code, with no scene files. One test lets a
// component change the scene through the scene manager, and the other calls a switch directly and
// then takes its target away.
class SceneWiringTest : public enginetest::EngineTest {};

TEST_F(SceneWiringTest, OpenSceneOnStartOpensItsBuildIndexAtTheEndOfTheFirstFrame) {
    // The position in this list is the build index: "Services" is 0 and "Menu" is 1.
    world().Scenes().SetBuild({"Services", "Menu"});
    world().Scenes().RegisterScene("Services", [](engine::World& w) {
        w.CreateObject("Services").AddComponent<engine::OpenSceneOnStart>().buildIndex = 1;
    });
    world().Scenes().RegisterScene("Menu", [](engine::World& w) { w.CreateObject("MenuController"); });
    ASSERT_TRUE(world().Scenes().LoadNow(0));
    StepFrames(1);
    EXPECT_EQ(world().Scenes().ActiveName(), "Menu");
    EXPECT_NE(world().FindObject("MenuController"), nullptr);

    // An index outside the build is the scene manager's error, and the scene stays.
    world().CreateObject("Opener").AddComponent<engine::OpenSceneOnStart>().buildIndex = 7;
    StepFrames(1);
    EXPECT_EQ(world().Scenes().ActiveName(), "Menu");
    // The count covers the whole test, so it also shows that the valid opening above logged no
    // error.
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(SceneWiringTest, ObjectSwitchShowsAndHidesItsTargetAndLogsAMissingOne) {
    engine::SceneObject& dialog = world().CreateObject("Dialog");
    dialog.SetActive(false);
    auto& show = world().CreateObject("ExitButton").AddComponent<engine::ObjectSwitch>();
    show.target = &dialog;
    show.SetTargetActive(true);
    EXPECT_TRUE(dialog.ActiveSelf());
    show.SetTargetActive(false);
    EXPECT_FALSE(dialog.ActiveSelf());

    world().Destroy(dialog);
    // The component still refers to the destroyed dialog. The reference must read as empty, so
    // that the call logs the problem and does not touch a dead object.
    show.SetTargetActive(true);
    EXPECT_TRUE(LogContains("ObjectSwitch on \"ExitButton\": no target to show"));
}

} // namespace
