// The level selection's records: each level's best time and its stars, as the store holds them.

#include "engine/store/memory_progress_store.h"
#include "engine/ui/icon.h"
#include "engine/ui/text.h"
#include "frontend/LevelRecords.h"
#include "progress/progress_keys.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

namespace {

// Zero stands for no record and gives an empty text. Part seconds go up to the next whole one:
// 64.2 becomes 65, shown as 1:05. Seconds keep two digits, while minutes take as many as they
// need.
TEST(LevelRecordsFormat, TheBestTimeInMinutesAndSecondsRoundedUp) {
    const std::pair<float, const char*> rows[] = {
        {0.0f, ""}, // never finished
        {59.0f, "Best 0:59"},
        {64.2f, "Best 1:05"}, // never shown faster than it was
        {600.0f, "Best 10:00"},
    };
    for (const auto& [seconds, text] : rows) {
        EXPECT_EQ(LevelRecords::FormatBest(seconds), text) << seconds;
    }
}

class LevelRecordsTest : public enginetest::EngineTest {};

TEST_F(LevelRecordsTest, EachLevelShowsItsBestTimeAndItsStars) {
    // The store goes in before the LevelRecords component is created, so the saved values are
    // there when it first reads them.
    auto& store = world().Provide<engine::ProgressStore>(std::make_unique<engine::MemoryProgressStore>());
    store.SetFloat(progress::BestTimeKey(0), 70.0f);
    store.SetInt(progress::StarsKey(0), 2);
    // Levels count from 0 in the keys, so a value of 1 opens indices 0 and 1 and leaves index 2
    // locked.
    store.SetInt(progress::kLevelUnlocked, 1); // level 1 playable, level 2 locked
    auto& menu = world().CreateObject("Menu");
    LevelRecords* records = nullptr;
    std::vector<engine::Text*> labels;
    std::vector<engine::SceneObject*> rows;
    std::vector<std::vector<engine::Icon*>> pips(3);
    {
        // The component is added while its lists are still empty. The batch spans the filling of
        // them, and the inner braces end it before the first frame is stepped.
        engine::World::LifecycleBatch batch(world());
        records = &menu.AddComponent<LevelRecords>();
        for (int j = 0; j < 3; ++j) {
            labels.push_back(&world().CreateObject("Best", &menu).AddComponent<engine::Text>());
            rows.push_back(&world().CreateObject("Stars", &menu));
            for (int i = 0; i < 3; ++i) {
                pips[j].push_back(&world().CreateObject("Star", rows.back()).AddComponent<engine::Icon>());
            }
            // Both lists are matched to levels by position, so entry j must belong to level j in
            // each.
            records->bestTimes.emplace_back(labels.back());
            records->stars.emplace_back(rows.back());
        }
    }
    StepFrames(1);
    EXPECT_EQ(labels[0]->text, "Best 1:10");
    // Nothing was stored for index 1, so its time reads as never finished.
    EXPECT_EQ(labels[1]->text, "") << "a level never finished shows no time";
    EXPECT_EQ(pips[0][0]->color, LevelRecords::kStarEarned);
    EXPECT_EQ(pips[0][1]->color, LevelRecords::kStarEarned);
    // Two stars were stored, so the first two pips are earned and the third is missing.
    EXPECT_EQ(pips[0][2]->color, LevelRecords::kStarMissing);
    EXPECT_EQ(pips[1][0]->color, LevelRecords::kStarMissing);
    EXPECT_TRUE(rows[1]->ActiveSelf()) << "a playable level shows the stars it can earn";
    // The whole row is switched off for a locked level, rather than its pips being recoloured.
    EXPECT_FALSE(rows[2]->ActiveSelf()) << "a locked level's lock stands where its stars would";
}

} // namespace
