// The star ratings: 1 to 3 stars per level from "FS" + k, only ever switched on.

#include "classic/Stars.h"
#include "tests/classic/classic_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using classictest::ClassicTest;

class StarsTest : public ClassicTest {
protected:
    // The star objects start out active, so an entry that ends up dark was switched off by the
    // component. The list is filled before any frame runs.
    Stars& MakeStars(int count) {
        auto& stars = world().CreateObject("Stars").AddComponent<Stars>();
        for (int i = 0; i < count; ++i) {
            stars.FilledStars.emplace_back(&world().CreateObject("Star" + std::to_string(i)));
        }
        return stars;
    }
    // Indices come out in ascending order, so back() of the result is the highest lit entry.
    static std::vector<int> Lit(const Stars& stars) {
        std::vector<int> lit;
        for (std::size_t i = 0; i < stars.FilledStars.size(); ++i) {
            if (stars.FilledStars[i]->ActiveSelf()) {
                lit.push_back(static_cast<int>(i));
            }
        }
        return lit;
    }
};

TEST_F(StarsTest, RatingsLightTheirLevelsStars) {
    // {"FS" key values, entries lit}: 4 and -1 are no rating; entry 60 lies past the 60 stars.
    struct Row {
        std::vector<std::pair<std::string, int>> ratings;
        std::vector<int> lit;
    };
    const Row rows[] = {
        {{}, {}},
        {{{"FS1", 1}}, {0}},
        {{{"FS1", 2}}, {0, 1}},
        {{{"FS1", 3}, {"FS20", 1}}, {0, 1, 2, 57}},
        {{{"FS5", 4}, {"FS6", -1}}, {}},
        {{{"FS20", 3}}, {57, 58, 59, 60}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row " << (&row - rows));
        ResetWorld();
        // Each row gets a store of its own, and the fixture's pointer has to move to it before
        // SetInt, or the ratings would miss the world under test.
        store = &world().Provide<engine::ProgressStore>(std::make_unique<engine::MemoryProgressStore>());
        for (const auto& [key, value] : row.ratings) {
            store->SetInt(key, value);
        }
        Stars& stars = MakeStars(61);
        StepFrames(2);
        std::vector<int> expected = row.lit;
        // The FS20 row already lists 60; the others get it added here. empty() is asked first
        // because back() on an empty vector is undefined.
        if (row.lit.empty() || row.lit.back() != 60) {
            expected.push_back(60); // never touched: it keeps the state the scene gave it
        }
        EXPECT_EQ(Lit(stars), expected);
    }
}

TEST_F(StarsTest, ARatingThatDropsWhileOpenLeavesTheHigherOneShown) {
    SetInt("FS2", 1);
    Stars& stars = MakeStars(60);
    StepFrames(1);
    // Level k's stars begin at entry 3 x (k - 1), so level 2 has entries 3 to 5.
    EXPECT_EQ(Lit(stars), std::vector<int>{3});
    SetInt("FS2", 3);
    StepFrames(1);
    EXPECT_EQ(Lit(stars), (std::vector<int>{3, 4, 5}));
    SetInt("FS2", 1);
    StepFrames(1);
    EXPECT_EQ(Lit(stars), (std::vector<int>{3, 4, 5}));
    SetInt("FS2", 0);
    StepFrames(1);
    EXPECT_EQ(Lit(stars), (std::vector<int>{3, 4, 5}));
}

TEST_F(StarsTest, FewerThanSixtyStarsIsAnErrorThatTouchesNothing) {
    SetInt("FS1", 3);
    Stars& stars = MakeStars(59);
    // With FS1 at 3 a working component would light entry 1 and darken entries 3 to 58; finding
    // neither shows that it did nothing.
    stars.FilledStars[1]->SetActive(false);
    StepFrames(3);
    std::vector<int> all;
    for (int i = 0; i < 59; ++i) {
        if (i != 1) {
            all.push_back(i);
        }
    }
    EXPECT_EQ(Lit(stars), all);
    // Three frames ran, so the shortage is reported once and not on each frame.
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(LogHas("Stars on \"Stars\": FilledStars holds 59 entries, at least 60 are needed"));
}

} // namespace
