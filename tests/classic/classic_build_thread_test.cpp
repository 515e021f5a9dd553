// The classic build from data/ played from its menu: the level's scene file is read on a worker
// thread by the asynchronous switch, so this binary also runs under ThreadSanitizer.

#include "classic/MenuManager.h"
#include "classic/destroyer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/classic/classic_test.h"

#include <gtest/gtest.h>

namespace {

using ClassicBuildTest = classictest::ClassicDataTest;

TEST_F(ClassicBuildTest, TheMenuStartsALevelAtBuildIndexOne) {
    ASSERT_TRUE(opened);
    SetInt("Level2", 1);
    SetInt("FS1", 2);
    ASSERT_TRUE(world().Scenes().LoadNow(0));
    StepFrames(1);
    auto* menuObject = world().FindObject("MenuManager");
    ASSERT_NE(menuObject, nullptr);
    auto* menu = menuObject->GetComponent<MenuManager>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->BL2->interactable);
    EXPECT_FALSE(menu->BL3->interactable);
    EXPECT_TRUE(world().FindObject("Canvas/Loading")->ActiveSelf());
    StepSeconds(4.1);
    EXPECT_FALSE(world().FindObject("Canvas/Loading")->ActiveSelf());

    // Play, then the level 2 button as the player clicks it.
    auto* play = world().FindObject("Canvas/MainPanel/Play")->GetComponent<engine::Button>();
    ASSERT_TRUE(play->Click());
    EXPECT_TRUE(world().FindObject("Canvas/LevelSelection")->ActiveSelf());
    StepFrames(1);
    EXPECT_TRUE(world().FindObject("Canvas/LevelSelection/Level1/Star2")->ActiveSelf());
    EXPECT_FALSE(world().FindObject("Canvas/LevelSelection/Level1/Star3")->ActiveSelf());
    ASSERT_TRUE(menu->BL2->Click());
    EXPECT_EQ(GetInt("Level"), 2);
    EXPECT_EQ(world().FindObject("Canvas/Loading/Levelstext")->GetComponent<engine::Text>()->text, "Level 2");

    ASSERT_TRUE(StepUntilReal([&] { return world().Scenes().ActiveBuildIndex() == 1; }));
    StepFrames(1);
    EXPECT_TRUE(world().FindObject("Content/Level2")->ActiveSelf());
    EXPECT_FALSE(world().FindObject("Content/Level1")->ActiveSelf());
    const engine::Vec3 truck = world().FindObject("Truck")->GetTransform().Position();
    const engine::Vec3 start = world().FindObject("Placements/Start2")->GetTransform().Position();
    EXPECT_NEAR(glm::distance(truck, start), 0.0f, 1e-4f);
    StepFrames(1); // the cargo switched on in the first frame counts itself in the next
    EXPECT_EQ(destroyer::RemBox, 4);
    // The cargo rides on the truck: two seconds of physics lose nothing.
    StepSeconds(2.0);
    EXPECT_EQ(destroyer::RemBox, 4);
    EXPECT_EQ(world().Scenes().ActiveBuildIndex(), 1);
    EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogTexts());
}

} // namespace
