// The level flow: the chosen level, both ends of a level, the reward and the unlock rule, and the
// level's countdown.

#include "progress/progress_keys.h"
#include "tests/play/play_fixture.h"

#include <climits>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace playtest {
namespace {

using FlowTest = PlayTest;

// Creating a manager resets the time scale whether or not it gets the instance, but the instance
// is taken only while it is empty. That is why the second one leaves it alone.
TEST_F(FlowTest, CreatingTheManagerSetsTheClockToOneAndTakesTheInstanceOnce) {
    EXPECT_EQ(GameManager::instance.Get(), manager);
    // Moved off one first, so that the reset by the second manager can be seen.
    world().Clock().SetTimeScale(0.5f);
    auto& second = world().CreateObject("Second").AddComponent<GameManager>();
    EXPECT_EQ(world().Clock().TimeScale(), 1.0f);
    EXPECT_EQ(GameManager::instance.Get(), manager);
    // Destroying the holder empties the instance. The second manager, still alive, does not
    // inherit it; the next one created takes it.
    world().Destroy(manager->Owner());
    EXPECT_FALSE(GameManager::instance);
    auto& third = world().CreateObject("Third").AddComponent<GameManager>();
    EXPECT_EQ(GameManager::instance.Get(), &third);
    (void)second;
}

TEST_F(FlowTest, SpawnLevelsActivatesTheSelectedLevelAndPlacesTheBus) {
    // Stored before the spawn, which picks the level from this key.
    store->SetInt(progress::kLevelSelected, 2);
    SpawnBus();
    EXPECT_EQ(GameManager::LevelNumber, 2);
    EXPECT_TRUE(levels[2].properties->Owner().ActiveSelf());
    EXPECT_FALSE(levels[1].properties->Owner().ActiveSelf());
    EXPECT_TRUE(busProperties->Owner().ActiveSelf());
    EXPECT_EQ(busProperties->GetTransform().Position(), levels[2].start->GetTransform().Position());
    EXPECT_EQ(vehicleCamera->target.Get(), car);
    EXPECT_EQ(busProperties->parkingPoint.Get(), levels[2].pickup);
    EXPECT_TRUE(levels[2].properties->isTime);
    EXPECT_EQ(timeText->text, "240");
}

TEST_F(FlowTest, ALevelOutsideTheListPlaysTheFirstWithAWarning) {
    // Five levels have indices 0 to 4, so 5 is the first value past the end; -1 and 99 cover below
    // and far beyond.
    for (int selected : {5, -1, 99}) {
        store->SetInt(progress::kLevelSelected, selected);
        manager->SpawnLevels();
        EXPECT_EQ(GameManager::LevelNumber, 0) << selected;
        EXPECT_TRUE(levels[0].properties->Owner().ActiveSelf());
    }
    EXPECT_TRUE(LogContains("\"LevelSelected\" is 5 but the level list has 5 levels; playing level 0"));
}

// Reward and unlock rule: 5 x (selected + 1) and a further 100 times that, so 505 x (n + 1) in all.
TEST_F(FlowTest, CompletionPaysTheRewardAndAppliesTheUnlockRule) {
    struct Row {
        int levelCount, unlocked, selected, coinsBefore, coinsAfter, unlockedAfter;
    };
    // In each row unlockedAfter is the larger of unlocked and selected + 1: with 0 unlocked,
    // finishing level 3 gives 4, while with 2 unlocked, finishing level 0 leaves 2. In the
    // saturating row, 505 on top of INT_MAX - 100 would pass the limit by 405, so the balance
    // stops at INT_MAX.
    const Row rows[] = {
        {5, 0, 0, 0, 505, 1},    // a fresh install
        {5, 1, 0, 505, 1010, 1}, // the first level again pays again, unlocks nothing
        {5, 0, 3, 0, 2020, 4},   // level index 3: 20 + 2000
        {5, 2, 2, 0, 1515, 3},   // the newest unlocked level unlocks the next
        {5, 2, 1, 0, 1010, 2},   // an older level changes nothing
        {5, 2, 0, 0, 505, 2},
        {5, 4, 4, 0, 2525, 5},                // the last level stores the count
        {4, 4, 3, 0, 2020, 4},                // beyond the list: stays
        {5, 0, 0, INT_MAX - 100, INT_MAX, 1}, // coins saturate
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("unlocked " + std::to_string(row.unlocked) + ", selected " +
                     std::to_string(row.selected));
        GameManager& gm = NewRun(row.levelCount);
        store->SetInt(progress::kLevelUnlocked, row.unlocked);
        store->SetInt(progress::kLevelSelected, row.selected);
        store->SetInt(progress::kTotalCoins, row.coinsBefore);
        LevelFlow::In(world()).StartLevel(row.selected); // as SpawnLevels leaves it for a level in the list
        gm.LevelComplete();
        // Coins and unlock are stored with the complete screen, two seconds after LevelComplete,
        // so the wait has to outlast that delay.
        Wait(2.1);
        EXPECT_EQ(store->GetInt(progress::kTotalCoins), row.coinsAfter);
        EXPECT_EQ(store->GetInt(progress::kLevelUnlocked), row.unlockedAfter);
        world().Destroy(gm.Owner());
    }
}

TEST_F(FlowTest, ALevelOutsideTheListPaysTheRewardOfTheLevelPlayed) {
    struct Row {
        const char* name;
        int selected;
        int coinsBefore;
    };
    // The reward must follow the level played, not the stored selection: -5 put into the reward
    // rule would give 505 x -4 = -2020. The last row starts at that balance and still ends at 505,
    // not -1515, so a balance below 0 counts as 0.
    const Row rows[] = {
        {"below the list", -5, 0},
        {"the lowest integer", INT_MIN, 0},
        {"past the list", 99, 0},
        {"on a balance a hand edit left below 0", -5, -2020},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store->SetInt(progress::kLevelSelected, row.selected);
        store->SetInt(progress::kTotalCoins, row.coinsBefore);
        GameManager& gm = NewRun(1);
        gm.SpawnLevels();
        ASSERT_EQ(GameManager::LevelNumber, 0);
        ASSERT_EQ(LevelFlow::In(world()).LevelIndex(), 0);
        gm.LevelComplete();
        Wait(2.1);
        EXPECT_EQ(store->GetInt(progress::kTotalCoins), 505) << "level 0 pays 5 and 500";
        world().Destroy(gm.Owner());
    }
}

TEST_F(FlowTest, CompleteScreenComesTwoSecondsAfterLevelCompleteWithTheCoins) {
    SpawnBus();
    manager->LevelComplete();
    // 1.95 s and then 2.05 s in all bracket the two-second delay; before it neither the panel nor
    // the coins have changed.
    Wait(1.95);
    EXPECT_FALSE(completePanel->ActiveSelf());
    EXPECT_EQ(store->GetInt(progress::kTotalCoins), 0);
    Wait(0.1);
    EXPECT_TRUE(completePanel->ActiveSelf());
    EXPECT_FALSE(gamePlayPanel->ActiveSelf());
    EXPECT_EQ(store->GetInt(progress::kTotalCoins), 505);
    EXPECT_EQ(HeavyCount(), 0);
    // The debug lines of the unlock rule: "U  S", then U, U and the value read back.
    const auto texts = LogTexts();
    // Nothing unlocked and level 0 selected give "0  0", then 0 twice, then the new value 1. The
    // search wants the four lines next to one another, anywhere in the log.
    const std::vector<std::string> expected = {"0  0", "0", "0", "1"};
    auto it = std::search(texts.begin(), texts.end(), expected.begin(), expected.end());
    EXPECT_NE(it, texts.end()) << ::testing::PrintToString(texts);
}

TEST_F(FlowTest, FailPlaysTheHeavyPresetAndShowsTheFailScreenTwoSecondsLater) {
    SpawnBus();
    manager->LevelFail();
    // The haptic plays within the call itself; only the screen waits.
    EXPECT_EQ(HeavyCount(), 1);
    Wait(1.95);
    EXPECT_FALSE(failPanel->ActiveSelf());
    Wait(0.1);
    EXPECT_TRUE(failPanel->ActiveSelf());
    EXPECT_FALSE(gamePlayPanel->ActiveSelf());
}

TEST_F(FlowTest, TheFirstEndOfALevelWins) {
    SpawnBus();
    manager->LevelComplete();
    manager->LevelFail();
    manager->LevelComplete();
    // Long enough for the end screens of all three calls to have come. A balance of 505 shows that
    // the second LevelComplete paid nothing.
    Wait(3.0);
    EXPECT_TRUE(completePanel->ActiveSelf());
    EXPECT_FALSE(failPanel->ActiveSelf());
    EXPECT_EQ(HeavyCount(), 0);
    EXPECT_EQ(store->GetInt(progress::kTotalCoins), 505);
    // The countdown stopped at the end: no time-out follows.
    EXPECT_FALSE(Current().properties->isTime);
    const std::string label = timeText->text;
    // Longer than the whole 240 s limit, so a countdown still running would have failed the level
    // by now.
    Wait(300.0);
    EXPECT_FALSE(failPanel->ActiveSelf());
    EXPECT_EQ(timeText->text, label);
    EXPECT_EQ(HeavyCount(), 0);
}

TEST_F(FlowTest, ASecondFailIsIgnored) {
    SpawnBus();
    manager->LevelFail();
    manager->LevelFail();
    manager->LevelComplete();
    Wait(3.0);
    EXPECT_EQ(HeavyCount(), 1);
    EXPECT_TRUE(failPanel->ActiveSelf());
    EXPECT_FALSE(completePanel->ActiveSelf());
    EXPECT_EQ(store->GetInt(progress::kTotalCoins), 0);
}

TEST_F(FlowTest, VibrateIsTheMediumPreset) {
    manager->Vibrate();
    EXPECT_EQ(haptics->CountOf(engine::HapticPreset::MediumImpact), 1);
    EXPECT_EQ(HeavyCount(), 0);
}

// The label rounds to the nearest second: at half a second 239.5 are left, which still rounds to
// 240, and one frame later it reads 239.
TEST_F(FlowTest, CountdownShows240UntilHalfASecondHasPassedThen239) {
    SpawnBus();
    EXPECT_EQ(timeText->text, "240");
    StepFrames(30); // exactly 0.5 s of 1/60 s frames
    EXPECT_EQ(timeText->text, "240");
    StepFrames(1);
    EXPECT_EQ(timeText->text, "239");
}

TEST_F(FlowTest, TheLabelKeepsTwoDigits) {
    // FormatSeconds rounds to whole seconds and pads to two digits, with the minus sign in front
    // of them; a value that rounds to zero loses its sign. FormatPlain neither rounds to whole
    // seconds nor pads.
    EXPECT_EQ(LevelProperties::FormatSeconds(5.0f), "05");
    EXPECT_EQ(LevelProperties::FormatSeconds(239.6f), "240");
    EXPECT_EQ(LevelProperties::FormatSeconds(0.4f), "00");
    EXPECT_EQ(LevelProperties::FormatSeconds(-0.01f), "00");
    EXPECT_EQ(LevelProperties::FormatSeconds(-3.0f), "-03");
    EXPECT_EQ(LevelProperties::FormatPlain(240.0f), "240");
    EXPECT_EQ(LevelProperties::FormatPlain(90.5f), "90.5");
}

TEST_F(FlowTest, TheTimeOutFailsTheLevelOnceAndTheLabelStops) {
    // Set before the spawn, because the first label is written from it, in the plain format: "1",
    // not "01".
    levels[0].properties->timedata = 1.0f;
    SpawnBus();
    EXPECT_EQ(timeText->text, "1");
    // The heavy preset marks the fail. 200 frames are about 3.3 s, ample for a limit of 1 s.
    ASSERT_TRUE(StepUntil([&] { return HeavyCount() > 0; }, 200));
    EXPECT_FALSE(levels[0].properties->isTime);
    EXPECT_GT(levels[0].properties->ElapsedSeconds(), 1.0f);
    const std::string label = timeText->text;
    // The time left is then slightly below zero, which rounds to "00".
    EXPECT_EQ(label, "00");
    Wait(5.0);
    EXPECT_EQ(HeavyCount(), 1);
    EXPECT_EQ(timeText->text, label);
    EXPECT_TRUE(failPanel->ActiveSelf());
}

// The first frame only brings the label to "00"; the fail takes one more frame.
TEST_F(FlowTest, ALimitOfZeroFailsOnTheSecondFrame) {
    levels[0].properties->timedata = 0.0f;
    SpawnBus();
    StepFrames(1);
    EXPECT_EQ(timeText->text, "00");
    EXPECT_EQ(HeavyCount(), 0);
    StepFrames(1);
    EXPECT_EQ(HeavyCount(), 1);
}

TEST_F(FlowTest, PausingHoldsTheCountdown) {
    SpawnBus();
    StepFrames(60);
    const std::string label = timeText->text;
    ui->OnPauseClick();
    // 600 rounds of 60 frames make ten minutes, well past the 240 s limit, so a countdown that ran
    // on while paused would have failed the level.
    for (int i = 0; i < 60 * 600; i += 60) {
        StepFrames(60);
    }
    EXPECT_EQ(timeText->text, label);
    EXPECT_EQ(HeavyCount(), 0);
    ui->OnResumeClick();
    StepFrames(60);
    EXPECT_NE(timeText->text, label);
}

TEST_F(FlowTest, ReactivatingALevelPlacesTheBusAgainAndResumesTheCountdown) {
    SpawnBus();
    StepFrames(120);
    // Away from the start point, so that being placed again shows.
    busProperties->GetTransform().SetPosition({7.0f, 0.0f, 7.0f});
    levels[0].properties->Owner().SetActive(false);
    // Activation itself places the bus: no frame is stepped before the check.
    levels[0].properties->Owner().SetActive(true);
    EXPECT_EQ(busProperties->GetTransform().Position(), levels[0].start->GetTransform().Position());
    // 120 frames are 2 s, and switching the level off and on does not reset them. The tolerance is
    // a little over one frame.
    EXPECT_NEAR(levels[0].properties->ElapsedSeconds(), 2.0f, 0.02f);
}

} // namespace
} // namespace playtest
