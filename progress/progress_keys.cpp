/*
 * Builds the names of the numbered progress keys, checks entries of a save against what the game
 * could have written, and reads and writes the store under the game's shared rules. A check goes
 * from ValueProblem to InfoOf, which tries the fixed table first and then the numbered families.
 * The accessors keep no state of their own: each call goes to the store passed in, so the rules
 * for unlocking, coins, controls and best times read current values each time. Several settings
 * share keys or outrank one another, so their readers call each other rather than test a key
 * alone.
 */
#include "progress/progress_keys.h"

#include "engine/base/assert.h"
#include "engine/base/printable_text.h"
#include "engine/platform/local_time.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace progress {

// to_chars writes no terminating zero, so the digits are appended as a range ending at the
// returned pointer. An int needs at most 11 characters with its sign, which fits the 16 of the
// buffer.
std::string BuyKey(int bus) {
    ENGINE_ASSERT(bus >= 0, "bus numbers start at 0: a purchase key has no sign");
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, bus).ptr;
    std::string key(kBuyPrefix);
    key.append(digits, end);
    return key;
}

namespace {

// Does not check `n`: the callers assert first that it is not negative, as a minus sign would
// otherwise end up in the key.
std::string Numbered(std::string_view prefix, int n) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    std::string key(prefix);
    key.append(digits, end);
    return key;
}

// The number of "PREFIX<n>" written as BuyKey writes it (no sign, no leading zeros), or -1.
int NumberAfter(std::string_view key, std::string_view prefix) {
    // At most nine digits are let through, and 999999999 is below the largest int, so the
    // conversion further down cannot overflow. A bare prefix such as "Buy" has no number and is
    // turned away here too.
    if (!key.starts_with(prefix) || key.size() == prefix.size() || key.size() > prefix.size() + 9) {
        return -1;
    }
    const std::string_view digits = key.substr(prefix.size());
    // One number has one spelling: "Buy3" is a key and "Buy03" is not, while a single "0" passes.
    if (digits.size() > 1 && digits[0] == '0') {
        return -1;
    }
    int n = -1;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole rest must have been read as a number; "Stars7x" stops at the x and gives -1.
    return ec == std::errc() && ptr == digits.data() + digits.size() ? n : -1;
}

// The range of a family key, or nothing.
std::optional<KeyInfo> FamilyInfo(std::string_view key) {
    using engine::ProgressType;
    // A key that does not match comes back from NumberAfter as a negative number, so the lower
    // bound in each of these tests must stay. The KeyInfo holds a view of the caller's key and
    // must not outlive that text.
    if (const int bus = NumberAfter(key, kBuyPrefix); bus >= 0 && bus <= 5) {
        return KeyInfo{key, ProgressType::Int, 0, 1};
    }
    // Level numbers end below kMaxLevels: "BestTime999" is a key, "BestTime1000" is not. A time
    // may run up to a million seconds.
    if (const int level = NumberAfter(key, kBestTimePrefix); level >= 0 && level < kMaxLevels) {
        return KeyInfo{key, ProgressType::Float, 0, 1e6};
    }
    if (const int level = NumberAfter(key, kStarsPrefix); level >= 0 && level < kMaxLevels) {
        return KeyInfo{key, ProgressType::Int, 0, 3};
    }
    return std::nullopt;
}

// The fixed keys are compared whole before a prefix is tried. For a family key the result still
// views the text passed in.
std::optional<KeyInfo> InfoOf(std::string_view key) {
    for (const KeyInfo& info : kKeys) {
        if (info.key == key) {
            return info;
        }
    }
    return FamilyInfo(key);
}

} // namespace

std::string BestTimeKey(int level) {
    ENGINE_ASSERT(level >= 0, "level indices start at 0: a best-time key has no sign");
    return Numbered(kBestTimePrefix, level);
}

std::string StarsKey(int level) {
    ENGINE_ASSERT(level >= 0, "level indices start at 0: a stars key has no sign");
    return Numbered(kStarsPrefix, level);
}

std::optional<engine::ProgressType> KeyType(std::string_view key) {
    const std::optional<KeyInfo> info = InfoOf(key);
    return info ? std::optional(info->type) : std::nullopt;
}

namespace {

// A key or a text of a save as a message quotes it: its first bytes, escaped (a crafted save's may
// be long and hold bytes a terminal obeys).
std::string Shown(const std::string& text) {
    // The cut comes before the escaping, so it counts bytes of the original text and the quoted
    // form may come out longer.
    constexpr std::size_t kShown = 60;
    return "\"" + engine::PrintableText(text.substr(0, kShown)) + (text.size() > kShown ? "...\"" : "\"");
}

} // namespace

// The tests build on each other: the key must be known before its type can be compared, and the
// type must match before the value is read as a text or a number.
std::string ValueProblem(const engine::ProgressEntry& entry) {
    const std::optional<KeyInfo> info = InfoOf(entry.key);
    if (!info) {
        return Shown(entry.key) + " is not a key the game keeps";
    }
    // From here on the key has matched a known one, so messages quote it as it is; only unmatched
    // keys need Shown.
    if (engine::TypeOf(entry.value) != info->type) {
        return "\"" + entry.key + "\" holds " + std::string(engine::ProgressTypeName(info->type)) + ", not " +
               std::string(engine::ProgressTypeName(engine::TypeOf(entry.value)));
    }
    if (const std::string* text = std::get_if<std::string>(&entry.value)) {
        std::string why;
        // Of the text keys only the reminder moment has a form to check, and empty is allowed
        // because it is what a missing key reads.
        if (entry.key == kNotificationTime && !text->empty() &&
            !engine::ParseRoundTripAsWritten(*text, &why)) {
            return "\"" + entry.key + "\": " + Shown(*text) + " is not a moment (" +
                   engine::PrintableText(why) + ")";
        }
        return "";
    }
    // Each through double on its own: an int and a float meeting in one expression become a
    // float, which rounds a 32-bit balance past the range it is checked against.
    const double number = std::holds_alternative<int>(entry.value)
                              ? static_cast<double>(std::get<int>(entry.value))
                              : static_cast<double>(std::get<float>(entry.value));
    // Written as a negated "inside the range" so that NaN, which fails both comparisons, is
    // reported instead of slipping through.
    if (!(number >= info->min && number <= info->max)) {
        char text[96];
        // Keys without a limit of their own carry the largest int as their maximum, and for those
        // the message gives only the lower bound. A number in %.9g takes at most 16 characters, so
        // three of them and the words fit the 96 bytes.
        if (info->max >= std::numeric_limits<int>::max()) {
            std::snprintf(text, sizeof text, "\": expected at least %.9g, found %.9g", info->min, number);
        } else {
            std::snprintf(text, sizeof text, "\": expected %.9g to %.9g, found %.9g", info->min, info->max,
                          number);
        }
        return "\"" + entry.key + text;
    }
    return "";
}

// Judges only how the entry fits the level list. An entry that is not an int leaves `number` null
// and passes `outside`; the type is ValueProblem's to check.
std::string LevelProblem(const engine::ProgressEntry& entry, int levelCount) {
    const std::string list = "the level list has " + std::to_string(levelCount) + " levels";
    const int* number = std::get_if<int>(&entry.value);
    const auto outside = [&](int highest) {
        return number && (*number < 0 || *number > highest)
                   ? "\"" + entry.key + "\": expected 0 to " + std::to_string(highest) + " (" + list +
                         "), found " + std::to_string(*number)
                   : std::string();
    };
    if (entry.key == kLevelSelected) {
        return outside(levelCount - 1);
    }
    if (entry.key == kLevelUnlocked) {
        return outside(levelCount);
    }
    // With ten levels "Stars9" passes and "Stars10" is reported. A key of neither family gives -1,
    // which is below the count and so raises nothing.
    for (const std::string_view prefix : {kBestTimePrefix, kStarsPrefix}) {
        if (const int level = NumberAfter(entry.key, prefix); level >= levelCount) {
            return "\"" + entry.key + "\": a level the level list does not have (" + list + ")";
        }
    }
    return "";
}

// The plain setters that follow hand their value to the store as given; the ranges of kKeys are
// applied in ValueProblem, not here.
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
// Bus 0 is settled before the store is read. For other numbers the key comes from BuyKey, so a
// negative bus is a misuse here as well.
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
    const int choice = store.GetInt(kTouchControls);
    return choice != 0 && choice != 2;
}

bool TouchControlsHidden(engine::ProgressStore& store) {
    return store.GetInt(kTouchControls) == 2;
}

// The stored tilt flag survives while the on-screen controls are hidden; it merely has no effect
// until they return.
bool TiltSteering(engine::ProgressStore& store) {
    return store.GetInt(kTiltSteering) != 0 && !TouchControlsHidden(store);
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
    // The assertion guards the array access below, where level 1 is index 0 and level 24 is index
    // 23.
    ENGINE_ASSERT(level >= 1 && level <= static_cast<int>(kLevelFlags.size()),
                  "classic level flags run from Level1 to Level24");
    return store.GetInt(kLevelFlags[static_cast<std::size_t>(level - 1)]);
}

int StarCount(engine::ProgressStore& store, int level) {
    ENGINE_ASSERT(level >= 1 && level <= static_cast<int>(kStarCounts.size()),
                  "classic star counts run from FS1 to FS20");
    return store.GetInt(kStarCounts[static_cast<std::size_t>(level - 1)]);
}

// With ten levels: finishing level 3 while 3 is the highest gives 4; replaying level 1 then leaves
// 4; finishing the last, 9, gives 10, the count itself. A selection of 10 or more changes nothing.
int UnlockedAfterCompletion(int levelSelected, int levelUnlocked, int levelCount) {
    if (levelSelected >= levelUnlocked && levelSelected < levelCount) {
        return levelSelected + 1; // cannot overflow: levelSelected < levelCount
    }
    return levelUnlocked;
}

// Safe to repeat for the same completion: after 3 has raised the key to 4, a second call finds 3
// below 4, writes nothing and returns false.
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

// The product is formed in 64 bits, so even the largest int index cannot overflow it before
// SaturatingAdd brings it into range. Index 3 pays 20; index -3 would come to -10 and pays 0.
int LevelReward(int levelSelected) {
    return std::max(0, SaturatingAdd(5, 5 * static_cast<std::int64_t>(levelSelected)));
}

int SaturatingAdd(int value, std::int64_t amount) {
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    // Clamp the amount first so that the sum itself cannot overflow 64 bits.
    const std::int64_t clamped = amount < 2 * kMin ? 2 * kMin : (amount > 2 * kMax ? 2 * kMax : amount);
    // `value` is widened to 64 bits for the sum: 2147483647 + 50 makes 2147483697, which the next
    // line brings back to 2147483647.
    const std::int64_t sum = value + clamped;
    return static_cast<int>(sum < kMin ? kMin : (sum > kMax ? kMax : sum));
}

// The inner max lifts a negative stored balance to 0 before adding, so -10 plus 50 gives 50, not
// 40. The outer one stops a deduction at 0: 30 minus 50 gives 0. The sum is written even when it
// equals the old balance.
int AddCoinsSaturating(engine::ProgressStore& store, std::string_view key, std::int64_t amount) {
    const int sum = std::max(0, SaturatingAdd(std::max(0, store.GetInt(key)), amount));
    store.SetInt(key, sum);
    return sum;
}

// False covers two cases a caller cannot tell apart from the result: the bus is owned already (bus
// 0 always is) or the coins do not reach. A balance equal to the price is enough.
bool TryBuyBus(engine::ProgressStore& store, int bus, int price) {
    if (IsBusBought(store, bus)) {
        return false;
    }
    const int balance = TotalCoins(store);
    if (balance < price) {
        return false;
    }
    SetBusBought(store, bus);
    // The price is widened before it is negated, because the smallest int has no positive
    // counterpart in 32 bits. A balance of 500 and a price of 300 leave 200.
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

// This key and the vibration key store "off", so that a missing key, read as 0, means on. The
// setters must therefore write the opposite of `on`.
bool RemindersOn(engine::ProgressStore& store) {
    return store.GetInt(kRemindersOff) == 0;
}
void SetRemindersOn(engine::ProgressStore& store, bool on) {
    store.SetInt(kRemindersOff, on ? 0 : 1);
}
bool VibrationOn(engine::ProgressStore& store) {
    return store.GetInt(kVibrationOff) == 0;
}
void SetVibrationOn(engine::ProgressStore& store, bool on) {
    store.SetInt(kVibrationOff, on ? 0 : 1);
}

// The wheel ranks last: it steers only when neither hidden controls nor tilt claim the steering,
// whatever its own flag says.
bool WheelSteering(engine::ProgressStore& store) {
    return store.GetInt(kSteeringWheel) != 0 && !TiltSteering(store) && !TouchControlsHidden(store);
}
bool ControlsOffered(engine::ProgressStore& store) {
    return store.GetInt(kControlsOffered) != 0;
}
void SetControlsOffered(engine::ProgressStore& store) {
    store.SetInt(kControlsOffered, 1);
}

// Several of the three keys may be set at once, so the order of the tests is the ranking.
// "TouchControls" 2 together with "TiltSteering" 1 reads as KeysAndPad.
ControlMode GetControlMode(engine::ProgressStore& store) {
    if (TouchControlsHidden(store)) {
        return ControlMode::KeysAndPad;
    }
    if (TiltSteering(store)) {
        return ControlMode::Tilt;
    }
    return WheelSteering(store) ? ControlMode::Wheel : ControlMode::OnScreen;
}
void SetControlMode(engine::ProgressStore& store, ControlMode mode) {
    const bool keysAndPad = mode == ControlMode::KeysAndPad;
    // "TouchControls" is written only on entering or leaving the hidden state, which keeps a
    // stored 1 through changes among the other modes. Leaving the hidden state writes 0, so a 1
    // held before it does not come back.
    if (keysAndPad || TouchControlsHidden(store)) {
        store.SetInt(kTouchControls, keysAndPad ? 2 : 0);
    }
    // Written for every mode: a 1 left from an earlier choice would outrank the wheel in
    // GetControlMode.
    store.SetInt(kTiltSteering, mode == ControlMode::Tilt ? 1 : 0);
    // Left unwritten when never chosen, as the other settings are.
    if (mode == ControlMode::Wheel || store.GetInt(kSteeringWheel) != 0) {
        store.SetInt(kSteeringWheel, mode == ControlMode::Wheel ? 1 : 0);
    }
}

float CameraDistance(engine::ProgressStore& store) {
    const float share = store.GetFloat(kCameraDistance);
    // NaN has to be caught before the clamp, which would pass it through. Other values are pulled
    // into the range, so 0.2 reads as 0.6 and 3 as 1.6.
    if (share == 0.0f || std::isnan(share)) {
        return 1.0f; // never set (a stored 0 reads the same)
    }
    return std::clamp(share, kMinCameraDistance, kMaxCameraDistance);
}
// The clamp also keeps a share of 0 from being stored as 0, which would read back as never set; it
// becomes 0.6.
void SetCameraDistance(engine::ProgressStore& store, float share) {
    store.SetFloat(kCameraDistance, std::clamp(share, kMinCameraDistance, kMaxCameraDistance));
}

bool RelaxedTimer(engine::ProgressStore& store) {
    return store.GetInt(kRelaxedTimer) != 0;
}
// A limit of 100 seconds becomes 150 with the relaxed timer.
float TimeLimitScale(engine::ProgressStore& store) {
    return RelaxedTimer(store) ? kRelaxedTimeScale : 1.0f;
}
bool LargeText(engine::ProgressStore& store) {
    return store.GetInt(kLargeText) != 0;
}
bool ColourSafeMarkers(engine::ProgressStore& store) {
    return store.GetInt(kColourSafe) != 0;
}

bool DemoAds(engine::ProgressStore& store) {
    return store.GetInt(kDemoAds) != 0;
}
void SetDemoAds(engine::ProgressStore& store, bool on) {
    store.SetInt(kDemoAds, on ? 1 : 0);
}

GraphicsQuality GetGraphicsQuality(engine::ProgressStore& store) {
    const int quality = store.GetInt(kGraphicsQuality);
    return quality == 1   ? GraphicsQuality::Medium
           : quality == 2 ? GraphicsQuality::Low
                          : GraphicsQuality::High;
}

float BestTime(engine::ProgressStore& store, int level) {
    return store.GetFloat(BestTimeKey(level));
}
// Clamped on reading, so a stored count outside 0 to 3 neither reaches the caller nor blocks a
// better result in RecordCompletion.
int Stars(engine::ProgressStore& store, int level) {
    return std::clamp(store.GetInt(StarsKey(level)), 0, 3);
}

// For a limit of 100 seconds, 50 taken leaves half and gives 3, 75 leaves a quarter and gives 2,
// and 80 gives 1. A run past the limit, as the relaxed timer allows, has negative time left and
// still earns 1.
int StarsForTime(float elapsedSeconds, float limitSeconds) {
    const float left = limitSeconds - elapsedSeconds;
    if (left >= 0.5f * limitSeconds) {
        return 3;
    }
    return left >= 0.25f * limitSeconds ? 2 : 1;
}

bool RecordCompletion(engine::ProgressStore& store, int level, float elapsedSeconds, float limitSeconds) {
    // Turns away NaN as well as negative times, and negative levels before StarsKey would assert
    // on them. Nothing is written in these cases.
    if (level < 0 || !(elapsedSeconds >= 0.0f)) {
        return false;
    }
    const int stars = StarsForTime(elapsedSeconds, limitSeconds);
    // Stars are settled before the time, because the early return below would otherwise skip them.
    // A lower count never replaces a higher one.
    if (stars > Stars(store, level)) {
        store.SetInt(StarsKey(level), stars);
    }
    const float best = BestTime(store, level);
    // A best of 0 means no time yet, so any time is then stored. Matching the best is not a new
    // one: with 40 stored, 40 gives false and 39.5 is written.
    if (best > 0.0f && best <= elapsedSeconds) {
        return false;
    }
    store.SetFloat(BestTimeKey(level), elapsedSeconds);
    return true;
}

} // namespace progress
