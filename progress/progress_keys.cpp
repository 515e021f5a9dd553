#include "progress/progress_keys.h"

#include "engine/base/assert.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace progress {

std::string BuyKey(int bus) {
    ENGINE_ASSERT(bus >= 0, "bus numbers start at 0: a purchase key has no sign");
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, bus).ptr;
    std::string key(kBuyPrefix);
    key.append(digits, end);
    return key;
}

int LevelSelected(engine::ProgressStore& store) {
    return store.GetInt(kLevelSelected);
}
void SetLevelSelected(engine::ProgressStore& store, int level) {
    store.SetInt(kLevelSelected, level);
}
int LevelUnlocked(engine::ProgressStore& store) {
    return store.GetInt(kLevelUnlocked);
}
void SetLevelUnlocked(engine::ProgressStore& store, int level) {
    store.SetInt(kLevelUnlocked, level);
}
int TotalCoins(engine::ProgressStore& store) {
    return store.GetInt(kTotalCoins);
}
void SetTotalCoins(engine::ProgressStore& store, int coins) {
    store.SetInt(kTotalCoins, coins);
}
int CarNo(engine::ProgressStore& store) {
    return store.GetInt(kCarNo);
}
void SetCarNo(engine::ProgressStore& store, int bus) {
    store.SetInt(kCarNo, bus);
}
int BuyFlag(engine::ProgressStore& store, int bus) {
    return store.GetInt(BuyKey(bus));
}
bool IsBusBought(engine::ProgressStore& store, int bus) {
    return bus == 0 || BuyFlag(store, bus) != 0;
}
void SetBusBought(engine::ProgressStore& store, int bus) {
    store.SetInt(BuyKey(bus), 1);
}
float Volume(engine::ProgressStore& store) {
    return store.GetFloat(kVolume);
}
void SetVolume(engine::ProgressStore& store, float volume) {
    store.SetFloat(kVolume, volume);
}
int Coins(engine::ProgressStore& store) {
    return store.GetInt(kCoins);
}
void SetCoins(engine::ProgressStore& store, int coins) {
    store.SetInt(kCoins, coins);
}
int IsFirstLaunch(engine::ProgressStore& store) {
    return store.GetInt(kIsFirstLaunch);
}
void SetIsFirstLaunch(engine::ProgressStore& store, int value) {
    store.SetInt(kIsFirstLaunch, value);
}
std::string NotificationTime(engine::ProgressStore& store) {
    return store.GetString(kNotificationTime);
}
void SetNotificationTime(engine::ProgressStore& store, std::string_view moment) {
    store.SetString(kNotificationTime, moment);
}
bool TouchControlsForMouse(engine::ProgressStore& store) {
    return store.GetInt(kTouchControls) != 0;
}

bool TiltSteering(engine::ProgressStore& store) {
    return store.GetInt(kTiltSteering) != 0;
}

int Next(engine::ProgressStore& store) {
    return store.GetInt(kNext);
}
void SetNext(engine::ProgressStore& store, int value) {
    store.SetInt(kNext, value);
}
int Steering(engine::ProgressStore& store) {
    return store.GetInt(kSteering);
}
void SetSteering(engine::ProgressStore& store, int choice) {
    store.SetInt(kSteering, choice);
}
int Level(engine::ProgressStore& store) {
    return store.GetInt(kLevel);
}
void SetLevel(engine::ProgressStore& store, int level) {
    store.SetInt(kLevel, level);
}

int LevelFlag(engine::ProgressStore& store, int level) {
    ENGINE_ASSERT(level >= 1 && level <= static_cast<int>(kLevelFlags.size()),
                  "classic level flags run from Level1 to Level24");
    return store.GetInt(kLevelFlags[static_cast<std::size_t>(level - 1)]);
}

int StarCount(engine::ProgressStore& store, int level) {
    ENGINE_ASSERT(level >= 1 && level <= static_cast<int>(kStarCounts.size()),
                  "classic star counts run from FS1 to FS20");
    return store.GetInt(kStarCounts[static_cast<std::size_t>(level - 1)]);
}

int UnlockedAfterCompletion(int levelSelected, int levelUnlocked, int levelCount) {
    if (levelSelected >= levelUnlocked && levelSelected < levelCount) {
        return levelSelected + 1; // cannot overflow: levelSelected < levelCount
    }
    return levelUnlocked;
}

bool ApplyUnlockRule(engine::ProgressStore& store, int levelCount) {
    const int unlocked = LevelUnlocked(store);
    const int next = UnlockedAfterCompletion(LevelSelected(store), unlocked, levelCount);
    if (next == unlocked) {
        return false;
    }
    SetLevelUnlocked(store, next);
    return true;
}

bool IsLevelButtonUnlocked(int index, int levelUnlocked) {
    return index >= 1 && index <= levelUnlocked;
}

int LevelReward(int levelSelected) {
    return std::max(0, SaturatingAdd(5, 5 * static_cast<std::int64_t>(levelSelected)));
}

int SaturatingAdd(int value, std::int64_t amount) {
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    // Clamp the amount first so that the sum itself cannot overflow 64 bits.
    const std::int64_t clamped = amount < 2 * kMin ? 2 * kMin : (amount > 2 * kMax ? 2 * kMax : amount);
    const std::int64_t sum = value + clamped;
    return static_cast<int>(sum < kMin ? kMin : (sum > kMax ? kMax : sum));
}

int AddCoinsSaturating(engine::ProgressStore& store, std::string_view key, std::int64_t amount) {
    const int sum = std::max(0, SaturatingAdd(std::max(0, store.GetInt(key)), amount));
    store.SetInt(key, sum);
    return sum;
}

bool TryBuyBus(engine::ProgressStore& store, int bus, int price) {
    if (IsBusBought(store, bus)) {
        return false;
    }
    const int balance = TotalCoins(store);
    if (balance < price) {
        return false;
    }
    SetBusBought(store, bus);
    SetTotalCoins(store, SaturatingAdd(balance, -static_cast<std::int64_t>(price)));
    return true;
}

VolumeAtStart MasterVolumeAtStart(float storedVolume) {
    if (storedVolume != 0.0f) {
        return {storedVolume, true};
    }
    return {1.0f, false};
}

VolumeAtStart RestoreMasterVolume(engine::ProgressStore& store) {
    return MasterVolumeAtStart(Volume(store));
}

int LitStars(int starCount) {
    return starCount >= 1 && starCount <= 3 ? starCount : 0;
}

} // namespace progress
