#pragma once
// The level's flow: the one owner of where the gameplay scene's level stands. It holds the level's
// phase, its index in the level list, why it failed, and what a finished run gave, and it raises an
// event on each change. The level's components tell it what happened and the rest listen:
//
//   GameManager         starts the level (SpawnLevels), completes or fails it, and runs the ends it
//                       hears of (the haptic, the two seconds, the reward);
//   AttachPolly         boarding has begun; the passengers are aboard;
//   GamePlayUIManager   the player drives again after the garage hint; it shows the screens the
//                       flow says are due, and the time left;
//   Parking             the coach is in the bay and the passengers get off;
//   LevelProperties     the time is up;
//   the HUD, the guidance, the sounds and the replay recorder read the phase and hear its changes.
//
// Phases only move on (NotPlaying -> Loading -> DrivingToStop -> Boarding -> DrivingToBay ->
// Alighting -> Completed or Failed); a report of a phase the level has passed, or of one inside a
// level that has not started or has ended, is ignored. The first
// end of a level wins: once it has completed or failed, later ends are refused (Complete and Fail
// return false) and nothing follows from them. Leaving the gameplay scene returns to NotPlaying.
//
// The stored "LevelSelected" is the channel from the menu to the gameplay scene; inside the scene
// the flow holds the index of the level that plays (level 0 when the stored one is outside the
// list).
//
// Events are raised at once, on the main thread, to every listener in the order they listened; an
// event raised by a listener waits until the one being raised has reached everyone, so every
// listener hears the changes in the order they happened. A Subscription ends the listening when it
// is destroyed; either may outlive the other.

#include "engine/scene/service.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
} // namespace engine

enum class LevelPhase {
    NotPlaying,    // no gameplay scene
    Loading,       // the gameplay scene is loading the town and the bus
    DrivingToStop, // the level has started: to the passenger stop
    Boarding,      // held at the stop while the passengers get on, then the garage hint
    DrivingToBay,  // the player drives again, to the parking bay
    Alighting,     // in the bay: the passengers get off
    Completed,
    Failed,
};

enum class FailReason { Unknown, TimeUp, Water, KnockedCone };

// The phase's name for logs and the replay's timeline: "driving to the stop".
std::string_view LevelPhaseName(LevelPhase phase);
// The fail panel's line for `reason`; empty for Unknown.
const char* FailReasonText(FailReason reason);

// What a completed run gave: shown on the complete panel.
struct RunResult {
    int coins = 0; // the coins the run earned
    int stars = 0; // 0 to 3
    float seconds = 0.0f;
    float limitSeconds = 0.0f;
};

struct LevelEvent {
    enum class Kind {
        PhaseChanged,     // `phase` is the new phase (with `reason` when it is Failed)
        EndScreenDue,     // the fail or complete screen is to be shown now
        RunResultSet,     // `run` is what the completed run gave
        TimeLeftShown,    // `timeLeft` is the countdown's label text
        PassengersAboard, // the passengers have all walked in at the stop
    };
    Kind kind = Kind::PhaseChanged;
    LevelPhase phase = LevelPhase::NotPlaying;
    LevelPhase previous = LevelPhase::NotPlaying;
    FailReason reason = FailReason::Unknown;
    int levelIndex = -1;
    RunResult run;
    std::string timeLeft;
};

class LevelFlow final : public engine::Service {
public:
    using Listener = std::function<void(const LevelEvent&)>;

    // Listening lasts as long as the subscription.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription();
        void Reset();

    private:
        friend class LevelFlow;
        struct Table;
        Subscription(std::weak_ptr<Table> table, int id) : m_table(std::move(table)), m_id(id) {}
        std::weak_ptr<Table> m_table;
        int m_id = 0;
    };

    LevelFlow();
    ~LevelFlow() override;

    // The world's flow, provided at the first ask (a program provides it at boot, so that its
    // listeners hear the first scene).
    static LevelFlow& In(engine::World& world);

    [[nodiscard]] Subscription Listen(Listener listener);

    LevelPhase Phase() const { return m_phase; }
    // The level that plays, -1 before one starts.
    int LevelIndex() const { return m_levelIndex; }
    FailReason Reason() const { return m_reason; }
    bool HasEnded() const { return m_phase == LevelPhase::Completed || m_phase == LevelPhase::Failed; }
    // Between the level's start and its end.
    bool IsDriving() const;
    // Set once the run completed; empty before.
    const RunResult& Run() const { return m_run; }
    const std::string& TimeLeft() const { return m_timeLeft; }

    // What the level's components report.
    void BeginLoading();
    void StartLevel(int levelIndex);
    void BeginBoarding();
    // At the stop, once the passengers have walked in (the garage hint follows).
    void ReportPassengersAboard();
    void DriveToBay();
    void BeginAlighting();
    // False when the level had already ended (or never started): nothing follows then.
    bool Complete();
    bool Fail(FailReason reason);
    // The end's screen is due (two seconds after the end).
    void ShowEndScreen();
    void SetRunResult(const RunResult& run);
    void ShowTimeLeft(std::string text);

    // Leaving the gameplay scene ends whatever played.
    void OnSceneUnloading(engine::World& world) override;

private:
    // Moves to `next` when it is further on than the phase now; false otherwise.
    bool MoveTo(LevelPhase next);
    void Raise(LevelEvent event);

    std::shared_ptr<Subscription::Table> m_table;
    std::vector<LevelEvent> m_pending; // raised by a listener while another event is raised
    bool m_raising = false;
    LevelPhase m_phase = LevelPhase::NotPlaying;
    int m_levelIndex = -1;
    FailReason m_reason = FailReason::Unknown;
    RunResult m_run;
    std::string m_timeLeft;
};
