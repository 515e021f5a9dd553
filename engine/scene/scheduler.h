#pragma once
// Runs timed sequences and delayed calls on the game clock. Waiting entries sit in a binary heap
// ordered by due time, so waiting costs nothing per frame: a frame looks only at the entries
// whose time has come. An entry is never run in the frame in which it was scheduled.

#include "engine/scene/routine.h"
#include "engine/time/game_clock.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class Component;
struct OperationInfo;

class Scheduler {
public:
    // Called when a routine or a delayed call throws; the scheduler goes on.
    using ErrorHandler =
        std::function<void(Component& owner, std::string_view what, std::exception_ptr error)>;

    explicit Scheduler(const GameClock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void SetErrorHandler(ErrorHandler handler) { m_onError = std::move(handler); }

    // Runs `routine` up to its first wait. The returned id is stale if it already finished.
    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    bool IsRunning(RoutineId id) const;
    // Ends every routine of `owner` (its object was deactivated or it was destroyed).
    void StopAll(Component& owner);

    // Runs `operation` of `owner` after `delaySeconds` of game time.
    void Invoke(Component& owner, const OperationInfo& operation, float delaySeconds);
    void CancelInvokes(Component& owner);
    bool IsInvoking(const Component& owner, std::string_view operation) const;

    // The frame's sequence step: resumes routines and runs delayed calls that are due, in order.
    void RunDue();

    std::size_t LiveRoutineCount() const { return m_liveRoutines; }

    // Used by the wait awaitables.
    void ResumeAt(std::uint32_t slot, double dueTime) {
        Push(Kind::Routine, slot, m_routines[slot].generation, dueTime);
    }
    double Now() const { return m_clock.Time(); }

private:
    enum class Kind : std::uint8_t { Routine, Invoke };
    struct Item {
        std::uint32_t slot;
        std::uint32_t generation;
        Kind kind;
    };
    // Items scheduled one after another for the same due time in the same frame share a group,
    // and the heap holds groups: a thousand sequences waiting the same time cost one heap entry.
    struct Group {
        std::vector<Item> items;
    };
    struct Entry {
        double due;
        std::uint64_t seq;
        std::int64_t frame;
        std::uint32_t group;
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    struct RoutineSlot {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint32_t prev = kNone; // the owner's list
        std::uint32_t next = kNone;
        std::uint32_t generation = 0;
        bool alive = false;
        bool running = false;   // inside resume(): its frame must not be destroyed now
        bool cancelled = false; // stopped while running; destroyed when resume() returns
    };
    struct InvokeSlot {
        Component* owner = nullptr;
        const OperationInfo* operation = nullptr;
        std::uint32_t prev = kNone;
        std::uint32_t next = kNone;
        std::uint32_t generation = 0;
        bool alive = false;
    };

    void Push(Kind kind, std::uint32_t slot, std::uint32_t generation, double due) {
        ++m_itemCount;
        if (m_lastGroupOpen && due == m_lastDue && m_clock.FrameCount() == m_lastFrame) {
            // Nothing was scheduled in between, so appending keeps the (due, seq) order exact.
            m_groups[m_lastGroup].items.push_back(Item{slot, generation, kind});
            return;
        }
        PushNewGroup(kind, slot, generation, due);
    }
    void PushNewGroup(Kind kind, std::uint32_t slot, std::uint32_t generation, double due);
    void ResumeSlot(std::uint32_t slot);
    void RunInvoke(std::uint32_t slot);
    void AfterResume(std::uint32_t slot);
    void FreeRoutine(std::uint32_t slot);
    template <class Slot>
    static void Link(std::vector<Slot>& slots, std::uint32_t& head, std::uint32_t slot);
    template <class Slot>
    static void Unlink(std::vector<Slot>& slots, std::uint32_t& head, std::uint32_t slot);
    void FreeInvoke(std::uint32_t slot);
    bool IsStale(const Item& item) const {
        if (item.kind == Kind::Routine) {
            const RoutineSlot& s = m_routines[item.slot];
            return !s.alive || s.cancelled || s.generation != item.generation;
        }
        const InvokeSlot& s = m_invokes[item.slot];
        return !s.alive || s.generation != item.generation;
    }
    std::uint32_t NewGroup();
    void CompactIfStale();

    const GameClock& m_clock;
    ErrorHandler m_onError;
    std::vector<Entry> m_heap;
    std::vector<Group> m_groups;
    std::vector<std::uint32_t> m_freeGroups;
    bool m_lastGroupOpen = false; // the newest heap entry's group may still take items
    double m_lastDue = 0.0;
    std::int64_t m_lastFrame = -1;
    std::uint32_t m_lastGroup = 0;
    std::size_t m_itemCount = 0;
    std::vector<RoutineSlot> m_routines;
    std::vector<std::uint32_t> m_freeRoutines;
    std::vector<InvokeSlot> m_invokes;
    std::vector<std::uint32_t> m_freeInvokes;
    std::uint64_t m_nextSeq = 0;
    std::size_t m_liveRoutines = 0;
    std::size_t m_staleEntries = 0;
};

inline void WaitForSeconds::await_suspend(Routine::Handle handle) const {
    auto& promise = handle.promise();
    promise.scheduler->ResumeAt(promise.slot, promise.scheduler->Now() + (seconds > 0.0f ? seconds : 0.0f));
}

inline void NextFrame::await_suspend(Routine::Handle handle) const {
    auto& promise = handle.promise();
    promise.scheduler->ResumeAt(promise.slot, promise.scheduler->Now());
}

} // namespace engine
