// The in-game screens and their small helpers, and a restart from a paused game.

#include "engine/platform/application.h"
#include "engine/platform/links.h"
#include "engine/scene/world.h"
#include "play/LevelCompleteData.h"
#include "play/OffMe.h"
#include "play/VerdictPanel.h"
#include "progress/progress_keys.h"
#include "tests/play/play_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace playtest {
namespace {

using ScreensTest = PlayTest;

TEST_F(ScreensTest, PauseSetsTheClockToATenMillionthAndResumeToOne) {
    ui->OnPauseClick();
    // The value is compared exactly, and the next line checks on its own that it is above zero: a
    // paused clock runs ten million times slower but does not stand still, so one second adds a
    // ten-millionth of a second of game time.
    EXPECT_EQ(world().Clock().TimeScale(), 0.0000001f);
    EXPECT_GT(world().Clock().TimeScale(), 0.0f);
    EXPECT_TRUE(pausePanel->ActiveSelf());
    EXPECT_FALSE(gamePlayPanel->ActiveSelf());
    ui->OnResumeClick();
    EXPECT_EQ(world().Clock().TimeScale(), 1.0f);
    EXPECT_FALSE(pausePanel->ActiveSelf());
    EXPECT_TRUE(gamePlayPanel->ActiveSelf());
}

TEST_F(ScreensTest, RateUsOpensTheStorePageFromTheSettings) {
    engine::Settings settings;
    settings.links.storePage = "https://play.example.com/store/coachbus";
    world().Provide<engine::Application>(std::make_unique<engine::FakeApplication>(settings));
    auto links = std::make_unique<engine::FakeLinks>(world().Logger());
    // The reference is taken before the pointer is moved into the world, which owns the fake from
    // then on. The test can still ask it what was opened.
    engine::FakeLinks& opened = *links;
    world().Provide<engine::Links>(std::move(links));
    ui->RateUsButton();
    ASSERT_EQ(opened.Opened().size(), 1u);
    EXPECT_EQ(opened.Opened()[0], "https://play.example.com/store/coachbus");
}

TEST_F(ScreensTest, OffMeSwitchesOffFourSecondsAfterEachActivationUnlessAutoOff) {
    engine::SceneObject& timed = world().CreateObject("Timed");
    engine::SceneObject& kept = world().CreateObject("Kept");
    {
        // isAutoOff is set inside the same batch that adds the component, so it already holds when
        // the batch ends.
        engine::World::LifecycleBatch batch(world());
        timed.AddComponent<OffMe>();
        kept.AddComponent<OffMe>().isAutoOff = true;
    }
    // The two waits bracket the four seconds: 3.9 s falls just short and 3.9 + 0.2 = 4.1 s is just
    // past.
    Wait(3.9);
    EXPECT_TRUE(timed.ActiveSelf());
    Wait(0.2);
    EXPECT_FALSE(timed.ActiveSelf());
    timed.SetActive(true);
    Wait(2.0);
    timed.GetComponent<OffMe>()->OffIt(); // the running wait ends with the object
    timed.SetActive(true);
    Wait(3.0);
    EXPECT_TRUE(timed.ActiveSelf()); // 3 s into the new wait, not 5 into the old
    Wait(1.1);
    EXPECT_FALSE(timed.ActiveSelf());
    // Twenty seconds is five times the wait, so time alone does not switch this object off; the
    // direct call to OffIt below still does.
    Wait(20.0);
    EXPECT_TRUE(kept.ActiveSelf());
    kept.GetComponent<OffMe>()->OffIt();
    EXPECT_FALSE(kept.ActiveSelf());
}

TEST_F(ScreensTest, MoveArrowLeavesOnlyTheChosenArrowPlaying) {
    auto& panel = world().CreateObject("Verdict").AddComponent<VerdictPanel>();
    auto& left = world().CreateObject("Left").AddComponent<engine::Animator>();
    auto& right = world().CreateObject("Right").AddComponent<engine::Animator>();
    panel.leftArrow = left;
    panel.rightArrow = right;
    panel.leftObj = world().CreateObject("LeftObj");
    panel.rightObj = world().CreateObject("RightObj");

    // False leaves the left arrow and true the right one. Both play the state rightArrow2, so the
    // state's name does not tell the sides apart, and both side objects are hidden whichever arrow
    // is chosen.
    panel.MoveArrow(false);
    EXPECT_TRUE(left.Owner().ActiveSelf());
    EXPECT_FALSE(right.Owner().ActiveSelf());
    EXPECT_EQ(left.CurrentState(), "rightArrow2");
    EXPECT_FALSE(panel.leftObj->ActiveSelf());
    EXPECT_FALSE(panel.rightObj->ActiveSelf());

    // The first MoveArrow switched off the right arrow and both side objects. This brings them
    // back, so the second call starts with both arrows on.
    panel.EnableAllStuff();
    EXPECT_TRUE(right.Owner().ActiveSelf());
    EXPECT_TRUE(panel.leftObj->ActiveSelf());
    panel.MoveArrow(true);
    EXPECT_FALSE(left.Owner().ActiveSelf());
    EXPECT_EQ(right.CurrentState(), "rightArrow2");
}

TEST_F(ScreensTest, TheCompletePanelLogsEachTimeItOpens) {
    completePanel->AddComponent<LevelCompleteData>();
    ui->CompPanleShow();
    EXPECT_TRUE(completePanel->ActiveSelf());
    EXPECT_FALSE(gamePlayPanel->ActiveSelf());
    completePanel->SetActive(false);
    completePanel->SetActive(true);
    int count = 0;
    for (const std::string& text : LogTexts()) {
        count += text == "Game Analytics Complete " ? 1 : 0;
    }
    // One line comes from CompPanleShow and one from switching the panel off and on again. The
    // count is exact, so adding the component must not log a line of its own. The text is matched
    // whole, with its trailing space.
    EXPECT_EQ(count, 2);
}

// A build of three scenes made in code: the gameplay scene is this fixture's.
class SceneSwitchTest : public PlayTest {
protected:
    // PlayTest(2) has already built a scene when this body runs; LoadNow then builds it again as a
    // registered scene. The lambda captures the fixture, so each load of MySceneMobile runs
    // BuildScene and points manager, ui and the panels at the new objects. The order given to
    // SetBuild fixes the build indices: Services 0, Menu 1, MySceneMobile 2. The last check is an
    // EXPECT because a constructor cannot use ASSERT.
    SceneSwitchTest() : PlayTest(2) {
        world().Scenes().RegisterScene("Services", [](engine::World&) {});
        world().Scenes().RegisterScene("Menu", [](engine::World& w) { w.CreateObject("MenuController"); });
        world().Scenes().RegisterScene("MySceneMobile", [this](engine::World&) { BuildScene(2); });
        world().Scenes().SetBuild({"Services", "Menu", "MySceneMobile"});
        EXPECT_TRUE(world().Scenes().LoadNow("MySceneMobile"));
    }
};

TEST_F(SceneSwitchTest, RestartInAPausedGameReloadsTheSceneAtClockOne) {
    // Kept only to compare addresses: after the reload this pointer must not be followed.
    GameManager* old = GameManager::instance.Get();
    ui->OnPauseClick();
    ui->OnRestartClick();
    StepFrames(2);
    EXPECT_EQ(world().Scenes().ActiveName(), "MySceneMobile");
    EXPECT_EQ(world().Clock().TimeScale(), 1.0f);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_NE(GameManager::instance.Get(), old);
    // BuildScene refreshed `manager` during the reload, so equality here shows that the shared
    // instance belongs to the newly built scene.
    EXPECT_EQ(GameManager::instance.Get(), manager);
    EXPECT_EQ(GamePlayUIManager::instance.Get(), ui);
    // The new scene plays: its sequences run at full speed.
    SpawnBus();
    manager->LevelFail();
    Wait(2.1);
    EXPECT_TRUE(failPanel->ActiveSelf());
}

// "Next level" chooses the level after the one played, as the menu would, and plays it on a reload
// of the gameplay scene; after the last level there is none to offer.
TEST_F(SceneSwitchTest, NextLevelPlaysTheLevelAfterTheOnePlayedAndIsHiddenAfterTheLast) {
    // The passes build on each other. The first ends with the scene reloaded, so the second makes
    // a new button under the new completePanel and hands it to the new ui. The level is stored
    // before SpawnBus, which starts it.
    for (int played : {0, 1}) {
        SCOPED_TRACE("level " + std::to_string(played));
        auto& next = world().CreateObject("NextLevel", completePanel);
        ui->nextLevelButton = &next;
        store->SetInt(progress::kLevelSelected, played);
        SpawnBus();
        manager->LevelComplete();
        Wait(2.1);
        ASSERT_TRUE(completePanel->ActiveSelf());
        EXPECT_EQ(next.ActiveSelf(), played == 0) << "two levels: only the first has one after it";
        GameManager* old = GameManager::instance.Get();
        ui->OnNextLevelClick();
        // Playing level 0 moves the choice on to 1. Level 1 is the last of two, so the click
        // leaves the stored choice alone.
        EXPECT_EQ(store->GetInt(progress::kLevelSelected), played == 0 ? 1 : played);
        StepFrames(2);
        // Both sides are truth values: the manager was replaced exactly when there was a next
        // level. On the second pass the click loads nothing and the same manager stays.
        EXPECT_EQ(GameManager::instance.Get() != old, played == 0)
            << "the gameplay scene again, for the next level";
        EXPECT_EQ(world().Scenes().ActiveName(), "MySceneMobile");
    }
}

TEST_F(SceneSwitchTest, HomeGoesToTheMenuAtBuildIndexOne) {
    ui->OnHomeClick();
    StepFrames(1);
    EXPECT_EQ(world().Scenes().ActiveBuildIndex(), 1);
    // The menu scene creates nothing but its MenuController, so both shared instances must read as
    // empty once the gameplay scene is gone.
    EXPECT_FALSE(GameManager::instance);
    EXPECT_FALSE(GamePlayUIManager::instance);
}

} // namespace
} // namespace playtest
