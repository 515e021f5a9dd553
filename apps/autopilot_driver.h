#pragma once
// The autopilot: plays a level as a player would. From the program's start it waits for the
// menu, presses start, the newest unlocked level and "Select" (by the operations the buttons are
// bound to, clicked at their place on the screen), then in the gameplay scene drives the bus with
// the vehicle package's Autopilot through the car controller's driving input: to the passenger
// stop, and after boarding into the parking bay. It writes a timeline of what it saw (scene
// switches, the level's start, boarding, parking, the end, coins) stamped with game time.
//
// The way to drive comes from the level: an Autopilot component under the level's object gives
// the route (its points), or else an object named "Route" (or "AutopilotRoute") under it, whose
// children are the points in order, those from the first named "Reverse..." on driven backwards
// (into a bay the bus backs into); the route is cut at its point nearest the stop. Without
// either, the bus heads straight for the stop's trigger (layer 11) and then for the bay (the
// Parking component). It waits for traffic across its way.

#include "apps/game_boot.h"
#include "engine/math/math.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace busgame {

// The name that marks the first of a route's points driven backwards ("Reverse12").
inline constexpr std::string_view kReversePointPrefix = "Reverse";

struct AutopilotRunResult {
    bool completed = false;            // the level was completed and paid
    std::string stuck;                 // when not completed: where and why it stopped
    std::vector<std::string> timeline; // "[  12.34 s] ..." lines
    int level = -1;                    // the level played, 0-based; -1 when no level started
    int levelCount = 0;                // levels in the gameplay scene's list
    float timeLimitSeconds = 0.0f;
    float timeLeftSeconds = 0.0f; // of the level's limit when it was completed
    int totalCoins = 0;           // "TotalCoins" at the end
    int levelUnlocked = 0;        // "LevelUnlocked" at the end
    engine::Vec3 busPosition{0.0f};
    engine::Quat busRotation{1.0f, 0.0f, 0.0f, 0.0f};
    double gameSeconds = 0.0; // game-clock time of the whole run
    std::int64_t frames = 0;
};

// A level's way for a driver, from the level's objects as above: to the stop, then to the bay,
// the last points of the way to the bay from `toBayReverseFrom` on driven backwards (-1: none).
struct LevelRoute {
    std::vector<engine::Vec3> toStop;
    std::vector<engine::Vec3> toBay;
    int toBayReverseFrom = -1;
};
// False, with `problem` naming what is missing, when the level has no stop or no bay.
bool PlanLevelRoute(engine::World& world, engine::SceneObject& level, LevelRoute& route,
                    std::string& problem);

class AutopilotDriverImpl;

enum class DriverKind {
    Autopilot, // the level's own route, by the vehicle package's Autopilot
    Guide,     // what the screen shows of the way, by a pad
};

// The player's hands: call BeforeFrame before every frame of a freshly booted game. The window
// uses it to show the autoplay; PlayOneLevel below runs it headless.
class AutopilotDriver {
public:
    AutopilotDriver(engine::World& world, AutopilotRunResult& result,
                    DriverKind kind = DriverKind::Autopilot);
    ~AutopilotDriver();
    AutopilotDriver(const AutopilotDriver&) = delete;
    AutopilotDriver& operator=(const AutopilotDriver&) = delete;

    // Presses, steers or waits; false once the run is over (completed, or stuck: see the result).
    bool BeforeFrame();

private:
    std::unique_ptr<AutopilotDriverImpl> m_impl;
};

struct AutopilotLimits {
    double maxRealSeconds = 1800.0;    // headless frame time, over the whole run
    double menuPatienceSeconds = 60.0; // with nothing to press
};

// Plays one level in a freshly booted game (build index 0 loaded, no frame run yet).
AutopilotRunResult PlayOneLevel(engine::World& world, bool deterministic, const AutopilotLimits& limits = {},
                                DriverKind kind = DriverKind::Autopilot);

// Boots the game and plays one level; a boot failure is reported as the place it stuck.
AutopilotRunResult BootAndPlay(const BootOptions& boot, const AutopilotLimits& limits = {},
                               DriverKind kind = DriverKind::Autopilot);

struct AutopilotCommand {
    BootOptions boot;
    int runs = 1;           // levels in a row, each from a fresh start of the program
    bool allLevels = false; // from a fresh save, every level in order (the save folder is emptied)
    DriverKind driver = DriverKind::Autopilot;
};

// `busgame --headless --autopilot` (and `--guide-driver`): prints the timelines to `out` and, last,
// "autopilot: N levels completed" ("guide driver: ..."); 0 only when every run completed its level,
// else 1 with where it stuck on `err`.
int RunAutopilotCommand(const AutopilotCommand& command, std::ostream& out, std::ostream& err);

} // namespace busgame
