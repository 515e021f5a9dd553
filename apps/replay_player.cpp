/*
 * Boots a game from a replay's header, feeds it the recorded items one frame at a time and
 * compares its course with the recording. A file is first read and held against this program and
 * its data; only then is a player built, booted and stepped. Clock readings are all handed over at
 * boot, while the other items are applied as StepFrame walks the list. The first difference is
 * kept as text and stops further steps, so a false from StepFrame must be read together with
 * Divergence(). The state hash is compared once, after the last step.
 */
#include "apps/replay_player.h"

#include "apps/replay_recorder.h"
#include "apps/script_runner.h"
#include "engine/base/printable_text.h"
#include "engine/input/input.h"
#include "engine/platform/local_time.h"
#include "engine/scene/world.h"
#include "engine/store/memory_progress_store.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"

#include <spdlog/fmt/fmt.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <system_error>
#include <unistd.h>

namespace busgame {

// The local clock of a replay: each reading is the one the recording made at that point.
class ReplayedLocalClock final : public engine::LocalClock {
public:
    explicit ReplayedLocalClock(std::vector<engine::LocalMoment> readings)
        : m_readings(std::move(readings)) {}

    // Each call uses up one reading, which is why the cursor is mutable in a const method. Past
    // the end the last reading is repeated, so the frame can still finish, and the flag makes
    // CheckDriving stop the replay after it.
    engine::LocalMoment Now() const override {
        if (m_next < m_readings.size()) {
            return m_readings[m_next++];
        }
        m_overrun = true;
        return m_readings.empty() ? engine::LocalMoment{} : m_readings.back();
    }
    bool Overrun() const { return m_overrun; }
    std::size_t Left() const { return m_readings.size() - std::min(m_next, m_readings.size()); }

private:
    std::vector<engine::LocalMoment> m_readings;
    mutable std::size_t m_next = 0;
    mutable bool m_overrun = false;
};

namespace {

std::optional<float> ExactFloat(const std::string& text) {
    return ParseNumber<float>(text);
}

// The autopilot's actions: "autopilot CAR_PATH KMH WATCH X Y Z ..." puts it on the car with its
// cruise speed, the metres it watches for traffic and its route to the stop; "autopilot-route
// CAR_PATH REVERSE_FROM X Y Z ..." gives it the next route, driven backwards from that point (-1:
// none).
struct AutopilotAction {
    float kmh = 0.0f;
    float watchAhead = 0.0f;
    int reverseFrom = -1;
    std::vector<engine::Vec3> points;
};

bool IsAutopilotAction(const std::vector<std::string>& words) {
    return !words.empty() && (words[0] == "autopilot" || words[0] == "autopilot-route");
}

// `words` must not be empty. After the fixed words come whole points of three numbers: "autopilot
// CAR 40 12 1 2 3" has 7 words, 4 of them fixed, so 3 remain and make one point. A route without
// points passes too. The car's path is not looked up, as ReplayMismatch calls this without a
// world.
bool ReadAutopilotAction(const std::vector<std::string>& words, AutopilotAction& out, std::string& problem) {
    const bool start = words[0] == "autopilot";
    const std::size_t firstPoint = start ? 4 : 3;
    if (words.size() < firstPoint || (words.size() - firstPoint) % 3 != 0) {
        problem = start ? "expected \"autopilot CAR_PATH KMH WATCH X Y Z ...\""
                        : "expected \"autopilot-route CAR_PATH REVERSE_FROM X Y Z ...\"";
        return false;
    }
    // Words 0 and 1 are the action and the car's path; the rest must be numbers. Testing them here
    // lets the code below dereference the parsed values without asking again.
    for (std::size_t i = 2; i < words.size(); ++i) {
        if (!ExactFloat(words[i])) {
            problem = "\"" + words[i] + "\" is not a finite number (" + words[0] + ")";
            return false;
        }
    }
    out = AutopilotAction{};
    if (start) {
        out.kmh = *ExactFloat(words[2]);
        out.watchAhead = *ExactFloat(words[3]);
    } else {
        const float from = *ExactFloat(words[2]);
        // Must be a whole number from -1 to 1000000: -1 and 4 pass, -0.5 and 2.5 do not. The upper
        // bound also keeps the cast to int in range. The number of points is not considered.
        if (from < -1.0f || from != std::floor(from) || from > 1e6f) {
            problem = "\"" + words[2] + "\" is no point to reverse from (autopilot-route)";
            return false;
        }
        out.reverseFrom = static_cast<int>(from);
    }
    for (std::size_t i = firstPoint; i < words.size(); i += 3) {
        out.points.emplace_back(*ExactFloat(words[i]), *ExactFloat(words[i + 1]), *ExactFloat(words[i + 2]));
    }
    return true;
}

std::string Describe(const engine::DrivingInput& input) {
    return FormatDriving(input).substr(2);
}

} // namespace

ReplayPlayer::ReplayPlayer(const Replay& replay, BootOptions boot)
    : m_replay(replay), m_boot(std::move(boot)) {}

ReplayPlayer::~ReplayPlayer() {
    // The game was booted on the temporary folder, so it goes first: whatever its teardown still
    // writes there is removed with the folder.
    m_game.reset();
    if (!m_saveFolder.empty()) {
        // The folder was made for this replay alone, empty; nothing of a player's is in it.
        std::error_code ec;
        std::filesystem::remove_all(m_saveFolder, ec);
    }
}

bool ReplayPlayer::Boot(std::string& error) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "busgame-replay-XXXXXX").string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr) {
        error = "busgame: a temporary save folder for the replay cannot be made";
        return false;
    }
    // Set only once the folder exists, because the destructor removes whatever path stands here.
    m_saveFolder = pattern;

    // Built afresh instead of copied from m_boot: only the data folder and the log are the
    // caller's, so a seed or save folder given there has no effect.
    BootOptions options;
    options.dataDir = m_boot.dataDir;
    options.log = m_boot.log;
    options.build = m_replay.header.build;
    options.saveDir = m_saveFolder.string();
    options.seed = m_replay.header.seed;
    options.deterministic = true;
    options.recordReplays = false;
    std::vector<engine::LocalMoment> readings;
    // Collected before play, in file order, because the game may ask for the time in the middle of
    // a frame, where StepFrame cannot step in.
    for (const ReplayItem& item : m_replay.items) {
        if (item.kind == ReplayItem::Kind::Clock) {
            readings.push_back(item.moment);
        }
    }
    // Captures locals by reference and moves the readings out, so it serves one boot only and must
    // run before Boot returns.
    options.beforeFirstScene = [&](BootedGame& game) {
        engine::World& world = *game.world;
        auto store = std::make_unique<engine::MemoryProgressStore>(world.Logger());
        for (const engine::ProgressEntry& entry : m_replay.header.store) {
            std::visit(
                [&](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, int>) {
                        store->SetInt(entry.key, value);
                    } else if constexpr (std::is_same_v<T, float>) {
                        store->SetFloat(entry.key, value);
                    } else {
                        store->SetString(entry.key, value);
                    }
                },
                entry.value);
        }
        world.Provide<engine::ProgressStore>(std::move(store));
        m_clock = &static_cast<ReplayedLocalClock&>(
            world.Provide<engine::LocalClock>(std::make_unique<ReplayedLocalClock>(std::move(readings))));
    };
    m_game = BootGame(options, error);
    return m_game.has_value();
}

// Only the first difference is kept, since later ones may merely follow from it. The number counts
// frames already run, so trouble before the first reads "at frame 0". The false it returns lets
// callers report and stop in one statement.
bool ReplayPlayer::Diverge(const std::string& what) {
    if (m_divergence.empty()) {
        m_divergence = fmt::format("at frame {}: {}", m_played, engine::PrintableText(what));
    }
    return false;
}

// Without driving controls in the world the default input is compared, which is also what is
// expected until the first driving line. A clock read too often shows here; one read too seldom
// shows only when the items run out.
bool ReplayPlayer::CheckDriving() {
    const auto* controls = m_game->world->Find<engine::DrivingControls>();
    const engine::DrivingInput seen = controls ? controls->Current() : engine::DrivingInput{};
    if (!SameDrivingInput(seen, m_expected)) {
        return Diverge("the driving input is " + Describe(seen) + ", the recording had " +
                       Describe(m_expected));
    }
    if (m_clock && m_clock->Overrun()) {
        return Diverge("the game read the local clock more often than the recording did");
    }
    return true;
}

bool ReplayPlayer::RunAction(const ReplayItem& item) {
    engine::World& world = *m_game->world;
    std::string problem;
    if (!IsAutopilotAction(item.words)) {
        return RunReplayedCommand(item.words, *m_game, problem) || Diverge(problem);
    }
    AutopilotAction action;
    ReadAutopilotAction(item.words, action, problem); // checked when the file was read
    engine::SceneObject* object = world.FindObject(item.words[1]);
    engine::CarController* car = object ? object->GetComponent<engine::CarController>() : nullptr;
    if (!car) {
        return Diverge("no car controller on \"" + item.words[1] + "\" for the autopilot");
    }
    if (item.words[0] == "autopilot") {
        auto& pilot = object->AddComponent<engine::Autopilot>();
        pilot.car = engine::Ref<engine::CarController>(car);
        pilot.cruiseSpeedKmh = action.kmh;
        pilot.watchAhead = action.watchAhead;
        pilot.SetPoints(std::move(action.points));
        return true;
    }
    auto* pilot = object->GetComponent<engine::Autopilot>();
    if (!pilot) {
        return Diverge("no autopilot on \"" + item.words[1] + "\" to give the next route");
    }
    pilot->SetPoints(std::move(action.points), action.reverseFrom);
    return true;
}

bool ReplayPlayer::Apply(const ReplayItem& item) {
    engine::World& world = *m_game->world;
    switch (item.kind) {
    case ReplayItem::Kind::Duration:
        // Holds for all later frames until another duration comes, as the recorder writes one only
        // on a change.
        m_seconds = item.seconds;
        return true;
    case ReplayItem::Kind::Screen:
        world.Screen().Resize(item.width, item.height);
        return true;
    case ReplayItem::Kind::Event:
        world.Get<engine::Input>().Script().Push(item.event);
        return true;
    case ReplayItem::Kind::Action:
        return RunAction(item);
    case ReplayItem::Kind::Clock:
        return true; // handed to the clock at boot
    case ReplayItem::Kind::Driving:
        m_expected = item.driving;
        return CheckDriving();
    case ReplayItem::Kind::Frames:
        break;
    }
    return true;
}

// Runs at most one frame a call. With the items "e", "f 3", "i", the first call applies the event
// and runs a frame, leaving m_runLeft at 2 and m_next still on "f 3"; the second leaves 1; the
// third reaches 0, moves on, takes the input from "i" and checks against it.
bool ReplayPlayer::StepFrame() {
    if (!m_divergence.empty() || !m_game) {
        return false;
    }
    const std::vector<ReplayItem>& items = m_replay.items;
    while (m_next < items.size()) {
        const ReplayItem& item = items[m_next];
        if (item.kind != ReplayItem::Kind::Frames) {
            if (!Apply(item)) {
                return false;
            }
            ++m_next;
            continue;
        }
        if (m_runLeft == 0) {
            m_runLeft = item.frames;
        }
        StepHeadless(*m_game->world, true, m_seconds);
        ++m_played;
        if (--m_runLeft == 0) {
            ++m_next;
            // A driving line directly after a run tells the input its last frame ended with, so it
            // is taken before the check; left for the next call, that frame would be held against
            // the old input.
            if (m_next < items.size() && items[m_next].kind == ReplayItem::Kind::Driving) {
                m_expected = items[m_next++].driving;
            }
        }
        // In the middle of a run the expected input stays as it was, because the recorder ends a
        // run whenever it writes a driving line.
        return CheckDriving();
    }
    // Leftover readings can be judged only now, when all items are used up; until then a later
    // frame might still ask for them.
    if (m_clock && m_clock->Left() > 0) {
        Diverge(fmt::format("the game read the local clock {} times fewer than the recording did",
                            m_clock->Left()));
    }
    return false;
}

std::string ReplayMismatch(const Replay& replay, const std::string& file, const std::string& dataDir) {
    const ReplayHeader& h = replay.header;
    if (h.program != BUSGAME_VERSION) {
        return fmt::format("{}: recorded by busgame {}; this is busgame {}, which plays only its own replays",
                           file, engine::PrintableText(h.program), BUSGAME_VERSION);
    }
    const std::string data = DataFingerprint(dataDir);
    if (h.data != data) {
        return fmt::format(
            "{}: recorded on other data (fingerprint {}; the data folder {} has {}): a replay plays "
            "only on the data it was recorded on",
            file, engine::PrintableText(h.data), dataDir, data.empty() ? "none, it cannot be read" : data);
    }
    // Each action is parsed here and the result thrown away, so that an unknown one refuses the
    // replay before a game is booted. RunAction counts on this and ignores what the parser
    // returns.
    for (const ReplayItem& item : replay.items) {
        if (item.kind != ReplayItem::Kind::Action) {
            continue;
        }
        std::string problem;
        AutopilotAction action;
        const bool known = IsAutopilotAction(item.words) ? ReadAutopilotAction(item.words, action, problem)
                                                         : CheckReplayedCommand(item.words, problem);
        if (!known) {
            return fmt::format("{}:{}: {}", file, item.line, engine::PrintableText(problem));
        }
    }
    return "";
}

bool LoadReplayToPlay(const std::string& file, const std::string& dataDir, Replay& replay,
                      std::string& error) {
    if (!ReadReplay(file, replay, error)) {
        error = "busgame: " + error;
        return false;
    }
    if (std::string mismatch = ReplayMismatch(replay, file, dataDir); !mismatch.empty()) {
        error = "busgame: " + mismatch;
        return false;
    }
    return true;
}

int ReportReplay(const std::string& file, ReplayPlayer& player, const Replay& replay, std::ostream& out,
                 std::ostream& err) {
    while (player.StepFrame()) {
    }
    // A replay that left the recording's way is reported without a hash: it stopped early, so its
    // state is no end state to compare.
    if (!player.Divergence().empty()) {
        err << "busgame: replay " << file << " went another way than its recording " << player.Divergence()
            << "\n";
        return 1;
    }
    const std::string hash = ReplayStateHash(*player.Game().world);
    // The level is stored 0-based and shown from 1, so "level 2" in the file prints as level 3.
    out << fmt::format("replay {}: level {}, bus {}, {} frames, state hash {}", file, replay.header.level + 1,
                       replay.header.bus, player.FramesPlayed(), hash);
    if (hash == replay.endHash) {
        out << ", as recorded\n";
        return 0;
    }
    out << ", the recording ended in " << replay.endHash << "\n";
    err << "busgame: replay " << file << " ended in another state than its recording\n";
    return 1;
}

int RunReplayHeadless(const std::string& file, const BootOptions& boot, std::ostream& out,
                      std::ostream& err) {
    Replay replay;
    std::string error;
    if (!LoadReplayToPlay(file, boot.dataDir, replay, error)) {
        err << error << "\n";
        return 2;
    }
    ReplayPlayer player(replay, boot);
    if (!player.Boot(error)) {
        err << error << "\n";
        return 1;
    }
    return ReportReplay(file, player, replay, out, err);
}

} // namespace busgame
