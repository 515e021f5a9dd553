/*
 * Checks the functions that read and write the player's saved progress: the names and types of the
 * keys, and the rules for unlocking, coins, buses, volume, stars, best times and settings. Each
 * test that needs a store makes its own in memory, so no test sees what another wrote. Many go
 * through a table whose rows hold the state before, the expected result and often the reason.
 * Where a rule exists both as a plain calculation and as a step on the store, as with unlocking,
 * the same rows go through both. An empty store stands for a fresh install.
 */
#include "engine/store/memory_progress_store.h"
#include "progress/progress_keys.h"

#include <climits>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

using engine::ProgressType;

TEST(ProgressKeys, LiteralsAreTheSaveFormat) {
    // A renamed key loses a player's progress: these are the texts saves hold.
    const std::pair<std::string_view, const char*> fixed[] = {
        {progress::kLevelSelected, "LevelSelected"},
        {progress::kLevelUnlocked, "LevelUnlocked"},
        {progress::kTotalCoins, "TotalCoins"},
        {progress::kCarNo, "CarNo"},
        {progress::kVolume, "Volume"},
        {progress::kCoins, "Coins"},
        {progress::kIsFirstLaunch, "IsFirstLaunch"},
        {progress::kNotificationTime, "NotificationTime"},
        {progress::kTouchControls, "TouchControls"},
        {progress::kTiltSteering, "TiltSteering"},
        {progress::kNext, "Next"},
        {progress::kSteering, "Steering"},
        {progress::kLevel, "Level"},
        {progress::kRemindersOff, "RemindersOff"},
        {progress::kVibrationOff, "VibrationOff"},
        {progress::kCameraDistance, "CameraDistance"},
        {progress::kRelaxedTimer, "RelaxedTimer"},
        {progress::kLargeText, "LargeText"},
        {progress::kColourSafe, "ColourSafeMarkers"},
        {progress::kGraphicsQuality, "GraphicsQuality"},
        {progress::kDemoAds, "DemoAds"},
    };
    for (const auto& [constant, literal] : fixed) {
        EXPECT_EQ(constant, literal);
    }
    // The numbers in these keys start at 1 and the array at 0, so kLevelFlags[0] is "Level1". The
    // bare "Level" in the table above is a key of its own.
    for (int k = 1; k <= 24; ++k) {
        EXPECT_EQ(progress::kLevelFlags[k - 1], "Level" + std::to_string(k));
    }
    for (int k = 1; k <= 20; ++k) {
        EXPECT_EQ(progress::kStarCounts[k - 1], "FS" + std::to_string(k));
    }
}

TEST(ProgressKeys, TableListsEveryFixedKeyOnceWithItsType) {
    std::set<std::string_view> seen;
    for (const auto& info : progress::kKeys) {
        // insert reports false in `second` when the key is already in the set, which is how a key
        // listed twice shows up.
        EXPECT_TRUE(seen.insert(info.key).second) << info.key << " listed twice";
        // Two keys hold floats and one a string; the rest must be listed as Int. A new key of
        // another type has to be added to these conditions.
        const bool isFloat = info.key == progress::kVolume || info.key == progress::kCameraDistance;
        const bool isString = info.key == progress::kNotificationTime;
        EXPECT_EQ(info.type, isFloat    ? ProgressType::Float
                             : isString ? ProgressType::String
                                        : ProgressType::Int)
            << info.key;
    }
    // 65 in all: the 21 single keys of the test above, 24 level flags and 20 star counts. Adding a
    // key to kKeys means raising this sum as well.
    EXPECT_EQ(seen.size(), 13u + 8u + 24u + 20u);
}

TEST(ProgressKeys, BuyKeyIsDecimalWithoutSignOrLeadingZeros) {
    const std::pair<int, const char*> rows[] = {
        {0, "Buy0"}, {3, "Buy3"}, {10, "Buy10"}, {105, "Buy105"}, {INT_MAX, "Buy2147483647"},
    };
    for (const auto& [bus, key] : rows) {
        EXPECT_EQ(progress::BuyKey(bus), key);
    }
    // A negative bus is a broken precondition that ends the process, not an error handed back.
    // EXPECT_DEATH runs the call in a child process and looks for the text in what it prints to
    // stderr.
    EXPECT_DEATH(progress::BuyKey(-1), "no sign");
}

TEST(ProgressKeys, AFreshInstall) {
    engine::MemoryProgressStore store;
    EXPECT_EQ(progress::TotalCoins(store), 0);
    EXPECT_EQ(progress::LevelSelected(store), 0) << "the first level is chosen";
    EXPECT_EQ(progress::CarNo(store), 0) << "bus 0 is loaded";
    const int unlocked = progress::LevelUnlocked(store);
    // The loop starts at 1 because button 0 is outside this rule: the function answers false for
    // it even when levels are unlocked.
    for (int i = 1; i < 10; ++i) {
        EXPECT_FALSE(progress::IsLevelButtonUnlocked(i, unlocked)) << "only the first level is playable";
    }
    const auto volume = progress::RestoreMasterVolume(store);
    // Nothing stored reads as 0, which counts as never set: the game plays at full volume and the
    // slider is left where it is.
    EXPECT_EQ(volume.masterVolume, 1.0f);
    EXPECT_FALSE(volume.setSlider);
    EXPECT_TRUE(progress::IsBusBought(store, 0));
    for (int bus = 1; bus <= 5; ++bus) {
        EXPECT_FALSE(progress::IsBusBought(store, bus));
    }
    EXPECT_EQ(progress::Level(store), 0) << "no classic level chosen";
    EXPECT_EQ(progress::LevelFlag(store, 2), 0);
    EXPECT_EQ(progress::LitStars(progress::StarCount(store, 1)), 0);
    // This check stands last so that it covers all the reads above; a getter that stored its
    // default would leave an entry behind.
    EXPECT_TRUE(store.ListEntries().empty()) << "reading writes nothing";
}

TEST(ProgressKeys, UnlockRule) {
    // With L selected, U unlocked and N levels, the result is L + 1 when L >= U and L < N, and U
    // otherwise. For L 2, U 2, N 5 that gives 3; for L 4, U 4, N 4 the selection is past the end
    // and 4 stays. Since L is below N whenever 1 is added, the sum cannot overflow.
    struct Row {
        int selected, unlocked, count, expected;
        const char* why;
    };
    const Row rows[] = {
        {0, 0, 5, 1, "first level on a fresh install unlocks the second"},
        {0, 1, 5, 1, "the same level again changes nothing"},
        {2, 2, 5, 3, "the newest unlocked level unlocks the next"},
        {1, 2, 5, 2, "an older level changes nothing"},
        {0, 2, 5, 2, "an older level changes nothing"},
        {4, 4, 5, 5, "the last level stores the number of levels"},
        {3, 4, 4, 4, "the last level of a four-level list, already counted"},
        {4, 4, 4, 4, "a selection outside the list changes nothing"},
        {3, 0, 5, 4, "the rule only asks L >= U: a later level jumps ahead"},
        {-1, 0, 5, 0, "signed: a negative selection is below U"},
        {-1, -3, 5, 0, "signed: both negative and L >= U"},
        {0, 0, 0, 0, "an empty list unlocks nothing"},
        {INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX, "no overflow at the top"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(progress::UnlockedAfterCompletion(row.selected, row.unlocked, row.count), row.expected)
            << row.why;

        engine::MemoryProgressStore store;
        progress::SetLevelSelected(store, row.selected);
        progress::SetLevelUnlocked(store, row.unlocked);
        // ApplyUnlockRule returns whether the stored value changed, so the expected answer follows
        // from comparing the row's result with the value before.
        EXPECT_EQ(progress::ApplyUnlockRule(store, row.count), row.expected != row.unlocked) << row.why;
        EXPECT_EQ(progress::LevelUnlocked(store), row.expected) << row.why;
    }
}

TEST(ProgressKeys, CompletingTheFirstLevelTwiceOnAFreshInstall) {
    engine::MemoryProgressStore store;
    for (int completion = 1; completion <= 2; ++completion) {
        // The reward depends on the level alone, not on whether it was finished before, so level 0
        // pays 5 both times. The unlock rule moves on the first pass only: the second finds L 0
        // below U 1 and leaves it.
        progress::AddCoinsSaturating(store, progress::kTotalCoins,
                                     progress::LevelReward(progress::LevelSelected(store)));
        progress::ApplyUnlockRule(store, 5);
        EXPECT_EQ(progress::TotalCoins(store), 5 * completion) << "pays each time";
        EXPECT_EQ(progress::LevelUnlocked(store), 1);
    }
}

TEST(ProgressKeys, LockDisplay) {
    // "LevelUnlocked" 3 with ten buttons: 1 to 3 unlocked, 4 to 9 keep their locked look, and 0 is
    // never touched (the scene has it playable).
    for (int i = 0; i < 10; ++i) {
        // A button is open when its index is from 1 up to the stored number, both ends included.
        EXPECT_EQ(progress::IsLevelButtonUnlocked(i, 3), i >= 1 && i <= 3) << i;
    }
    // After the last of n levels "LevelUnlocked" is n: every button from 1 on is usable.
    for (int i = 1; i < 10; ++i) {
        EXPECT_TRUE(progress::IsLevelButtonUnlocked(i, 10)) << i;
    }
    EXPECT_FALSE(progress::IsLevelButtonUnlocked(0, 10));
    // A stored value below 0 opens nothing, just like 0.
    EXPECT_FALSE(progress::IsLevelButtonUnlocked(1, -5));
}

TEST(ProgressKeys, LevelRewardAndCoinsThatNeverWrap) {
    // The reward is 5 × (selected + 1), so level 3 pays 20. It is held between 0 and INT_MAX: the
    // product for INT_MAX would not fit an int, and a negative selection pays nothing.
    const std::pair<int, int> rewards[] = {
        {0, 5},       {1, 10}, {3, 20}, {9, 50}, {-1, 0}, {-5, 0}, {INT_MAX, INT_MAX},
        {INT_MIN, 0}, // never below 0
    };
    for (const auto& [selected, reward] : rewards) {
        EXPECT_EQ(progress::LevelReward(selected), reward) << selected;
    }

    struct Row {
        int balance;
        // The amount is 64 bits wide, so a large sum reaches the function whole and is cut to the
        // int range only there. The rows with INT64_MIN and INT64_MAX check that adding the
        // balance does not overflow even that width.
        std::int64_t amount;
        int expected;
    };
    const Row sums[] = {
        {0, 5, 5},
        {INT_MAX - 3, 5, INT_MAX},       // an addition stops at the top
        {INT_MAX, 100LL * 505, INT_MAX}, // the further step at completion, on a full balance
        {3, -5, 0},                      // a subtraction stops at 0: no step leaves a balance below it
        {5, INT64_MIN, 0},
        {-5, INT64_MAX, INT_MAX},
        {100, -100, 0},
        {-2020, 5, 5},       // a balance a hand edit left below 0 counts as 0
        {INT_MIN, 505, 505}, // the lowest integer too
    };
    for (const Row& row : sums) {
        SCOPED_TRACE(::testing::Message() << row.balance << " + " << row.amount);
        engine::MemoryProgressStore store;
        progress::SetTotalCoins(store, row.balance);
        // The function returns the balance it has just stored, so the returned and the stored
        // value are checked against the same number. A negative balance is lifted to 0 before the
        // amount is added: -2020 and 5 give 5, not 0.
        EXPECT_EQ(progress::AddCoinsSaturating(store, progress::kTotalCoins, row.amount), row.expected);
        EXPECT_EQ(progress::TotalCoins(store), row.expected);
    }
    engine::MemoryProgressStore store;
    // Coins is a different key from TotalCoins. The same function takes the key as an argument and
    // holds both to the same limits.
    progress::SetCoins(store, INT_MAX - 10);
    progress::AddCoinsSaturating(store, progress::kCoins, 50);
    EXPECT_EQ(progress::Coins(store), INT_MAX) << "the ad reward counter saturates too";
}

TEST(ProgressKeys, BusPurchase) {
    struct Row {
        int balance;
        int flag; // 0: never bought (not stored)
        int bus, price;
        bool bought;
        int balanceAfter;
        int flagAfter;
        const char* why;
    };
    const Row rows[] = {
        {5000, 0, 1, 5000, true, 0, 1, "exactly the price buys"},
        {20000, 0, 4, 15000, true, 5000, 1, "the balance keeps the rest"},
        {4999, 0, 1, 5000, false, 4999, 0, "a short balance changes nothing"},
        {9000, 2, 2, 7000, false, 9000, 2, "a flag of 2 counts as bought: no second charge"},
        {9000, -1, 2, 7000, false, 9000, -1, "any flag but 0 counts as bought"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        engine::MemoryProgressStore store;
        progress::SetTotalCoins(store, row.balance);
        // A flag of 0 is left out of the store, not written, so these rows test a bus whose key
        // does not exist at all.
        if (row.flag != 0) {
            store.SetInt(progress::BuyKey(row.bus), row.flag);
        }
        // A purchase takes the price and writes the flag together: 20000 - 15000 leaves 5000 with
        // a flag of 1. A refusal must leave both as they were, even a flag such as -1, which is
        // not tidied to 1.
        EXPECT_EQ(progress::TryBuyBus(store, row.bus, row.price), row.bought) << row.why;
        EXPECT_EQ(progress::TotalCoins(store), row.balanceAfter) << row.why;
        EXPECT_EQ(progress::BuyFlag(store, row.bus), row.flagAfter) << row.why;
        EXPECT_TRUE(progress::IsBusBought(store, row.bus) == (row.flagAfter != 0)) << row.why;
    }
}

TEST(ProgressKeys, BusZeroIsAlwaysOwnedAndItsFlagNeverWritten) {
    engine::MemoryProgressStore store;
    progress::SetTotalCoins(store, 100000);
    // The price is 0 and the balance ample, so money is no ground for refusing. The answer is
    // false because bus 0 is owned already and there is nothing to buy.
    EXPECT_FALSE(progress::TryBuyBus(store, 0, 0));
    EXPECT_EQ(progress::TotalCoins(store), 100000);
    // The one entry is the TotalCoins set above.
    EXPECT_EQ(store.ListEntries().size(), 1u) << "no Buy0 written";
    store.SetInt("Buy0", 0);
    EXPECT_TRUE(progress::IsBusBought(store, 0)) << "whatever its flag holds";
    store.SetInt("Buy0", 7);
    EXPECT_TRUE(progress::IsBusBought(store, 0));
}

TEST(ProgressKeys, MasterVolumeAtStart) {
    // 0.0 serves as the mark for never set: it gives a master volume of 1 and leaves the slider
    // alone. Other stored values go through unchanged and the slider is set to them. The test is
    // an exact comparison with zero, so -0.0 falls on the unset side and 1e-7 does not.
    struct Row {
        float stored;
        float master;
        bool setSlider;
    };
    const Row rows[] = {
        {0.25f, 0.25f, true}, {1.0f, 1.0f, true}, {0.0f, 1.0f, false}, // stored 0.0 means never set
        {-0.0f, 1.0f, false},                                          // equal to 0.0
        {1e-7f, 1e-7f, true},                                          // only exactly 0.0 counts as never set
    };
    for (const Row& row : rows) {
        const auto volume = progress::MasterVolumeAtStart(row.stored);
        EXPECT_EQ(volume.masterVolume, row.master) << row.stored;
        EXPECT_EQ(volume.setSlider, row.setSlider) << row.stored;
    }
    // The slider moved to 0 stores 0.0; the next start is at full volume again.
    engine::MemoryProgressStore store;
    progress::SetVolume(store, 0.0f);
    EXPECT_EQ(progress::RestoreMasterVolume(store).masterVolume, 1.0f);
}

TEST(ProgressKeys, StarCountsLightOneToThree) {
    // Counts outside 1 to 3 light nothing: 4 gives 0 and is not cut down to 3.
    const std::pair<int, int> rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}};
    for (const auto& [count, lit] : rows) {
        EXPECT_EQ(progress::LitStars(count), lit) << count;
    }
    engine::MemoryProgressStore store;
    // The key is written here as plain text and read back by number, which ties the last number of
    // each family, 20 and 24, to the key it stands for.
    store.SetInt("FS20", 3);
    EXPECT_EQ(progress::StarCount(store, 20), 3);
    store.SetInt("Level24", 1);
    EXPECT_EQ(progress::LevelFlag(store, 24), 1);
}

TEST(ProgressKeys, FamiliesAreNumberedAsTheGameWritesThem) {
    // Best times and stars are numbered from 0 by the level's index, unlike the FS and Level
    // families, which start at 1.
    EXPECT_EQ(progress::BestTimeKey(0), "BestTime0");
    EXPECT_EQ(progress::StarsKey(12), "Stars12");
    // KeyType answers nullopt for a name that is not a key, so a numbered name has to match
    // exactly what the key functions write. Stars run from 0 to 999, which makes Stars1000 the
    // first one too many.
    struct Row {
        const char* key;
        std::optional<ProgressType> type;
    };
    const Row rows[] = {
        {"Buy0", ProgressType::Int},
        {"Buy5", ProgressType::Int}, // the price table's last row
        {"Buy6", std::nullopt},      // no such bus
        {"Buy03", std::nullopt},     // BuyKey never writes a leading zero
        {"Buy-1", std::nullopt},     // nor a sign
        {"Buy", std::nullopt},
        {"BestTime7", ProgressType::Float},
        {"Stars999", ProgressType::Int},
        {"Stars1000", std::nullopt}, // beyond kMaxLevels
        {"TotalCoins", ProgressType::Int},
        {"CameraDistance", ProgressType::Float},
        {"totalcoins", std::nullopt}, // keys are compared exactly
        {"Gems", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(progress::KeyType(row.key), row.type) << row.key;
    }
}

TEST(ProgressKeys, ValuesOutsideWhatTheGameWritesAreNamed) {
    struct Row {
        const char* name;
        // The literal's type decides the stored type: 1.0f is a float and 1 an int. The volume
        // given as an int is refused for its type although the number itself is in range.
        engine::ProgressEntry entry;
        const char* problem; // "" for a value the game writes
    };
    const Row rows[] = {
        {"the largest balance", {"TotalCoins", 2147483647}, ""},
        {"a negative balance", {"TotalCoins", -1}, "\"TotalCoins\": expected at least 0, found -1"},
        {"bus 4", {"CarNo", 4}, ""},
        {"bus 5, not in the showroom", {"CarNo", 5}, "\"CarNo\": expected 0 to 4, found 5"},
        {"full volume", {"Volume", 1.0f}, ""},
        {"an int for the volume", {"Volume", 1}, "\"Volume\" holds float, not int"},
        {"a setting switched on", {"RelaxedTimer", 1}, ""},
        {"a setting's unknown value", {"GraphicsQuality", 3}, "expected 0 to 2, found 3"},
        {"the on-screen controls hidden", {"TouchControls", 2}, ""},
        {"tilt steering", {"TiltSteering", 1}, ""},
        {"the controls choice, kept in the two keys above",
         {"ControlMode", 1},
         "is not a key the game keeps"},
        {"no reminder clock yet", {"NotificationTime", std::string()}, ""},
        {"a reminder clock", {"NotificationTime", std::string("2026-03-01T09:30:00.0000000+01:00")}, ""},
        {"a reminder clock that is no moment", {"NotificationTime", std::string("soon")}, "is not a moment"},
        {"an unknown key", {"Gems", 3}, "\"Gems\" is not a key the game keeps"},
    };
    for (const Row& row : rows) {
        const std::string problem = progress::ValueProblem(row.entry);
        // A good value must give no message at all, and that needs its own comparison: searching
        // for an empty text succeeds in any message, so the find below would pass whatever came
        // back.
        if (std::string(row.problem).empty()) {
            EXPECT_EQ(problem, "") << row.name;
        } else {
            EXPECT_NE(problem.find(row.problem), std::string::npos) << row.name << ": " << problem;
        }
    }
}

TEST(ProgressKeys, EverySettingLeftAloneIsTheDesignsBehaviour) {
    engine::MemoryProgressStore store;
    // Reminders and vibration count as on with nothing stored, although a missing int reads as 0:
    // their keys are RemindersOff and VibrationOff.
    EXPECT_TRUE(progress::RemindersOn(store));
    EXPECT_TRUE(progress::VibrationOn(store));
    EXPECT_EQ(progress::GetControlMode(store), progress::ControlMode::OnScreen);
    EXPECT_EQ(progress::CameraDistance(store), 1.0f);
    EXPECT_EQ(progress::TimeLimitScale(store), 1.0f);
    EXPECT_FALSE(progress::LargeText(store));
    EXPECT_FALSE(progress::ColourSafeMarkers(store));
    EXPECT_EQ(progress::GetGraphicsQuality(store), progress::GraphicsQuality::High);

    progress::SetRemindersOn(store, false);
    progress::SetVibrationOn(store, false);
    progress::SetControlMode(store, progress::ControlMode::KeysAndPad);
    progress::SetCameraDistance(store, 5.0f);
    store.SetInt(progress::kRelaxedTimer, 1);
    EXPECT_FALSE(progress::RemindersOn(store));
    EXPECT_FALSE(progress::VibrationOn(store));
    EXPECT_EQ(progress::GetControlMode(store), progress::ControlMode::KeysAndPad);
    EXPECT_EQ(progress::CameraDistance(store), progress::kMaxCameraDistance) << "held within its range";
    // A level of 120 s then runs for 180 s. This is how a level can be completed after its own
    // limit, a case the star rules have to cover.
    EXPECT_EQ(progress::TimeLimitScale(store), 1.5f);
    // A stored value no version writes reads as the default, never as something undefined.
    store.SetInt(progress::kTouchControls, 7);
    // The same default must come back for a number above the known range, 7, and for one below it,
    // -1.
    store.SetInt(progress::kGraphicsQuality, -1);
    EXPECT_EQ(progress::GetControlMode(store), progress::ControlMode::OnScreen);
    EXPECT_EQ(progress::GetGraphicsQuality(store), progress::GraphicsQuality::High);
}

TEST(ProgressKeys, TheControlsChoiceWritesTheTouchAndTiltKeys) {
    // One choice is kept in two keys. Choosing buttons or tilt turns a touch value of 2 into 0 and
    // keeps 0 or 1; choosing keys and pad writes 2 and clears the tilt. So a value of 1 does not
    // survive a visit to keys and pad: it becomes 2, and going back to buttons gives 0.
    struct Row {
        const char* name;
        int touchBefore; // "TouchControls" before the choice
        int tiltBefore;  // "TiltSteering" before the choice
        progress::ControlMode choice;
        int touchAfter;
        int tiltAfter;
    };
    using Mode = progress::ControlMode;
    const Row rows[] = {
        {"buttons from the defaults", 0, 0, Mode::OnScreen, 0, 0},
        {"tilt keeps the buttons for the mouse", 1, 0, Mode::Tilt, 1, 1},
        {"buttons again keep them for the mouse", 1, 1, Mode::OnScreen, 1, 0},
        {"keys and pad hide them and stop the tilt", 1, 1, Mode::KeysAndPad, 2, 0},
        {"buttons after keys and pad show on a touch screen", 2, 0, Mode::OnScreen, 0, 0},
        {"tilt after keys and pad", 2, 0, Mode::Tilt, 0, 1},
    };
    for (const Row& row : rows) {
        engine::MemoryProgressStore store;
        store.SetInt(progress::kTouchControls, row.touchBefore);
        store.SetInt(progress::kTiltSteering, row.tiltBefore);
        progress::SetControlMode(store, row.choice);
        EXPECT_EQ(store.GetInt(progress::kTouchControls), row.touchAfter) << row.name;
        EXPECT_EQ(store.GetInt(progress::kTiltSteering), row.tiltAfter) << row.name;
        // The choice must read back as made, whatever the two keys held before.
        EXPECT_EQ(progress::GetControlMode(store), row.choice) << row.name;
    }
    // Hidden controls win over a tilt set by hand: nothing on screen, and the tilt steers nothing.
    engine::MemoryProgressStore store;
    // Both keys are written directly because SetControlMode clears the tilt when it writes 2, and
    // so would not produce this pair.
    store.SetInt(progress::kTouchControls, 2);
    store.SetInt(progress::kTiltSteering, 1);
    EXPECT_EQ(progress::GetControlMode(store), Mode::KeysAndPad);
    EXPECT_FALSE(progress::TiltSteering(store));
    EXPECT_FALSE(progress::TouchControlsForMouse(store));
}

TEST(ProgressKeys, StarsAreEarnedByTheTimeLeftOfTheLevelsOwnLimit) {
    struct Row {
        float elapsed;
        int stars;
    };
    // Both borders belong to the better result. With a limit of 120 s, 60 s leaves exactly half
    // and earns three stars, while 60.5 s leaves 59.5 and earns two; 90 s leaves exactly a quarter
    // and still earns two. A finish after the limit earns one, not none.
    const Row rows[] = {
        {10.0f, 3}, {60.0f, 3},               // half of 120 s left: still three
        {60.5f, 2}, {90.0f, 2},               // a quarter left: still two
        {90.5f, 1}, {120.0f, 1}, {170.0f, 1}, // past the limit, as the relaxed timer allows: one
    };
    for (const Row& row : rows) {
        EXPECT_EQ(progress::StarsForTime(row.elapsed, 120.0f), row.stars) << row.elapsed << " s of 120";
    }
}

TEST(ProgressKeys, ACompletionKeepsTheBestTimeAndTheMostStars) {
    engine::MemoryProgressStore store;
    // No time kept reads as 0, and 100 is not below 0, so the first run needs a case of its own to
    // count as the best. 20 of 120 s are left, under the quarter of 30, hence one star.
    EXPECT_TRUE(progress::RecordCompletion(store, 2, 100.0f, 120.0f)) << "the first is the best";
    EXPECT_EQ(progress::BestTime(store, 2), 100.0f);
    EXPECT_EQ(progress::Stars(store, 2), 1);
    // A faster run replaces the time, and its 70 s left are more than half of 120, so the stars
    // rise from one to three.
    EXPECT_TRUE(progress::RecordCompletion(store, 2, 50.0f, 120.0f));
    EXPECT_EQ(progress::BestTime(store, 2), 50.0f);
    EXPECT_EQ(progress::Stars(store, 2), 3);
    // This run alone would earn two stars, with 40 of 120 s left. Time and stars are each compared
    // with what is stored, so neither gets worse, and the return value is false because the time
    // is no new best.
    EXPECT_FALSE(progress::RecordCompletion(store, 2, 80.0f, 120.0f)) << "slower: the best stays";
    EXPECT_EQ(progress::BestTime(store, 2), 50.0f);
    EXPECT_EQ(progress::Stars(store, 2), 3) << "stars are never taken back";
    EXPECT_EQ(progress::BestTime(store, 0), 0.0f) << "other levels are untouched";
}

} // namespace
