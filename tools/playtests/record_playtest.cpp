// record_playtest: writes a playtest that drives one level by keys alone, as a person would: W held
// to drive, A and D tapped and held to steer, S to brake and to back up, nothing else. It plays the
// level once with a driver whose hands are on the keys (it follows the level's route as the
// autopilot would, but can only press keys), writes every press and release with the frames
// between them, and then plays the written playtest again, as the test command will, to check that
// it completes the level the same way. The playtests are committed; rerun this after a change
// that moves the bus (its physics, the buses' data, the town or the levels):
//
//   record_playtest --level 3 --out data/playtests/level3_by_keys.playtest
//   record_playtest --level 2 --into-cone Levels/Level2/Cones/StopCone2 --out data/playtests/...
//
// Section index: the prelude; the hands; recording; checking; the command line.

#include "apps/autopilot_driver.h"
#include "apps/game_boot.h"
#include "apps/scene_query.h"
#include "apps/script_runner.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/store/progress_store.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"

#include <CLI/CLI.hpp>
#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <tuple>

namespace {

using busgame::BootedGame;
using busgame::BootOptions;

constexpr std::uint32_t kSeed = 1; // as the test command runs every playtest
constexpr double kMaxLevelSeconds = 400.0;

// ---- the prelude: from the program's start into the level, as a player taps through the menu

std::string ClassicPrelude(int level) {
    std::string text;
    if (level > 1) {
        text += fmt::format("store int Level{} 1\n", level);
    }
    // The list menu opens behind its loading overlay for 4 s.
    text += "until scene ClassicMenu\n"
            "seconds 4.5\n"
            "click Canvas/MainPanel/Play\n"
            "frames 1\n";
    text += fmt::format("click Canvas/LevelSelection/Level{}\n", level);
    text += "until scene ClassicLevel\n"
            "frames 2\n"
            "expect active Truck yes\n";
    return text;
}

std::string Prelude(int level) {
    std::string text;
    if (level > 1) {
        text += fmt::format("store int LevelUnlocked {}\n", level - 1);
    }
    text += "until scene Menu\n"
            "click Canvas/MenuPanel/StartButton\n"
            "frames 1\n";
    text += fmt::format("click Canvas/LevelSelectionPanel/Levels/Level{}\n", level);
    text += "frames 1\n"
            "click Canvas/CarSelectionPanel/ActionButton\n"
            "until scene MySceneMobile\n"
            "until active bus0\n"
            "expect scene MySceneMobile\n";
    return text;
}

// ---- the hands: which keys to hold for what the route asks

enum class Hand { Steer, Pedal };

struct Keys {
    bool w = false, a = false, s = false, d = false;
    bool operator==(const Keys&) const = default;
};

// A person's steering on keys: the key that moves the steering towards where it should be,
// nothing once it is near (the steering then eases back to the middle), and no key pressed or let
// go for less than a few frames.
class KeyDriver {
public:
    Keys Decide(const engine::Autopilot::Intent& intent, float steeringNow, float speedKmh, bool driving) {
        Keys keys;
        if (!driving || intent.stopped) {
            // Nothing obeys now (the stop, the bay): hands off, the brake held at the very end.
            keys.s = intent.stopped && driving && std::fabs(speedKmh) > 0.5f;
            return Hold(keys);
        }
        // Small corrections are left alone, as a driver lets a coach run on straight; a bend is
        // steered into with the key held until the steering is a little past where it should be.
        const float target = std::fabs(intent.steering) < kIgnore ? 0.0f : intent.steering;
        const float error = target - steeringNow;
        if (m_steer > 0 && error < -kOvershoot) {
            m_steer = 0;
        } else if (m_steer < 0 && error > kOvershoot) {
            m_steer = 0;
        } else if (m_steer == 0 && error > kSteerBand && target > 0.0f) {
            m_steer = 1;
        } else if (m_steer == 0 && error < -kSteerBand && target < 0.0f) {
            m_steer = -1;
        } else if (m_steer == 0 && std::fabs(error) > 2.0f * kSteerBand) {
            m_steer = error > 0.0f ? 1 : -1; // back towards the middle, a bend's end
        }
        keys.d = m_steer > 0;
        keys.a = m_steer < 0;
        const float want = intent.speedKmh;
        if (want >= 0.0f && !intent.reversing) {
            if (speedKmh < -0.5f) {
                keys.w = true; // rolling back: W brakes
            } else if (speedKmh < want - (m_keys.w ? -1.0f : 4.0f)) {
                keys.w = true; // held until a little past the speed wanted, then let go a while
            } else if (speedKmh > want + 5.0f) {
                keys.s = true; // S brakes while rolling forward
            }
        } else {
            if (speedKmh > 0.5f) {
                keys.s = true; // still rolling forward: S brakes first
            } else if (-speedKmh < -want - 1.0f) {
                keys.s = true; // backwards under power
            } else if (-speedKmh > -want + 3.0f) {
                keys.w = true; // too fast backwards: W brakes
            }
        }
        return Hold(keys);
    }

private:
    static constexpr float kIgnore = 0.12f;    // steering asked for below this is let be
    static constexpr float kSteerBand = 0.15f; // a key goes down this far from where it should be
    static constexpr float kOvershoot = 0.05f; // and up this far past it
    static constexpr int kMinFrames = 6;

    // A key stays as it is for at least kMinFrames after it changed.
    Keys Hold(Keys want) {
        ++m_frame;
        Apply(want.w, m_keys.w, m_changed[0]);
        Apply(want.a, m_keys.a, m_changed[1]);
        Apply(want.s, m_keys.s, m_changed[2]);
        Apply(want.d, m_keys.d, m_changed[3]);
        if (m_keys.a && m_keys.d) {
            m_keys.a = want.a;
            m_keys.d = want.d;
        }
        return m_keys;
    }
    void Apply(bool want, bool& held, int& changed) {
        if (want != held && m_frame - changed >= kMinFrames) {
            held = want;
            changed = m_frame;
        }
    }

    int m_steer = 0; // the steering key held: 1 right, -1 left
    Keys m_keys;
    int m_frame = 0;
    int m_changed[4] = {-100, -100, -100, -100};
};

// ---- recording

struct Recording {
    std::string keyLines;              // the driving part of the playtest
    std::vector<std::string> warnings; // the game's warnings and errors while it drove
    bool completed = false;
    bool failed = false;
    double levelSeconds = 0.0; // from the level's start to its end screen
    float limitSeconds = 0.0f;
    int coins = 0;
    int unlocked = 0;
    int presses = 0;
    std::string scene; // classic: the scene the level ended on
    std::string problem;
};

struct Driving {
    bool classic = false; // the classic truck levels, else the coach's
    std::string intoCone; // drive straight into this cone (the coach's levels)
    float cruiseKmh = 36.0f;
    float cornerAcceleration = 1.2f; // m/s² sideways in bends, as the autopilot takes them
};

class Recorder {
public:
    Recorder(BootedGame& game, Driving driving)
        : m_game(game), m_world(*game.world), m_driving(std::move(driving)) {}

    bool Record(Recording& out);

private:
    bool Begin(Recording& out);
    bool BeginClassic(Recording& out);
    void Follow(const std::vector<engine::Vec3>& points);
    void Press(const Keys& keys);
    void Frame() {
        busgame::StepHeadless(m_world, true);
        ++m_frames;
    }
    template <class F>
    engine::Component* Find(std::string_view type, F&& also) {
        engine::Component* found = nullptr;
        busgame::ForEachObject(m_world, [&](engine::SceneObject& object) {
            if (!found) {
                if (engine::Component* c = object.FindComponent(type); c && also(*c)) {
                    found = c;
                }
            }
        });
        return found;
    }

    BootedGame& m_game;
    engine::World& m_world;
    Driving m_driving;
    engine::CarController* m_car = nullptr;
    engine::Autopilot* m_pilot = nullptr;
    engine::Component* m_screens = nullptr; // the coach's levels' screens
    busgame::LevelRoute m_route;
    Keys m_held;
    int m_frames = 0; // since the last line written
    std::string m_lines;
    int m_presses = 0;
};

bool Recorder::Begin(Recording& out) {
    engine::Component* manager = busgame::FindComponentByType(m_world, "GameManager");
    m_screens = busgame::FindComponentByType(m_world, "GamePlayUIManager");
    if (!manager || !m_screens) {
        out.problem = "the gameplay scene has no GameManager or GamePlayUIManager";
        return false;
    }
    engine::Component* bus = busgame::ReadComponentField(*manager, "busModel");
    engine::Component* level = nullptr;
    for (engine::Component* candidate : busgame::ReadComponentListField(*manager, "levels")) {
        if (candidate && candidate->Owner().ActiveInHierarchy()) {
            level = candidate;
        }
    }
    if (!bus || !level) {
        out.problem = "no bus or no level is active";
        return false;
    }
    m_car = dynamic_cast<engine::CarController*>(busgame::ReadComponentField(*bus, "vehicleController"));
    if (!m_car) {
        out.problem = "the bus has no car controller";
        return false;
    }
    out.limitSeconds = busgame::ReadFloatField(*level, "timedata").value_or(240.0f);
    if (!busgame::PlanLevelRoute(m_world, level->Owner(), m_route, out.problem)) {
        return false;
    }
    if (!m_driving.intoCone.empty()) {
        engine::SceneObject* cone = m_world.FindObject(m_driving.intoCone);
        if (!cone) {
            out.problem = "no cone \"" + m_driving.intoCone + "\"";
            return false;
        }
        // Straight for the cone, as a careless driver does: the route to it and no further.
        m_route.toStop = {cone->GetTransform().Position()};
    }
    Follow(m_route.toStop);
    m_pilot->stopAtEnd = m_driving.intoCone.empty();
    return true;
}

// The truck, and the way along the middle of the level's road (its "Route").
bool Recorder::BeginClassic(Recording& out) {
    engine::SceneObject* truck = m_world.FindObject("Truck");
    m_car = truck ? truck->GetComponent<engine::CarController>() : nullptr;
    if (!m_car) {
        out.problem = "the classic level has no \"Truck\" with a car controller";
        return false;
    }
    std::vector<engine::Vec3> way;
    busgame::ForEachObject(m_world, [&](engine::SceneObject& object) {
        if (way.empty() && object.Name() == "Route" && object.ActiveInHierarchy()) {
            for (engine::Transform* point : object.GetTransform().Children()) {
                way.push_back(point->Position());
            }
        }
    });
    if (way.empty()) {
        out.problem = "the classic level shows no \"Route\" to drive";
        return false;
    }
    Follow(way);
    return true;
}

// The route's follower: on an object of its own, never enabled, so that it drives nothing and the
// vehicle stays the player's, on the keys.
void Recorder::Follow(const std::vector<engine::Vec3>& points) {
    auto& helper = m_world.CreateObject("KeyDriverRoute");
    m_pilot = &helper.AddComponent<engine::Autopilot>();
    m_pilot->SetEnabled(false);
    m_pilot->car = engine::Ref<engine::CarController>(m_car);
    m_pilot->cruiseSpeedKmh = m_driving.cruiseKmh;
    m_pilot->cornerAcceleration = m_driving.cornerAcceleration;
    m_pilot->watchAhead = m_driving.classic ? 0.0f : 25.0f;
    m_pilot->SetPoints(points);
}

void Recorder::Press(const Keys& keys) {
    if (keys == m_held) {
        return;
    }
    if (m_frames > 0) {
        m_lines += fmt::format("frames {}\n", m_frames);
        m_frames = 0;
    }
    auto& script = m_world.Get<engine::Input>().Script();
    const std::tuple<bool, bool, const char*> changes[] = {
        {keys.a, m_held.a, "a"}, {keys.d, m_held.d, "d"}, {keys.w, m_held.w, "w"}, {keys.s, m_held.s, "s"}};
    // Let go first, then press: a change of hands never holds both.
    for (bool pressing : {false, true}) {
        for (const auto& [now, was, name] : changes) {
            if (now == was || now != pressing) {
                continue;
            }
            m_lines += fmt::format("key {} {}\n", now ? "down" : "up", name);
            const engine::Key key = *engine::KeyFromName(name);
            if (now) {
                script.KeyDown(key);
                ++m_presses;
            } else {
                script.KeyUp(key);
            }
        }
    }
    m_held = keys;
}

bool Recorder::Record(Recording& out) {
    if (!(m_driving.classic ? BeginClassic(out) : Begin(out))) {
        return false;
    }
    engine::SceneObject* complete =
        m_screens ? busgame::ReadObjectField(*m_screens, "completePanel") : nullptr;
    engine::SceneObject* fail = m_screens ? busgame::ReadObjectField(*m_screens, "failPanel") : nullptr;
    const std::string levelScene = m_world.Scenes().ActiveName();
    const auto over = [&] {
        if (m_driving.classic) {
            return m_world.Scenes().ActiveName() != levelScene;
        }
        return (complete && complete->ActiveInHierarchy()) || (fail && fail->ActiveInHierarchy());
    };
    auto& controls = m_world.Get<engine::DrivingControls>();
    KeyDriver hands;
    const double start = m_world.Clock().Time();
    bool toBay = false;
    bool boarding = false;
    while (m_world.Clock().Time() - start < kMaxLevelSeconds && !over()) {
        const bool driving = m_car->canControl && m_car->engineRunning;
        if (!m_driving.classic) {
            if (!driving && !toBay) {
                boarding = true;
            }
            if (driving && boarding && !toBay) {
                toBay = true;
                m_pilot->SetPoints(m_route.toBay, m_route.toBayReverseFrom);
            }
        }
        const engine::Autopilot::Intent intent = m_pilot->Think();
        Press(hands.Decide(intent, controls.Current().steering, m_car->CurrentSpeed(), driving));
        Frame();
    }
    Press(Keys{});
    if (m_frames > 0) {
        m_lines += fmt::format("frames {}\n", m_frames);
    }
    out.keyLines = m_lines;
    out.presses = m_presses;
    for (const engine::LogLine& line : m_game.log->Lines()) {
        if (line.level >= engine::LogLevel::Warning) {
            out.warnings.push_back(line.text);
        }
    }
    out.levelSeconds = m_world.Clock().Time() - start;
    if (m_driving.classic) {
        out.completed = m_world.Scenes().ActiveName() == "LevelComplete";
        out.failed = m_world.Scenes().ActiveName() == "GameOver";
        out.scene = m_world.Scenes().ActiveName();
    } else {
        out.completed = complete && complete->ActiveInHierarchy();
        out.failed = fail && fail->ActiveInHierarchy();
    }
    if (auto* store = m_world.Find<engine::ProgressStore>()) {
        out.coins = store->GetInt("TotalCoins");
        out.unlocked = store->GetInt("LevelUnlocked");
    }
    return true;
}

// ---- checking: the written playtest, run as the test command runs it

bool Replay(const std::string& file, const std::string& text, const BootOptions& boot, std::string& error) {
    busgame::Script script;
    if (!busgame::ParseScript(file, text, script, error)) {
        return false;
    }
    std::optional<BootedGame> game = busgame::BootGame(boot, error);
    if (!game) {
        return false;
    }
    std::ostringstream progress;
    return busgame::RunScript(script, *game, progress, error);
}

BootOptions Boot(const std::string& dataDir, const std::filesystem::path& save) {
    BootOptions boot;
    boot.dataDir = dataDir;
    boot.saveDir = save.string();
    boot.seed = kSeed;
    boot.deterministic = true;
    return boot;
}

} // namespace

// ---- the command line

int main(int argc, char** argv) {
    CLI::App app{"record_playtest: writes a playtest that drives one level by keys"};
    int level = 1;
    std::string out;
    std::string dataDir = BUSGAME_DATA_DIR;
    std::string build = "current";
    bool expectLoss = false;
    Driving driving;
    app.add_option("--level", level, "The level, 1-based")->required()->check(CLI::PositiveNumber);
    app.add_option("--out", out, "The playtest file to write")->required();
    app.add_option("--data", dataDir, "The data folder")->capture_default_str();
    app.add_option("--build", build, "current (the coach's levels) or classic (the truck's)")
        ->check(CLI::IsMember({"current", "classic"}))
        ->capture_default_str();
    app.add_option("--into-cone", driving.intoCone, "Drive into this cone (its path) and fail the level");
    app.add_option("--cruise", driving.cruiseKmh, "km/h on straights")->capture_default_str();
    app.add_option("--corner", driving.cornerAcceleration, "m/s² sideways it takes bends at")
        ->capture_default_str();
    app.add_flag("--lose", expectLoss, "The drive is meant to lose the level (too fast for the cargo, say)");
    CLI11_PARSE(app, argc, argv);
    driving.classic = build == "classic";
    const bool wantFail = expectLoss || !driving.intoCone.empty();

    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / fmt::format("record_playtest_{}_{}", level, std::rand());
    std::filesystem::remove_all(scratch);
    const std::string prelude = driving.classic ? ClassicPrelude(level) : Prelude(level);

    std::string error;
    Recording recording;
    {
        BootOptions boot = Boot(dataDir, scratch / "record");
        boot.build = build;
        std::optional<BootedGame> game = busgame::BootGame(boot, error);
        busgame::Script script;
        if (!game || !busgame::ParseScript("prelude", prelude, script, error)) {
            std::cerr << "record_playtest: " << error << "\n";
            return 1;
        }
        std::ostringstream progress;
        if (!busgame::RunScript(script, *game, progress, error)) {
            std::cerr << "record_playtest: the way into level " << level << ": " << error << "\n";
            return 1;
        }
        Recorder recorder(*game, driving);
        if (!recorder.Record(recording)) {
            std::cerr << "record_playtest: " << recording.problem << "\n";
            return 1;
        }
    }
    if (wantFail ? !recording.failed : !recording.completed) {
        std::cerr << fmt::format("record_playtest: level {} was not {} by keys (after {:.1f} s{})\n", level,
                                 wantFail ? "lost" : "completed", recording.levelSeconds,
                                 recording.scene.empty() ? "" : ", in scene \"" + recording.scene + "\"");
        for (const std::string& warning : recording.warnings) {
            std::cerr << "  the game said: " << warning << "\n";
        }
        return 1;
    }

    std::string text;
    if (driving.classic) {
        text += fmt::format(
            "# Classic level {} driven by keys alone, as a person drives the truck: W to go, A and D\n"
            "# to steer, S to brake. {}\n"
            "# after {:.1f} s. Written by tools/playtests/record_playtest (rerun\n"
            "# tools/playtests/record-playtests.sh after a change that moves the truck).\n",
            level,
            wantFail ? "Too fast for its cargo: a box falls off and the level is lost"
                     : "Round the bends and over the bumps to the finish line, the cargo on board,",
            recording.levelSeconds);
    } else if (!driving.intoCone.empty()) {
        text += fmt::format(
            "# Level {} driven by keys straight into a cone ({}): the cone is knocked out of its\n"
            "# place and the level fails. Written by tools/playtests/record_playtest.\n",
            level, driving.intoCone);
    } else {
        text += fmt::format(
            "# Level {} driven by keys alone, as a person drives: W to go, A and D to steer, S to brake\n"
            "# and to back up. Through the stop, where the passengers board, into the bay: the level is\n"
            "# complete after {:.1f} s of its {:g} s. Written by tools/playtests/record_playtest (rerun\n"
            "# tools/playtests/record-playtests.sh after a change that moves the bus).\n",
            level, recording.levelSeconds, recording.limitSeconds);
    }
    text += prelude + recording.keyLines;
    if (driving.classic) {
        text += fmt::format("expect scene {}\n", wantFail ? "GameOver" : "LevelComplete");
        if (!wantFail) {
            text += fmt::format("expect store int Level{} 1\n", level + 1);
        }
    } else if (wantFail) {
        text += "expect active Canvas/FailPanel yes\nexpect active Canvas/CompletePanel no\n";
        text += fmt::format("expect store int TotalCoins {}\n", recording.coins);
    } else {
        text += "expect active Canvas/CompletePanel yes\nexpect active Canvas/FailPanel no\n";
        text += fmt::format("expect store int TotalCoins {}\nexpect store int LevelUnlocked {}\n",
                            recording.coins, recording.unlocked);
    }

    BootOptions replay = Boot(dataDir, scratch / "replay");
    replay.build = build;
    if (!Replay(out, text, replay, error)) {
        std::cerr << "record_playtest: the written playtest does not replay: " << error << "\n";
        std::filesystem::remove_all(scratch);
        return 1;
    }
    std::filesystem::remove_all(scratch);
    std::ofstream(out) << text;
    std::cout << fmt::format(
        "{}level {}: {} by keys in {:.1f} s{} ({} presses) -> {}\n", driving.classic ? "classic " : "", level,
        wantFail ? "lost" : "completed", recording.levelSeconds,
        driving.classic ? std::string() : fmt::format(" of {:g} s", recording.limitSeconds),
        recording.presses, out);
    return 0;
}
