/*
 * Exercises the seeded and the scripted random source through the same call, RandomRange(minimum,
 * maxExclusive). The seeded one is held to repeatable sequences, an even spread and its answers
 * for degenerate ranges. The scripted one takes its numbers from Queue in order, fits them to the
 * range asked for and records each request, so a test can choose an outcome and then look at what
 * was asked.
 */
#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(Random, SameSeedGivesTheSameNumbers) {
    engine::SeededRandom a(42), b(42), c(43);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 100; ++i) {
        fromA.push_back(a.RandomRange(0, 1000));
        fromB.push_back(b.RandomRange(0, 1000));
        fromC.push_back(c.RandomRange(0, 1000));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    // Pinned: the generator is specified by the standard and the mapping to the range is our own,
    // so a seed gives these numbers on every platform and standard library.
    engine::SeededRandom pinned(7);
    std::vector<int> drawn;
    for (int i = 0; i < 5; ++i) {
        drawn.push_back(pinned.RandomRange(0, 10));
    }
    EXPECT_EQ(drawn, (std::vector<int>{5, 2, 1, 6, 3}));
}

TEST(Random, RangeIsHalfOpenAndUniform) {
    engine::SeededRandom random(1);
    std::array<int, 3> counts{};
    for (int i = 0; i < 30000; ++i) {
        int v = random.RandomRange(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        // Adding one turns -1, 0 and 1 into slots 0, 1 and 2; the ASSERTs above leave the test
        // before a bad value could index outside the array.
        ++counts[static_cast<std::size_t>(v + 1)];
    }
    for (int count : counts) {
        // The standard deviation of each count is about 82, so 400 is nearly five of them, and the
        // fixed seed makes the outcome repeatable.
        EXPECT_NEAR(count, 10000, 400) << "each of three values about a third of the time";
    }
    EXPECT_EQ(random.RandomRange(5, 5), 5) << "an empty range gives its minimum";
    EXPECT_EQ(random.RandomRange(5, 2), 5);
    EXPECT_EQ(random.RandomRange(0, 1), 0);
    // This range spans 2^32 - 1 values, more than a signed 32-bit difference can hold.
    int wide = random.RandomRange(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, ScriptedRandomHandsOutQueuedNumbersInsideTheRange) {
    engine::ScriptedRandom random;
    random.Queue(2);
    random.Queue(9);
    EXPECT_EQ(random.RandomRange(0, 3), 2);
    EXPECT_EQ(random.RandomRange(0, 3), 2) << "9 is clamped to the largest value of the range";
    EXPECT_EQ(random.RandomRange(0, 3), 0) << "an empty queue gives the minimum";
    ASSERT_EQ(random.Requests().size(), 3u);
    EXPECT_EQ(random.Requests()[0].maxExclusive, 3);
}

} // namespace
