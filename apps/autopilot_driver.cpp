/*
 * Plays a level from the menu to the parking bay, taking one decision before each frame, and
 * reports how it went. PlayOneLevel alternates BeforeFrame with a headless step; BeforeFrame
 * presses menu buttons until a GameManager exists, then moves through the phases of a drive. The
 * bus is steered by an engine Autopilot on a planned route, or by a GuideFollower that is given no
 * route. Either way one AutopilotRunResult collects the outcome: completed when the coin total
 * changes, otherwise a reason in `stuck`. RunAutopilotCommand boots a new game for each run and
 * holds the save folder across them.
 */
#include "apps/autopilot_driver.h"

#include "apps/guide_follower.h"
#include "apps/program_log.h"
#include "apps/replay_recorder.h"
#include "apps/scene_query.h"
#include "engine/physics/collider.h"
#include "engine/store/progress_store.h"
#include "engine/store/save_folder.h"
#include "engine/store/save_folder_lock.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "frontend/MainMenuScript.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"
#include "play/LevelProperties.h"
#include "play/Parking.h"
#include "play/level_flow.h"
#include "play/play_constants.h"

#include <spdlog/fmt/fmt.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>

namespace busgame {

namespace {

// Real seconds between two presses in the menu: the time a player's eye and thumb take, and
// enough for the panels to settle.
constexpr double kPressInterval = 0.5;
// Game seconds the bus may stand at the end of a leg before the run counts as stuck.
constexpr double kLegPatience = 8.0;
// A steady town speed that every level's route has been driven at within its time limit.
constexpr float kCruiseSpeedKmh = 36.0f;
// Game seconds past the time limit that the run waits for the level to end by itself.
constexpr double kEndPatience = 12.0;
// A route that ends this close to the bay's middle ends in the bay (a bay is longer than a coach).
constexpr float kInTheBayMetres = 5.0f;
// Road watched ahead for traffic: enough to stop from cruising speed short of a car.
constexpr float kTrafficWatchMetres = 25.0f;

} // namespace

// Keeps references to the world and the result, so both must outlive it. Objects of the level are
// held as Refs and fetched again at each use, because they can go away in the middle of a run.
class AutopilotDriverImpl {
public:
    // Phases move forward in this order. Parking has no successor in InGameplay: it ends in
    // WatchEnd, which can also go to Done from any phase after Level.
    enum class Phase { Menu, Level, ToStop, Boarding, ToBay, Parking, Done };

    AutopilotDriverImpl(engine::World& world, AutopilotRunResult& result, DriverKind kind)
        : m_world(world), m_result(result), m_kind(kind) {}

    // Acts before a frame; false once the run is over (completed or stuck).
    bool BeforeFrame();

private:
    void Note(const std::string& what);
    void Stuck(const std::string& where);
    void WatchScene();
    void InMenu();
    bool Press(engine::Button& button, const std::string& what);
    void InGameplay(GameManager& gameManager);
    bool StartLevel(GameManager& gameManager);
    void PlanRoute(engine::SceneObject& level);
    void WatchEnd();
    engine::ProgressStore* Store() { return m_world.Find<engine::ProgressStore>(); }
    void Record(const std::vector<std::string>& words) {
        if (auto* recorder = m_world.Find<ReplayRecorder>()) {
            recorder->RecordAction(words);
        }
    }
    // The route given to the bus's autopilot, as the replay's "autopilot-route" takes it again.
    void RecordRoute(const char* command, const std::vector<engine::Vec3>& points,
                     std::vector<std::string> words);
    // Game time measures the level and its legs; RealNow paces the presses in the menu and its
    // idle limit. A start time taken from one must not be compared with the other.
    double Now() const { return m_world.Clock().Time(); }
    double RealNow() const { return m_world.Clock().RealTime(); }

    engine::World& m_world;
    AutopilotRunResult& m_result;
    DriverKind m_kind;
    std::unique_ptr<GuideFollower> m_follower; // the guide driver's, in the level
    std::string m_doing;                       // what the guide driver said it did last
    Phase m_phase = Phase::Menu;
    bool m_over = false;
    std::string m_sceneName;
    bool m_sceneChanged = false;
    double m_nextPress = 0.0;
    double m_menuIdleSince = 0.0;
    int m_coinsAtStart = 0;
    double m_levelStart = 0.0;
    // Game time at which the autopilot was first seen finished on the current leg; negative until
    // then.
    double m_legEndSince = -1.0;
    engine::Ref<engine::CarController> m_car;
    engine::Ref<engine::Autopilot> m_autopilot;
    engine::Ref<engine::SceneObject> m_bus;
    std::vector<engine::Vec3> m_toStop;
    std::vector<engine::Vec3> m_toBay;
    int m_toBayReverseFrom = -1; // the first point of m_toBay driven backwards
};

void AutopilotDriverImpl::Note(const std::string& what) {
    m_result.timeline.push_back(fmt::format("[{:8.2f} s] {}", Now(), what));
}

// Ends the run but not the calling function: callers return by themselves. A second call would
// replace the first reason, so nothing that may call it should run after it.
void AutopilotDriverImpl::Stuck(const std::string& where) {
    m_result.stuck = where;
    Note("stuck: " + where);
    m_over = true;
}

// WatchScene goes first so that the messages below name the current scene. The follower acts after
// InGameplay, so a guide driver created by StartLevel already steers in that same frame, and one
// whose run has just ended no longer touches the car.
bool AutopilotDriverImpl::BeforeFrame() {
    if (m_over) {
        return false;
    }
    WatchScene();
    if (GameManager* gameManager = GameManager::instance.Get()) {
        InGameplay(*gameManager);
        if (m_follower && !m_over && m_phase != Phase::Done) {
            if (engine::CarController* car = m_car.Get()) {
                m_follower->BeforeFrame(*car);
                // Noted when the text changes, or a long drive would add the same line to the
                // timeline at every frame.
                if (m_follower->Doing() != m_doing) {
                    m_doing = m_follower->Doing();
                    Note("guide driver: " + m_doing);
                }
            }
        }
    } else if (m_phase == Phase::Menu) {
        InMenu();
    } else {
        Stuck("the gameplay scene closed before the level ended (now in \"" + m_sceneName + "\")");
    }
    return !m_over;
}

void AutopilotDriverImpl::WatchScene() {
    const std::string& name = m_world.Scenes().ActiveName();
    m_sceneChanged = name != m_sceneName;
    if (m_sceneChanged) {
        m_sceneName = name;
        Note(fmt::format("scene \"{}\" (build index {})", name, m_world.Scenes().ActiveBuildIndex()));
        // A new scene restarts the idle count, so that time spent in an earlier scene does not use
        // up the 60 seconds InMenu allows for a button to appear.
        m_menuIdleSince = RealNow();
    }
}

// The press is a click at the middle of the button's screen rectangle, not a direct call of its
// action, so it has to get through the UI as a player's would. A button without a canvas, or a
// click that reaches nothing, ends the run as stuck; callers can therefore ignore the result.
bool AutopilotDriverImpl::Press(engine::Button& button, const std::string& what) {
    engine::Rect rect;
    if (!button.GetScreenRect(rect)) {
        Stuck("the button \"" + button.Owner().Path() + "\" for " + what + " is on no canvas");
        return false;
    }
    const engine::Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    const auto clicked = m_world.Get<engine::UiEvents>().ClickAt(centre);
    if (clicked != engine::UiEvents::ClickResult::Clicked) {
        Stuck(fmt::format("pressing \"{}\" for {} at ({:.0f}, {:.0f}) reached no button there",
                          button.Owner().Path(), what, centre.x, centre.y));
        return false;
    }
    // The press reached the game without the input: a replay takes it again as this command.
    Record(
        {"click-at", ExactNumber(static_cast<double>(centre.x)), ExactNumber(static_cast<double>(centre.y))});
    Note("press " + what + " (\"" + button.Owner().Path() + "\")");
    // A press at 10.0 s holds the next one back until 10.5 s, and the idle limit counts from 10.0
    // s again.
    m_nextPress = RealNow() + kPressInterval;
    m_menuIdleSince = RealNow();
    return true;
}

// Makes at most one press per call. The panels are tried from the one nearest the level back to
// the start button, so where buttons of several are available at once, the furthest step wins and
// the run does not circle back to the start.
void AutopilotDriverImpl::InMenu() {
    // While a scene switch is pending, the buttons found here would belong to the scene that is
    // about to be left.
    if (RealNow() < m_nextPress || m_world.Scenes().IsSwitchPending()) {
        return;
    }
    // The showroom: "Select" starts the level; a bus on show that is not owned is stepped past.
    if (engine::Button* select = FindButtonBoundTo(m_world, "SelectOrBuy"); select && select->interactable) {
        const MainMenuScript* menu = MainMenuScript::instance.Get();
        // One button both selects and buys, so it may be pressed only while the menu offers
        // Select; pressing it on a bus for sale would ask to buy. Without a menu script there is
        // no offer to read and the button is pressed as it stands.
        if (!menu || menu->Offer() == ShowroomOffer::Select) {
            Press(*select, "\"Select\"");
            return;
        }
        if (engine::Button* next = FindButtonBoundTo(m_world, "CarNext")) {
            Press(*next, "the next bus (the one on show is for sale)");
            return;
        }
    }
    // The level list: the newest unlocked level is the interactable button with the highest number.
    engine::Button* newest = nullptr;
    // Below every level index, so that level 0 can win. With buttons 0, 1 and 2 interactable and 3
    // locked, the search ends at 2, which the note calls level 3.
    int newestLevel = -1;
    ForEachObject(m_world, [&](engine::SceneObject& object) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        for (engine::Button* button : object.GetComponents<engine::Button>()) {
            const std::optional<int> level = BoundArgument(*button, "MissionSelection");
            if (level && button->IsActiveAndEnabled() && button->interactable && *level > newestLevel) {
                newest = button;
                newestLevel = *level;
            }
        }
    });
    if (newest) {
        Press(*newest, fmt::format("level {}", newestLevel + 1));
        return;
    }
    if (engine::Button* start = FindButtonBoundTo(m_world, "MainStartBtn"); start && start->interactable) {
        Press(*start, "start");
        return;
    }
    // Real seconds since the last press or scene change, whichever came later.
    if (RealNow() - m_menuIdleSince > 60.0) {
        Stuck("in scene \"" + m_sceneName +
              "\": nothing to press (no start, level or \"Select\" button shown)");
    }
}

// Until StartLevel succeeds this polls for a level that is ready to drive; after that it watches
// the car and the level's end. Menu falls through to Level, so a level that is ready at once
// starts in the same frame. The m_levelStart set here times the wait; StartLevel sets it again to
// time the level itself.
void AutopilotDriverImpl::InGameplay(GameManager& gameManager) {
    switch (m_phase) {
    case Phase::Menu:
        m_phase = Phase::Level;
        m_levelStart = Now();
        [[fallthrough]];
    case Phase::Level:
        // StartLevel also returns true after calling Stuck, so this general message cannot replace
        // its more exact reason.
        if (!StartLevel(gameManager) && Now() - m_levelStart > 60.0) {
            Stuck("the gameplay scene never showed the bus at a level's start");
        }
        return;
    default:
        break;
    }
    // Checked before the car, so that a level which has just paid out counts as completed even if
    // the bus is already gone.
    WatchEnd();
    if (m_over || m_phase == Phase::Done) {
        return;
    }
    engine::CarController* car = m_car.Get();
    if (!car) {
        Stuck("the bus went away during the level");
        return;
    }
    // The phase changes below are read from the car, which works for both drivers: losing either
    // control or the engine counts as a halt, and having both back ends the boarding.
    const bool driving = car->canControl && car->engineRunning;
    if (m_phase == Phase::ToStop && !driving) {
        Note("the bus halts at the stop: boarding");
        m_phase = Phase::Boarding;
    } else if (m_phase == Phase::Boarding && driving) {
        Note("control is back: to the parking bay");
        m_phase = Phase::ToBay;
        // The guide driver has no autopilot and takes just the change of phase. The route driver
        // gets its second leg here, not earlier, because SetPoints would take the place of the leg
        // to the stop.
        if (m_autopilot) {
            m_autopilot->SetPoints(m_toBay, m_toBayReverseFrom);
            RecordRoute("autopilot-route", m_toBay,
                        {m_car ? m_car->Owner().Path() : std::string(), std::to_string(m_toBayReverseFrom)});
        }
        // The first leg's end must not count against the second. If the autopilot finished at 100
        // s and control came back at 115 s, a kept value would call the run stuck in the first
        // frame the second leg is finished, with 15 s already over the 8 s allowed.
        m_legEndSince = -1.0;
    } else if (m_phase == Phase::ToBay && !driving) {
        Note("the bus halts in the bay: parking");
        m_phase = Phase::Parking;
    }
    // The guide driver standing with nothing happening, long after it would have asked to be put
    // back on the road, is stuck.
    if (m_follower && (m_phase == Phase::ToStop || m_phase == Phase::ToBay) &&
        m_follower->StandingSeconds() > 4.0 * kLegPatience) {
        // Reached after 4 x 8 = 32 seconds of standing. If the bus object is gone, the message
        // gives the origin as its place.
        const engine::Vec3 at = m_bus ? m_bus->GetTransform().Position() : engine::Vec3(0.0f);
        Stuck(fmt::format("the guide driver stands at ({:.1f}, {:.1f}, {:.1f}) on its way to the {}", at.x,
                          at.y, at.z, m_phase == Phase::ToStop ? "stop" : "parking bay"));
        return;
    }
    // A leg driven to its end with no boarding or parking following is where the run is stuck.
    if ((m_phase == Phase::ToStop || m_phase == Phase::ToBay) && m_autopilot && m_autopilot->IsFinished()) {
        // The first finished frame sets the time and later ones measure from it. A halt that the
        // game answers within the patience moves the phase on to Boarding or Parking, and this
        // test no longer applies.
        if (m_legEndSince < 0.0) {
            m_legEndSince = Now();
        } else if (Now() - m_legEndSince > kLegPatience) {
            const engine::Vec3 at = m_bus ? m_bus->GetTransform().Position() : engine::Vec3(0.0f);
            Stuck(
                fmt::format("the bus stands at ({:.1f}, {:.1f}, {:.1f}) at the end of its way to the {} and "
                            "nothing happens",
                            at.x, at.y, at.z, m_phase == Phase::ToStop ? "stop" : "parking bay"));
        }
    }
}

// Called each frame until it returns true. False means that the bus or the level is not active
// yet, or that the level flow has not reached the drive; true means the wait is over, with the bus
// being driven or the run stuck.
bool AutopilotDriverImpl::StartLevel(GameManager& gameManager) {
    BusProperties* busProperties = gameManager.busModel.Get();
    if (!busProperties || !busProperties->Owner().ActiveInHierarchy()) {
        return false;
    }
    // The comparison relies on the declared order of LevelPhase: whatever comes before
    // DrivingToStop counts as not started.
    LevelProperties* level =
        LevelFlow::In(m_world).Phase() >= LevelPhase::DrivingToStop ? gameManager.CurrentLevel() : nullptr;
    if (!level || !level->Owner().ActiveInHierarchy()) {
        return false;
    }
    m_result.level = LevelFlow::In(m_world).LevelIndex();
    m_result.levelCount = static_cast<int>(gameManager.levels.size());
    m_bus = engine::Ref<engine::SceneObject>(&busProperties->Owner());
    // The controller named in the bus's properties comes first; a search below the bus object is
    // the fallback.
    engine::CarController* car = busProperties->vehicleController.Get();
    if (!car) {
        car = busProperties->Owner().GetComponentInChildren<engine::CarController>(true);
    }
    if (!car) {
        Stuck("the bus \"" + busProperties->Owner().Path() + "\" has no car controller to drive");
        return true;
    }
    m_car = engine::Ref<engine::CarController>(car);
    m_result.timeLimitSeconds = level->timedata;
    // The baseline for WatchEnd, which takes any other total as the sign of a completed level, so
    // it has to be read before the level can pay. Without a progress store no run can complete.
    m_coinsAtStart = Store() ? Store()->GetInt("TotalCoins") : 0;
    m_levelStart = Now();
    Note(fmt::format("level {} of {} starts (\"{}\"), {:g} s to play, bus \"{}\"", m_result.level + 1,
                     m_result.levelCount, level->Owner().Path(), m_result.timeLimitSeconds, m_bus->Path()));
    if (m_kind == DriverKind::Guide) {
        // Nothing of the level's route: the screen's guidance alone.
        m_follower = std::make_unique<GuideFollower>(m_world);
        m_phase = Phase::ToStop;
        return true;
    }
    PlanRoute(level->Owner());
    // PlanRoute has no return value; a route it could not plan shows as a run that is over.
    if (m_over) {
        return true;
    }
    // Added to the car's own object and set up in full before it is recorded below, so the
    // recorded command carries the speed and watch distance in use.
    auto& pilot = car->Owner().AddComponent<engine::Autopilot>();
    pilot.car = m_car;
    pilot.cruiseSpeedKmh = kCruiseSpeedKmh;
    pilot.watchAhead = kTrafficWatchMetres;
    pilot.SetPoints(m_toStop);
    m_autopilot = engine::Ref<engine::Autopilot>(&pilot);
    RecordRoute("autopilot", m_toStop,
                {car->Owner().Path(), ExactNumber(pilot.cruiseSpeedKmh), ExactNumber(pilot.watchAhead)});
    m_phase = Phase::ToStop;
    return true;
}

// Builds one flat list: the command, the given words, then x, y and z of each point. The fixed
// words come first, so the rest can be read in threes: a command with two words and two points
// gives 1 + 2 + 6 = 9 entries.
void AutopilotDriverImpl::RecordRoute(const char* command, const std::vector<engine::Vec3>& points,
                                      std::vector<std::string> words) {
    words.insert(words.begin(), command);
    for (const engine::Vec3& p : points) {
        words.push_back(ExactNumber(p.x));
        words.push_back(ExactNumber(p.y));
        words.push_back(ExactNumber(p.z));
    }
    Record(words);
}

void AutopilotDriverImpl::PlanRoute(engine::SceneObject& level) {
    LevelRoute route;
    std::string problem;
    if (!PlanLevelRoute(m_world, level, route, problem)) {
        Stuck(problem);
        return;
    }
    m_toStop = std::move(route.toStop);
    m_toBay = std::move(route.toBay);
    // Already an index into m_toBay, not into the whole route. With 6 points to the bay and a
    // value of 2, the note below reports the last 4 as backwards.
    m_toBayReverseFrom = route.toBayReverseFrom;
    Note(fmt::format("route: {} points to the stop, {} to the bay{}", m_toStop.size(), m_toBay.size(),
                     m_toBayReverseFrom >= 0
                         ? fmt::format(" (the last {} backwards)",
                                       m_toBay.size() - static_cast<std::size_t>(m_toBayReverseFrom))
                         : std::string()));
}

// Looks for the payout first, then for a failed level, then for the overrun, so a payout seen in
// the same frame as either of the others still completes the run.
void AutopilotDriverImpl::WatchEnd() {
    const double elapsed = Now() - m_levelStart;
    if (engine::ProgressStore* store = Store(); store && store->GetInt("TotalCoins") != m_coinsAtStart) {
        m_result.completed = true;
        m_result.totalCoins = store->GetInt("TotalCoins");
        m_result.levelUnlocked = store->GetInt("LevelUnlocked");
        // With a limit of 120 s and 95.5 s driven, 24.5 s are left. The value goes below zero when
        // the payout comes after the limit, within the patience allowed below.
        m_result.timeLeftSeconds = m_result.timeLimitSeconds - static_cast<float>(elapsed);
        if (m_bus) {
            m_result.busPosition = m_bus->GetTransform().Position();
            m_result.busRotation = m_bus->GetTransform().Rotation();
        }
        Note(fmt::format(
            "level {} complete: {} coins paid, \"TotalCoins\" {}, \"LevelUnlocked\" {}, {:.2f} s left",
            m_result.level + 1, m_result.totalCoins - m_coinsAtStart, m_result.totalCoins,
            m_result.levelUnlocked, m_result.timeLeftSeconds));
        // Hexadecimal floats: two runs that end alike print the same bits.
        Note(fmt::format("the bus rests at ({:a}, {:a}, {:a})", m_result.busPosition.x,
                         m_result.busPosition.y, m_result.busPosition.z));
        m_phase = Phase::Done;
        m_over = true;
        return;
    }
    if (LevelFlow::In(m_world).Phase() == LevelPhase::Failed) {
        Stuck(fmt::format("level {} failed after {:.2f} s ({})", m_result.level + 1, elapsed,
                          FailReasonText(LevelFlow::In(m_world).Reason())));
        return;
    }
    // A limit of 120 s gives up after 132 s of game time.
    if (elapsed > m_result.timeLimitSeconds + kEndPatience) {
        Stuck(fmt::format("level {} did not end {:g} s after its time limit", m_result.level + 1,
                          kEndPatience));
    }
}

// One walk over the level collects the stop, the bay and the driven points, keeping the first
// found of each; the points are then split into two legs. On success both legs hold at least one
// point, since the stop and the bay are added where needed. On failure `problem` is set and `out`
// is left as it was.
bool PlanLevelRoute(engine::World& world, engine::SceneObject& level, LevelRoute& out, std::string& problem) {
    std::optional<engine::Vec3> stop;
    std::optional<engine::Vec3> bay;
    std::vector<engine::Vec3> route;
    int reverseFrom = -1;
    ForEachObjectBelow(level, [&](engine::SceneObject& object) {
        // The stop must be active and its collider a trigger; a solid object on the same layer is
        // passed over.
        if (!stop && object.ActiveInHierarchy() && object.Layer() == play::layers::kStop) {
            if (auto* collider = object.GetComponent<engine::Collider>(); collider && collider->isTrigger) {
                stop = object.GetTransform().Position();
            }
        }
        // Unlike the stop, the bay is accepted while its object is inactive.
        if (!bay && object.GetComponent<Parking>()) {
            bay = object.GetTransform().Position();
        }
        // The first source that yields points wins. On one object, an Autopilot with points comes
        // before the children of a route object; an Autopilot without points still lets the name
        // decide.
        if (route.empty()) {
            if (auto* given = object.GetComponent<engine::Autopilot>(); given && !given->points.empty()) {
                route = given->points;
                reverseFrom = given->reverseFrom;
            } else if (object.Name() == "Route" || object.Name() == "AutopilotRoute") {
                for (engine::Transform* child : object.GetTransform().Children()) {
                    // The size before the push is the index this child is about to get: after five
                    // forward points, the first prefixed child sets 5. Later prefixes change
                    // nothing, since every point from that index on is driven backwards.
                    if (reverseFrom < 0 && child->Owner().Name().starts_with(kReversePointPrefix)) {
                        reverseFrom = static_cast<int>(route.size());
                    }
                    route.push_back(child->Position());
                }
            }
        }
    });
    // The bay may also stand outside the level's own object, so the whole world is searched before
    // giving up.
    if (!bay) {
        ForEachObject(world, [&](engine::SceneObject& object) {
            if (!bay && object.GetComponent<Parking>()) {
                bay = object.GetTransform().Position();
            }
        });
    }
    if (!stop || !bay) {
        problem = fmt::format("level \"{}\" has no {}", level.Path(),
                              !stop ? "passenger stop (a trigger on layer 11)" : "parking bay");
        return false;
    }
    // The route is cut at its point nearest the stop: up to there leads to the stop, the rest to
    // the bay. The stop ends the first leg, so the bus drives into it.
    std::size_t cut = route.size();
    float nearest = std::numeric_limits<float>::max();
    // The search stays within the forward part. A cut found there lies before reverseFrom, so the
    // reversing points all stay in the second leg.
    const std::size_t searchEnd = reverseFrom >= 0 ? static_cast<std::size_t>(reverseFrom) : route.size();
    for (std::size_t i = 0; i < searchEnd; ++i) {
        const float d = glm::distance(route[i], *stop);
        // Of equally near points the first is kept, so a route that passes the stop twice is cut
        // at the first pass.
        if (d < nearest) {
            nearest = d;
            cut = i;
        }
    }
    // The nearest point itself goes into neither leg; the stop takes its place. With 10 points,
    // the nearest at 4 and reversing from 7, this leg gets 0 to 3 and the stop, the other gets 5
    // to 9, and its reversing starts at 7 - 5 = 2. Without any cut, this leg is the stop alone.
    out.toStop.assign(route.begin(),
                      route.begin() + static_cast<std::ptrdiff_t>(cut == route.size() ? 0 : cut));
    // A last point within 1 unit of the stop already ends the leg there, so a second one almost on
    // top of it is not added.
    if (out.toStop.empty() || glm::distance(out.toStop.back(), *stop) > 1.0f) {
        out.toStop.push_back(*stop);
    }
    const std::size_t after = cut == route.size() ? route.size() : cut + 1;
    out.toBay.assign(route.begin() + static_cast<std::ptrdiff_t>(after), route.end());
    out.toBayReverseFrom = reverseFrom >= 0 ? reverseFrom - static_cast<int>(after) : -1;
    // The bay ends the second leg, unless the route already ends in it.
    if (out.toBay.empty() || glm::distance(out.toBay.back(), *bay) > kInTheBayMetres) {
        // On a route that ends in reverse, this added point comes after the first reversing one
        // and is driven backwards too.
        out.toBay.push_back(*bay);
    }
    return true;
}

namespace {

std::string Where(const AutopilotRunResult& result) {
    return result.stuck.empty() ? std::string("the run ended before the level did") : result.stuck;
}

} // namespace

AutopilotDriver::AutopilotDriver(engine::World& world, AutopilotRunResult& result, DriverKind kind)
    : m_impl(std::make_unique<AutopilotDriverImpl>(world, result, kind)) {}
// Defined here, where AutopilotDriverImpl is a complete type, as the unique_ptr needs to delete
// it.
AutopilotDriver::~AutopilotDriver() = default;
bool AutopilotDriver::BeforeFrame() {
    return m_impl->BeforeFrame();
}

// The driver writes through its reference into `result`, which is declared first and so outlives
// it. BeforeFrame runs once more after the last step, so what that frame brought is still seen.
// Quitting and the real-time limit are checked between the two, before another frame is stepped.
AutopilotRunResult PlayOneLevel(engine::World& world, bool deterministic, const AutopilotLimits& limits,
                                DriverKind kind) {
    AutopilotRunResult result;
    AutopilotDriver driver(world, result, kind);
    while (driver.BeforeFrame()) {
        if (world.IsQuitRequested()) {
            result.stuck = "the game quit";
            break;
        }
        if (world.Clock().RealTime() > limits.maxRealSeconds) {
            result.stuck = fmt::format("no end after {:g} s of play", limits.maxRealSeconds);
            break;
        }
        StepHeadless(world, deterministic);
    }
    result.gameSeconds = world.Clock().Time();
    result.frames = world.Clock().FrameCount();
    // Makes sure that a run which is not completed has a reason to print.
    if (!result.completed && result.stuck.empty()) {
        result.stuck = Where(result);
    }
    return result;
}

namespace {

// Boots and plays one level; `saveFolder` keeps the game's hold on its save folder afterwards.
AutopilotRunResult BootAndPlayHolding(const BootOptions& boot, const AutopilotLimits& limits,
                                      std::shared_ptr<engine::SaveFolderLock>& saveFolder, DriverKind kind) {
    std::string error;
    std::optional<BootedGame> game = BootGame(boot, error);
    if (!game) {
        AutopilotRunResult result;
        result.stuck = "at start-up: " + error;
        return result;
    }
    // The booted game is destroyed on return; this shared pointer is what keeps its lock alive for
    // the caller.
    saveFolder = game->saveLock;
    return PlayOneLevel(*game->world, boot.deterministic, limits, kind);
}

} // namespace

AutopilotRunResult BootAndPlay(const BootOptions& boot, const AutopilotLimits& limits, DriverKind kind) {
    // Goes out of scope on return, so the hold on the save folder ends with this call.
    std::shared_ptr<engine::SaveFolderLock> released;
    return BootAndPlayHolding(boot, limits, released, kind);
}

namespace {

// A folder that does not exist yet sets `ec` in the iterator's constructor; the loop then does not
// run and the folder counts as empty.
bool HoldsASave(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Finding the log's name at position 0 is a test for a prefix, so files whose names merely
        // begin with it are allowed as well.
        if (name != engine::SaveFolderLock::kFileName && name.rfind(kLogFileName, 0) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// Returns 0 when all runs completed, 1 when a run got stuck or a level came out of order, and 2
// when the save folder was refused before anything was played. Runs are deterministic whatever the
// command's boot options say.
int RunAutopilotCommand(const AutopilotCommand& command, std::ostream& out, std::ostream& err) {
    BootOptions boot = command.boot;
    boot.deterministic = true;
    if (command.allLevels) {
        // A fresh save, never by deleting one: the folder must be new or empty (but for the lock
        // and the log this program keeps there).
        const std::filesystem::path folder = engine::ResolveSaveFolder(boot.saveDir);
        if (HoldsASave(folder)) {
            err << "busgame: --all-levels plays from a fresh save; the save folder " << folder
                << " is not empty (give an empty one with --save-dir)\n";
            return 2;
        }
    }
    const char* who = command.driver == DriverKind::Guide ? "guide driver" : "autopilot";
    int played = 0;
    int levelCount = 0;
    // Kept from the first game to the last: between two runs no other process takes the folder.
    std::shared_ptr<engine::SaveFolderLock> saveFolder;
    // The number of levels is known only after the first run, so `played == 0` lets that one
    // through. Each run boots on the same save, where the last completed level has unlocked the
    // next one for the menu to offer.
    for (int run = 0; command.allLevels ? (played == 0 || played < levelCount) : run < command.runs; ++run) {
        const AutopilotRunResult result = BootAndPlayHolding(boot, {}, saveFolder, command.driver);
        out << "run " << run + 1 << ":\n";
        // Printed before the outcome is checked, so a stuck run shows its timeline too.
        for (const std::string& line : result.timeline) {
            out << "  " << line << "\n";
        }
        if (!result.completed) {
            err << "busgame: " << who << " run " << run + 1 << " stuck: " << Where(result) << "\n";
            return 1;
        }
        if (command.allLevels) {
            out << fmt::format("level {}: completed with {:.2f} s of {:g} s left\n", result.level + 1,
                               result.timeLeftSeconds, result.timeLimitSeconds);
            levelCount = result.levelCount;
            // `played` is not yet raised here, so it equals the index expected: the third run has
            // 2 and must have played index 2, shown as level 3. Without the check, a level offered
            // twice would be counted as two.
            if (result.level != played) {
                err << "busgame: --all-levels expected level " << played + 1
                    << " next, but the menu offered level " << result.level + 1 << "\n";
                return 1;
            }
        }
        ++played;
    }
    out << who << ": " << played << (played == 1 ? " level" : " levels") << " completed\n";
    return 0;
}

} // namespace busgame
