#pragma once
// The progress keys: every key the game keeps in the progress store, with its type, and the rules
// on them that several parts of the game share. The key literals are the save format: a renamed
// key is a player's progress lost.
//
// Every key reads 0, 0.0 or the empty string while it is missing, and the game cannot tell a
// stored zero from a missing key; the readers treat both alike. Coins never wrap: additions to a
// coin key stop at the largest 32-bit value (and subtractions at the smallest).

#include "engine/store/progress_store.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace progress {

// The current game.
inline constexpr std::string_view kLevelSelected = "LevelSelected";       // int: chosen level, 0-based
inline constexpr std::string_view kLevelUnlocked = "LevelUnlocked";       // int: highest playable level
inline constexpr std::string_view kTotalCoins = "TotalCoins";             // int: the coin balance
inline constexpr std::string_view kCarNo = "CarNo";                       // int: the bus the level loads
inline constexpr std::string_view kBuyPrefix = "Buy";                     // int: + bus number, see BuyKey
inline constexpr std::string_view kVolume = "Volume";                     // float: master volume, 0 to 1
inline constexpr std::string_view kCoins = "Coins";                       // int: +50 per ad reward
inline constexpr std::string_view kIsFirstLaunch = "IsFirstLaunch";       // int: 1 after the first start
inline constexpr std::string_view kNotificationTime = "NotificationTime"; // string: reminder clock start
// The driving controls, read as a level plays; the Settings panel's "Controls" writes both (see
// ControlMode).
inline constexpr std::string_view kTouchControls =
    "TouchControls"; // int: 0 = on-screen controls on a touch screen, 1 = for the mouse too, 2 = none
inline constexpr std::string_view kTiltSteering = "TiltSteering";   // int: 1 = steer by tilting the device
inline constexpr std::string_view kSteeringWheel = "SteeringWheel"; // int: 1 = steer with the on-screen wheel
// int: 1 once the choice of controls has been offered (at the first level on a touch screen)
inline constexpr std::string_view kControlsOffered = "ControlsOffered";
// The classic level set.
inline constexpr std::string_view kNext = "Next";         // int: 1 = list menu opens behind a short overlay
inline constexpr std::string_view kSteering = "Steering"; // int: 1 steering wheel, 2 touch
inline constexpr std::string_view kLevel = "Level";       // int: chosen classic level, 1-based
// "Level" + k: unlock flag of classic level k (1 = unlocked); index k - 1.
inline constexpr std::array<std::string_view, 24> kLevelFlags = {
    "Level1",  "Level2",  "Level3",  "Level4",  "Level5",  "Level6",  "Level7",  "Level8",
    "Level9",  "Level10", "Level11", "Level12", "Level13", "Level14", "Level15", "Level16",
    "Level17", "Level18", "Level19", "Level20", "Level21", "Level22", "Level23", "Level24"};
// "FS" + k: lit stars of classic level k (1 to 3; any other value lights none); index k - 1.
inline constexpr std::array<std::string_view, 20> kStarCounts = {
    "FS1",  "FS2",  "FS3",  "FS4",  "FS5",  "FS6",  "FS7",  "FS8",  "FS9",  "FS10",
    "FS11", "FS12", "FS13", "FS14", "FS15", "FS16", "FS17", "FS18", "FS19", "FS20"};
// The settings players ask for, beside the design's volume, music and sound; read when the game
// starts and when a level starts. Each reads 0 while missing, and 0 is the design's behaviour.
inline constexpr std::string_view kRemindersOff = "RemindersOff";     // int: 1 = no return reminder
inline constexpr std::string_view kVibrationOff = "VibrationOff";     // int: 1 = no haptics, no pad rumble
inline constexpr std::string_view kCameraDistance = "CameraDistance"; // float: x the camera's distance; 0 = 1
inline constexpr std::string_view kRelaxedTimer = "RelaxedTimer";     // int: 1 = every time limit +50%
inline constexpr std::string_view kLargeText = "LargeText";           // int: 1 = larger text on every screen
inline constexpr std::string_view kColourSafe = "ColourSafeMarkers";  // int: 1 = stop, bay, arrow colour-safe
inline constexpr std::string_view kGraphicsQuality = "GraphicsQuality"; // int: see GraphicsQuality
// Where there is no ad network (the desktop, the page), the stand-in ads instead of none.
inline constexpr std::string_view kDemoAds = "DemoAds"; // int: 1 = the banner strip and the ad card
// What a finished level gives, per level of the current game ("BestTime" + index, "Stars" + index,
// the index as "LevelSelected" counts): see BestTimeKey and StarsKey.
inline constexpr std::string_view kBestTimePrefix = "BestTime"; // float: fewest seconds taken; 0 = none
inline constexpr std::string_view kStarsPrefix = "Stars";       // int: 1 to 3 stars earned; 0 = none

// What a key may hold: its type and, for numbers, the range a save's import accepts (what the
// game itself writes). A missing key reads 0, 0.0 or "", which is each key's default.
struct KeyInfo {
    std::string_view key;
    engine::ProgressType type = engine::ProgressType::Int;
    double min = 0.0;
    double max = 2147483647.0;
};

// Every fixed key with its type and range, current game first. The families ("Buy", "BestTime",
// "Stars" followed by a number) have no end, so they are not listed here; see KeyType.
inline constexpr auto kKeys = [] {
    using engine::ProgressType;
    constexpr KeyInfo fixed[] = {
        {kLevelSelected, ProgressType::Int},
        {kLevelUnlocked, ProgressType::Int},
        {kTotalCoins, ProgressType::Int},
        {kCarNo, ProgressType::Int, 0, 4}, // the showroom's five buses
        {kVolume, ProgressType::Float, 0, 1},
        {kCoins, ProgressType::Int},
        {kIsFirstLaunch, ProgressType::Int, 0, 1},
        {kNotificationTime, ProgressType::String}, // empty, or a moment in engine::FormatRoundTrip's form
        {kTouchControls, ProgressType::Int, 0, 2},
        {kTiltSteering, ProgressType::Int, 0, 1},
        {kNext, ProgressType::Int, 0, 1},
        {kSteering, ProgressType::Int, 0, 2},
        {kLevel, ProgressType::Int, 0, 24},
        {kRemindersOff, ProgressType::Int, 0, 1},
        {kVibrationOff, ProgressType::Int, 0, 1},
        {kCameraDistance, ProgressType::Float, 0, 2},
        {kRelaxedTimer, ProgressType::Int, 0, 1},
        {kLargeText, ProgressType::Int, 0, 1},
        {kColourSafe, ProgressType::Int, 0, 1},
        {kGraphicsQuality, ProgressType::Int, 0, 2},
        {kDemoAds, ProgressType::Int, 0, 1},
    };
    std::array<KeyInfo, std::size(fixed) + kLevelFlags.size() + kStarCounts.size()> keys{};
    std::size_t n = 0;
    for (const KeyInfo& key : fixed) {
        keys[n++] = key;
    }
    for (std::string_view key : kLevelFlags) {
        keys[n++] = {key, ProgressType::Int, 0, 1};
    }
    for (std::string_view key : kStarCounts) {
        keys[n++] = {key, ProgressType::Int, 0, 3};
    }
    return keys;
}();

// "Buy" followed by the bus number in decimal, no sign, no leading zeros: BuyKey(3) == "Buy3".
// `bus` must not be negative.
std::string BuyKey(int bus);
// The same for the level at index `level` (not negative): "BestTime0", "Stars7".
std::string BestTimeKey(int level);
std::string StarsKey(int level);

// The type a key of the game holds: a key of kKeys, or of a family ("Buy0" .. "Buy5",
// "BestTime" / "Stars" with a level index below kMaxLevels); nothing for a key the game never writes.
inline constexpr int kMaxLevels = 1000;
std::optional<engine::ProgressType> KeyType(std::string_view key);
// Why `entry` is not a value the game could have written ("" when it could): a key it does not
// keep, another type, a number out of the key's range, a reminder moment that does not parse.
std::string ValueProblem(const engine::ProgressEntry& entry);

// Why `entry` names a level the gameplay scene's level list does not have, the list holding
// `levelCount` levels ("" when it names none or one it has): "LevelSelected" indexes the list (0 to
// count - 1), "LevelUnlocked" runs to the count itself (all completed), and "BestTime" and "Stars"
// are kept per level of it.
std::string LevelProblem(const engine::ProgressEntry& entry, int levelCount);

// Typed accessors; a missing key reads as the type's zero.
int LevelSelected(engine::ProgressStore& store);
void SetLevelSelected(engine::ProgressStore& store, int level);
int LevelUnlocked(engine::ProgressStore& store);
void SetLevelUnlocked(engine::ProgressStore& store, int level);
int TotalCoins(engine::ProgressStore& store);
void SetTotalCoins(engine::ProgressStore& store, int coins);
int CarNo(engine::ProgressStore& store);
void SetCarNo(engine::ProgressStore& store, int bus);
// The raw purchase flag of `bus`; any value but 0 counts as bought.
int BuyFlag(engine::ProgressStore& store, int bus);
// Bus 0 is free and always owned, whatever its flag holds; bus k is owned when its flag is not 0.
bool IsBusBought(engine::ProgressStore& store, int bus);
// Writes the flag of `bus` as 1.
void SetBusBought(engine::ProgressStore& store, int bus);
float Volume(engine::ProgressStore& store);
void SetVolume(engine::ProgressStore& store, float volume);
int Coins(engine::ProgressStore& store);
void SetCoins(engine::ProgressStore& store, int coins);
int IsFirstLaunch(engine::ProgressStore& store);
void SetIsFirstLaunch(engine::ProgressStore& store, int value);
std::string NotificationTime(engine::ProgressStore& store);
void SetNotificationTime(engine::ProgressStore& store, std::string_view moment);
// "TouchControls" 2 hides the on-screen controls; any other value but 0 shows them for the mouse
// too. "TiltSteering": any value but 0 switches it on, unless the on-screen controls are hidden.
bool TouchControlsForMouse(engine::ProgressStore& store);
bool TouchControlsHidden(engine::ProgressStore& store);
bool TiltSteering(engine::ProgressStore& store);
// "SteeringWheel": any value but 0 steers with the on-screen wheel, unless tilt steers or the
// on-screen controls are hidden.
bool WheelSteering(engine::ProgressStore& store);
// Whether the choice of controls has been offered ("ControlsOffered"), and marking it offered.
bool ControlsOffered(engine::ProgressStore& store);
void SetControlsOffered(engine::ProgressStore& store);
int Next(engine::ProgressStore& store);
void SetNext(engine::ProgressStore& store, int value);
int Steering(engine::ProgressStore& store);
void SetSteering(engine::ProgressStore& store, int choice);
int Level(engine::ProgressStore& store);
void SetLevel(engine::ProgressStore& store, int level);
// Classic level `level` (1 to 24) / star row `level` (1 to 20); outside the range is a misuse.
int LevelFlag(engine::ProgressStore& store, int level);
int StarCount(engine::ProgressStore& store, int level);

// Unlock rule, at level completion: with L = "LevelSelected" and U = "LevelUnlocked" (signed),
// when L >= U and L < levelCount, U becomes L + 1; otherwise U stays. Returns the new U.
int UnlockedAfterCompletion(int levelSelected, int levelUnlocked, int levelCount);
// Reads both keys, applies the rule and writes "LevelUnlocked" when it changes; true if written.
bool ApplyUnlockRule(engine::ProgressStore& store, int levelCount);

// Lock display: the front end makes the level button at list index `index` usable when
// 1 <= index <= levelUnlocked. Index 0 is never touched (it stays as the scene has it, playable),
// so this is false for it.
bool IsLevelButtonUnlocked(int index, int levelUnlocked);

// Coins paid for completing the level at index `levelSelected`: 5 x levelSelected + 5 (5 for the
// first level, 5 x n for the n-th), held inside the 32-bit range; never less than 0 (a level
// index below 0 is no level, and a reward never takes coins).
int LevelReward(int levelSelected);

// value + amount, held inside the 32-bit range: coins never wrap.
int SaturatingAdd(int value, std::int64_t amount);
// Reads the int `key` (a coin balance), adds `amount` and writes the sum, held from 0 to the
// largest 32-bit value: a balance never wraps and no step leaves it below 0 (a balance that a
// hand edit left below 0 counts as 0). Returns the sum.
int AddCoinsSaturating(engine::ProgressStore& store, std::string_view key, std::int64_t amount);

// Bus purchase: when `bus` is not owned yet and "TotalCoins" is at least `price`, "Buy" + bus
// becomes 1 and "TotalCoins" the balance minus the price; true when bought. Otherwise nothing is
// written. The flag is written first: a crash between the two writes never costs coins.
bool TryBuyBus(engine::ProgressStore& store, int bus, int price);

// What the front end does with the master volume at start.
struct VolumeAtStart {
    float masterVolume = 1.0f;
    bool setSlider = false; // the slider takes masterVolume; otherwise it keeps its editor value
};
// A stored "Volume" other than exactly 0.0 sets the master volume and the slider; 0.0 (also what
// a missing key reads, so it means 'never set') gives full volume and leaves the slider alone.
VolumeAtStart MasterVolumeAtStart(float storedVolume);
VolumeAtStart RestoreMasterVolume(engine::ProgressStore& store);

// Stars a classic star count lights: 1, 2 or 3; any other value lights none.
int LitStars(int starCount);

// ---- the settings players ask for ----

// Return reminders and haptics are on unless switched off.
bool RemindersOn(engine::ProgressStore& store);
void SetRemindersOn(engine::ProgressStore& store, bool on);
bool VibrationOn(engine::ProgressStore& store);
void SetVibrationOn(engine::ProgressStore& store, bool on);

// How the bus is driven besides the keys and a game pad, which always work: the Settings panel's
// one choice over "TouchControls", "TiltSteering" and "SteeringWheel".
enum class ControlMode {
    OnScreen,   // the on-screen buttons (on a touch screen, or for the mouse too); the default
    Tilt,       // tilting the device steers; the pedals stay on screen
    KeysAndPad, // no on-screen controls at all ("TouchControls" 2)
    Wheel,      // an on-screen wheel to drag steers; the pedals stay on screen ("SteeringWheel" 1)
};
ControlMode GetControlMode(engine::ProgressStore& store);
// Writes both keys; the on-screen controls' mouse choice ("TouchControls" 1) is kept by OnScreen
// and Tilt, and KeysAndPad replaces it.
void SetControlMode(engine::ProgressStore& store, ControlMode mode);

// The vehicle camera's distance from the bus as a share of the level's own: 1 unless set, held
// within kMinCameraDistance .. kMaxCameraDistance.
inline constexpr float kMinCameraDistance = 0.6f;
inline constexpr float kMaxCameraDistance = 1.6f;
float CameraDistance(engine::ProgressStore& store);
void SetCameraDistance(engine::ProgressStore& store, float share);

// Every time limit x kRelaxedTimeScale while the relaxed timer is on, else x 1.
inline constexpr float kRelaxedTimeScale = 1.5f;
bool RelaxedTimer(engine::ProgressStore& store);
float TimeLimitScale(engine::ProgressStore& store);
bool LargeText(engine::ProgressStore& store);
bool ColourSafeMarkers(engine::ProgressStore& store);

enum class GraphicsQuality {
    High = 0,   // shadows and anti-aliasing (the design's look)
    Medium = 1, // shadows, no anti-aliasing
    Low = 2,    // neither: for slow machines
};
GraphicsQuality GetGraphicsQuality(engine::ProgressStore& store); // outside the three: High

// The stand-in ads where there is no ad network: off unless switched on.
bool DemoAds(engine::ProgressStore& store);
void SetDemoAds(engine::ProgressStore& store, bool on);

// ---- what a finished level gives ----

// The fewest seconds a completion of level `level` has taken (0: never completed), and the most
// stars earned there (0 to 3).
float BestTime(engine::ProgressStore& store, int level);
int Stars(engine::ProgressStore& store, int level);
// Stars by the time left of the level's own limit (not the relaxed one): 3 with at least half of
// it left, 2 with at least a quarter, else 1.
int StarsForTime(float elapsedSeconds, float limitSeconds);
// A completion of `level` in `elapsedSeconds`: keeps the best time and the most stars. True when
// the time is a new best.
bool RecordCompletion(engine::ProgressStore& store, int level, float elapsedSeconds, float limitSeconds);

} // namespace progress
