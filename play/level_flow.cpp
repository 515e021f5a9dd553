/*
 * Keeps the level's phase and tells listeners of its changes through one queue. A report stores
 * what it brings, then goes through MoveTo or straight to Raise, so a listener reading the flow
 * finds the values already in place. Raise delivers events one at a time; what a listener raises
 * meanwhile is appended and delivered by the outermost call. Subscriptions hold the listener table
 * weakly, so they can be destroyed after the flow.
 */
#include "play/level_flow.h"

#include "engine/scene/world.h"

#include <algorithm>
#include <utility>

struct LevelFlow::Subscription::Table {
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> entries;
    // Ids start at 1, so the 0 of an empty subscription matches no entry.
    int nextId = 1;
};

LevelFlow::Subscription& LevelFlow::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The old listening ends first; once its id is overwritten, nothing could remove that
        // entry.
        Reset();
        m_table = std::move(other.m_table);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

LevelFlow::Subscription::~Subscription() {
    Reset();
}

void LevelFlow::Subscription::Reset() {
    if (std::shared_ptr<Table> table = m_table.lock()) {
        // Emptied rather than erased: the flow may be walking the table right now.
        for (Table::Entry& entry : table->entries) {
            if (entry.id == m_id) {
                entry.listener = nullptr;
            }
        }
    }
    m_table.reset();
    m_id = 0;
}

std::string_view LevelPhaseName(LevelPhase phase) {
    switch (phase) {
    case LevelPhase::NotPlaying:
        return "not playing";
    case LevelPhase::Loading:
        return "loading";
    case LevelPhase::DrivingToStop:
        return "driving to the stop";
    case LevelPhase::Boarding:
        return "boarding";
    case LevelPhase::DrivingToBay:
        return "driving to the bay";
    case LevelPhase::Alighting:
        return "alighting";
    case LevelPhase::Completed:
        return "completed";
    case LevelPhase::Failed:
        return "failed";
    }
    return "";
}

const char* FailReasonText(FailReason reason) {
    switch (reason) {
    case FailReason::TimeUp:
        return "Time is up";
    case FailReason::Water:
        return "The bus went into the water";
    case FailReason::KnockedCone:
        return "You knocked over a cone";
    case FailReason::Unknown:
        break;
    }
    return "";
}

LevelFlow::LevelFlow() : m_table(std::make_shared<Subscription::Table>()) {}

LevelFlow::~LevelFlow() = default;

LevelFlow& LevelFlow::In(engine::World& world) {
    if (LevelFlow* flow = world.Find<LevelFlow>()) {
        return *flow;
    }
    return world.Provide<LevelFlow>(std::make_unique<LevelFlow>());
}

LevelFlow::Subscription LevelFlow::Listen(Listener listener) {
    const int id = m_table->nextId++;
    m_table->entries.push_back({id, std::move(listener)});
    return Subscription(m_table, id);
}

bool LevelFlow::IsDriving() const {
    // Leans on the order of the enum: a phase put between these two counts as driving.
    return m_phase >= LevelPhase::DrivingToStop && m_phase <= LevelPhase::Alighting;
}

bool LevelFlow::MoveTo(LevelPhase next) {
    // Phases may be skipped (DrivingToStop straight to DrivingToBay), but repeating the current
    // one is refused.
    const bool onward = next > m_phase;
    const bool left = next == LevelPhase::NotPlaying && m_phase != LevelPhase::NotPlaying;
    if (!onward && !left) {
        return false;
    }
    LevelEvent event;
    event.kind = LevelEvent::Kind::PhaseChanged;
    event.previous = m_phase;
    // Set before raising, so a listener that asks Phase() or reports something itself meets the
    // new phase.
    m_phase = next;
    event.phase = next;
    event.reason = m_reason;
    event.levelIndex = m_levelIndex;
    Raise(std::move(event));
    return true;
}

void LevelFlow::BeginLoading() {
    if (m_phase != LevelPhase::NotPlaying) {
        return; // a second GameManager in the scene: the first one's level plays
    }
    // Cleared before the move, so listeners to Loading see nothing of the last run.
    m_levelIndex = -1;
    m_reason = FailReason::Unknown;
    m_run = {};
    m_timeLeft.clear();
    MoveTo(LevelPhase::Loading);
}

void LevelFlow::StartLevel(int levelIndex) {
    if (m_phase != LevelPhase::Loading) {
        return;
    }
    m_levelIndex = levelIndex;
    MoveTo(LevelPhase::DrivingToStop);
}

void LevelFlow::BeginBoarding() {
    // Needed besides MoveTo's own check, which would let Loading jump straight to Boarding.
    if (IsDriving()) {
        MoveTo(LevelPhase::Boarding);
    }
}

void LevelFlow::ReportPassengersAboard() {
    if (m_phase != LevelPhase::Boarding) {
        return;
    }
    LevelEvent event;
    event.kind = LevelEvent::Kind::PassengersAboard;
    event.phase = m_phase;
    event.levelIndex = m_levelIndex;
    Raise(std::move(event));
}

void LevelFlow::DriveToBay() {
    if (IsDriving()) {
        MoveTo(LevelPhase::DrivingToBay);
    }
}

void LevelFlow::BeginAlighting() {
    if (IsDriving()) {
        MoveTo(LevelPhase::Alighting);
    }
}

bool LevelFlow::Complete() {
    if (!IsDriving()) {
        return false;
    }
    return MoveTo(LevelPhase::Completed);
}

bool LevelFlow::Fail(FailReason reason) {
    // Failed comes after Completed in the enum, so without this test MoveTo would let a completed
    // level fail.
    if (!IsDriving()) {
        return false;
    }
    // MoveTo copies the reason into the event, so it has to be set first.
    m_reason = reason;
    return MoveTo(LevelPhase::Failed);
}

void LevelFlow::ShowEndScreen() {
    LevelEvent event;
    event.kind = LevelEvent::Kind::EndScreenDue;
    event.phase = m_phase;
    event.reason = m_reason;
    event.levelIndex = m_levelIndex;
    Raise(std::move(event));
}

void LevelFlow::SetRunResult(const RunResult& run) {
    m_run = run;
    LevelEvent event;
    event.kind = LevelEvent::Kind::RunResultSet;
    event.phase = m_phase;
    event.levelIndex = m_levelIndex;
    event.run = run;
    Raise(std::move(event));
}

void LevelFlow::ShowTimeLeft(std::string text) {
    m_timeLeft = std::move(text);
    LevelEvent event;
    event.kind = LevelEvent::Kind::TimeLeftShown;
    event.phase = m_phase;
    event.levelIndex = m_levelIndex;
    event.timeLeft = m_timeLeft;
    Raise(std::move(event));
}

void LevelFlow::OnSceneUnloading(engine::World&) {
    if (m_phase != LevelPhase::NotPlaying) {
        MoveTo(LevelPhase::NotPlaying);
    }
}

void LevelFlow::Raise(LevelEvent event) {
    m_pending.push_back(std::move(event));
    // A raise is already running further up the stack; its loop will reach this event.
    if (m_raising) {
        return;
    }
    // A listener that throws (its component's hook reports it) leaves the flow able to raise again.
    struct Done {
        // The destructor runs on a normal end and on a throw alike; after a throw the events still
        // waiting are dropped. Emptied entries are erased here, where no loop holds an index into
        // the table.
        LevelFlow& flow;
        ~Done() {
            flow.m_pending.clear();
            std::erase_if(flow.m_table->entries,
                          [](const Subscription::Table::Entry& entry) { return !entry.listener; });
            flow.m_raising = false;
        }
    } done{*this};
    m_raising = true;
    // Index by index: a listener may listen (growing the table) or raise (growing the queue).
    for (std::size_t e = 0; e < m_pending.size(); ++e) {
        // A copy, because a listener's raise can reallocate the queue. If the first of three
        // listeners raises B during A, the other two still get A before anyone gets B.
        const LevelEvent current = m_pending[e];
        for (std::size_t i = 0; i < m_table->entries.size(); ++i) {
            // Copied too, so the function being called survives its own subscription's reset or a
            // growing table. A listener added during an event hears that event as well.
            if (Listener listener = m_table->entries[i].listener) {
                listener(current);
            }
        }
    }
}
