/*
 * Measures the game's levels by playing them. For each one, MeasureLevels takes a separate save
 * folder under the scratch path, a new game is booted, the autopilot drives, and the level's
 * objects are then read from the world while it is still loaded. An extra run beforehand finds how
 * many levels there are. Indices are 0-based in the code and 1-based in the results and folder
 * names.
 */
#include "apps/level_facts.h"

#include "apps/autopilot_driver.h"
#include "apps/scene_query.h"
#include "engine/store/progress_store.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace busgame {

namespace {

constexpr int kWatchedLayer = 8;
constexpr float kTurnDegrees = 60.0f;

// Degrees from the +z axis towards +x; height plays no part: from (0, 0, 0) to (1, 5, 0) gives 90.
float Heading(engine::Vec3 from, engine::Vec3 to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

// Bends along a run of points: the heading's change is added up, and each time it reaches 60
// degrees one way, that is a turn.
int CountTurns(const std::vector<engine::Vec3>& points) {
    int turns = 0;
    float bent = 0.0f;
    for (std::size_t i = 2; i < points.size(); ++i) {
        float change = Heading(points[i - 1], points[i]) - Heading(points[i - 2], points[i - 1]);
        // Brings the change into -180..180, the short way round: from 170 to -170 it is -340,
        // which becomes 20.
        change = std::remainder(change, 360.0f);
        if (bent * change < 0.0f) {
            bent = 0.0f; // the other way: a new bend begins
        }
        bent += change;
        if (std::fabs(bent) >= kTurnDegrees) {
            ++turns;
            // What goes beyond 60 is dropped, not carried over: changes of 50 and 50 reach 100 and
            // make one turn.
            bent = 0.0f;
        }
    }
    return turns;
}

// What the level's own objects say about it.
void ReadLevel(engine::SceneObject& level, LevelFacts& facts) {
    std::vector<engine::Vec3> forward;
    std::vector<engine::Vec3> backward;
    ForEachObjectBelow(level, [&](engine::SceneObject& object) {
        if (object.Layer() == kWatchedLayer) {
            ++facts.cones;
        }
    });
    if (engine::SceneObject* route = level.FindChild("Route")) {
        for (engine::Transform* point : route->GetTransform().Children()) {
            // Once one point has the prefix, those after it count as backwards whatever their
            // names.
            const bool back = !backward.empty() || point->Owner().Name().starts_with(kReversePointPrefix);
            (back ? backward : forward).push_back(point->Position());
        }
    }
    facts.backsIntoBay = !backward.empty();
    if (!forward.empty() && !backward.empty()) {
        // The backward run starts where the forward one ends, so that the metres between them are
        // counted. The runs stay separate below so that the switch into reverse is not taken for a
        // turn.
        backward.insert(backward.begin(), forward.back());
    }
    for (const auto* run : {&forward, &backward}) {
        for (std::size_t i = 1; i < run->size(); ++i) {
            facts.routeMetres += glm::distance((*run)[i - 1], (*run)[i]);
        }
        facts.turns += CountTurns(*run);
    }
    if (engine::Component* properties = level.FindComponent("LevelProperties")) {
        facts.limitSeconds = ReadFloatField(*properties, "timedata").value_or(0.0f);
    }
}

// The game has to stay alive until ReadLevel is done, since the level's objects belong to its
// world.
LevelFacts PlayLevel(const BootOptions& options, int index) {
    LevelFacts facts;
    facts.level = index + 1;
    std::string error;
    std::optional<BootedGame> game = BootGame(options, error);
    if (!game) {
        facts.stuck = "at start-up: " + error;
        return facts;
    }
    engine::World& world = *game->world;
    // The autopilot picks the newest unlocked level in the menu.
    if (auto* store = world.Find<engine::ProgressStore>()) {
        store->SetInt("LevelUnlocked", index);
    }
    const AutopilotRunResult run = PlayOneLevel(world, true);
    // Completing some other level does not count: with index 3 and run.level 2, the facts say the
    // menu offered level 3.
    facts.completed = run.completed && run.level == index;
    facts.stuck = facts.completed
                      ? std::string()
                      : (run.completed ? fmt::format("the menu offered level {}", run.level + 1) : run.stuck);
    facts.autopilotSeconds = run.timeLimitSeconds - run.timeLeftSeconds;
    if (engine::Component* manager = FindComponentByType(world, "GameManager")) {
        const std::vector<engine::Component*> levels = ReadComponentListField(*manager, "levels");
        if (index < static_cast<int>(levels.size()) && levels[static_cast<std::size_t>(index)]) {
            ReadLevel(levels[static_cast<std::size_t>(index)]->Owner(), facts);
        }
    }
    return facts;
}

// Plays a level to learn the count; 0 when the game does not boot, and MeasureLevels then returns
// an empty list.
int LevelCount(const BootOptions& options) {
    std::string error;
    std::optional<BootedGame> game = BootGame(options, error);
    if (!game) {
        return 0;
    }
    // The level list is the gameplay scene's; the autopilot's first run says how long it is.
    const AutopilotRunResult run = PlayOneLevel(*game->world, true);
    return run.levelCount;
}

} // namespace

std::vector<LevelFacts> MeasureLevels(const BootOptions& boot, const std::string& scratch) {
    std::vector<LevelFacts> facts;
    BootOptions options = boot;
    options.deterministic = true;
    int count = 0;
    for (int index = 0; index == 0 || index < count; ++index) {
        options.saveDir = (std::filesystem::path(scratch) / fmt::format("level{}", index + 1)).string();
        if (index == 0) {
            count = LevelCount(options);
            // The counting game is destroyed by now, and its hold on the save lock with it. Level
            // 1 uses the same folder and must not start from that run's progress.
            std::error_code ec;
            std::filesystem::remove_all(options.saveDir, ec);
            if (count == 0) {
                break;
            }
        }
        facts.push_back(PlayLevel(options, index));
    }
    return facts;
}

// A level not completed shows its reason in place of the autopilot's time and the ratio. For a
// completed one, a limit of 120 and a time of 80 print 1.50.
std::string LevelsTable(const std::vector<LevelFacts>& levels) {
    std::string out = "level  route m  turns  bay        cones  limit s  autopilot s  limit / autopilot\n";
    for (const LevelFacts& f : levels) {
        if (!f.completed) {
            out += fmt::format("{:5}  {:7.0f}  {:5}  {:9}  {:5}  {:7.0f}  not completed: {}\n", f.level,
                               f.routeMetres, f.turns, f.backsIntoBay ? "backwards" : "forwards", f.cones,
                               f.limitSeconds, f.stuck);
            continue;
        }
        out += fmt::format("{:5}  {:7.0f}  {:5}  {:9}  {:5}  {:7.0f}  {:11.1f}  {:17.2f}\n", f.level,
                           f.routeMetres, f.turns, f.backsIntoBay ? "backwards" : "forwards", f.cones,
                           f.limitSeconds, f.autopilotSeconds, f.limitSeconds / f.autopilotSeconds);
    }
    return out;
}

} // namespace busgame
