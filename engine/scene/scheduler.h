#pragma once
// Runs timed sequences and delayed calls on the game clock. An entry is never run in the frame in
// which it was scheduled.
//
// Two queues. What waits for the next frame (NextFrame, a wait of 0, a delayed call of 0) goes
// into a plain list of coroutine handles, which the next sequence step takes whole: a routine
// that waits a frame at a time costs a push and a resume. What waits for a later time sits in a
// binary heap ordered by due time, so waiting costs nothing per frame: a frame looks only at the
// entries whose time has come. The next-frame list runs first; it is still the order due, since
// everything in the heap was due later than the frame that queued it.

#include "engine/scene/routine.h"
#include "engine/time/game_clock.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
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

    // Used by the wait awaitables, as a routine suspends. The common case is a handful of
    // instructions with no call; everything else (the first wait of a frame, a full queue, a
    // routine stopped while it runs) goes out of line, as a tail call that needs no saved
    // registers.
    void WaitNextFrame(Routine::Handle handle) {
        Routine::promise_type& promise = handle.promise();
        if (m_clock.FrameCount() == m_fastFrame && !m_nextFrame.Full()) [[likely]] {
            promise.wait = RoutineWait::NextFrame;
            promise.ticket = m_nextFrameFirst + m_nextFrame.Size();
            m_nextFrame.PushUnchecked(FrameEntry(handle));
            return;
        }
        WaitNextFrameSlow(handle);
    }
    void WaitSeconds(Routine::Handle handle, float seconds);
    // The routine returned or threw (its final suspension): reported, and its frame destroyed.
    void Finish(Routine::Handle handle) noexcept;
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
    // The routine's identity and its place in its owner's list; what each suspension needs is in
    // the promise instead (routine.h).
    struct RoutineSlot {
        Routine::Handle handle;
        Component* owner = nullptr; // null once stopped
        std::uint32_t prev = kNone; // the owner's list
        std::uint32_t next = kNone;
        std::uint32_t generation = 0;
        bool alive = false;
    };
    struct InvokeSlot {
        Component* owner = nullptr;
        const OperationInfo* operation = nullptr;
        std::uint32_t prev = kNone;
        std::uint32_t next = kNone;
        std::uint32_t generation = 0;
        bool alive = false;
        bool queued = false; // in the next-frame queue rather than the heap
    };

    // A next-frame entry is a coroutine frame's address (aligned, so its low bit is clear), or a
    // delayed call (slot and generation, low bit set), or a stopped routine's empty place. Entries
    // are 64 bits wide on every target: a call's slot and generation need both halves, and a
    // 32-bit address (WebAssembly) has only one.
    using QueueEntry = std::uint64_t;
    static constexpr QueueEntry kCallTag = 1;
    static constexpr QueueEntry kEmptyEntry = ~QueueEntry{0};
    static QueueEntry CallEntry(std::uint32_t slot, std::uint32_t generation) {
        return (QueueEntry{slot} << 32) | (QueueEntry{generation & 0x7FFFFFFFu} << 1) | kCallTag;
    }
    static QueueEntry FrameEntry(Routine::Handle handle) {
        return static_cast<QueueEntry>(reinterpret_cast<std::uintptr_t>(handle.address()));
    }

    // A growable array whose growth is out of line, so that the suspension inlined into every
    // coroutine is a few loads and stores and needs no saved registers.
    class EntryList {
    public:
        std::size_t Size() const { return m_size; }
        bool Empty() const { return m_size == 0; }
        const QueueEntry* Data() const { return m_data.get(); }
        QueueEntry& operator[](std::size_t i) { return m_data[i]; }
        bool Full() const { return m_size == m_capacity; }
        void Push(QueueEntry entry) {
            if (Full()) [[unlikely]] {
                Grow(m_size + 1);
            }
            m_data[m_size++] = entry;
        }
        void PushUnchecked(QueueEntry entry) { m_data[m_size++] = entry; }
        void Append(const EntryList& other);
        void Clear() { m_size = 0; }
        void Swap(EntryList& other) noexcept {
            std::swap(m_data, other.m_data);
            std::swap(m_size, other.m_size);
            std::swap(m_capacity, other.m_capacity);
        }

    private:
        void Grow(std::size_t atLeast);
        std::unique_ptr<QueueEntry[]> m_data;
        std::size_t m_size = 0;
        std::size_t m_capacity = 0;
    };

    // Queues for the next frame's sequence step; returns the entry's ticket.
    std::uint64_t Enqueue(QueueEntry entry) {
        const std::int64_t frame = m_clock.FrameCount();
        if (frame != m_nextFrameOf) [[unlikely]] {
            PromoteNextFrame(frame);
        }
        const std::uint64_t ticket = m_nextFrameFirst + m_nextFrame.Size();
        m_nextFrame.Push(entry);
        return ticket;
    }
    void PromoteNextFrame(std::int64_t frame);
    void WaitNextFrameSlow(Routine::Handle handle);
    void ClearQueued(const Routine::promise_type& promise);
    void RunQueuedCall(QueueEntry entry);
    void EndCancelled(std::uint32_t slot);
    void UpdateFastFrame() { m_fastFrame = m_stoppedRunning > 0 ? kNoFrame : m_nextFrameOf; }
    static constexpr std::int64_t kNoFrame = -2;
    void StopSlot(std::uint32_t slot);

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
    void FreeRoutine(std::uint32_t slot);
    template <class Slot>
    static void Link(std::vector<Slot>& slots, std::uint32_t& head, std::uint32_t slot);
    template <class Slot>
    static void Unlink(std::vector<Slot>& slots, std::uint32_t& head, std::uint32_t slot);
    void FreeInvoke(std::uint32_t slot);
    bool IsStale(const Item& item) const {
        if (item.kind == Kind::Routine) {
            const RoutineSlot& s = m_routines[item.slot];
            return !s.alive || s.generation != item.generation;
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

    // The next-frame queue: entries queued in frame m_nextFrameOf, and those of earlier frames,
    // which the coming sequence step runs. Tickets number the entries of both in order, so that a
    // routine stopped while it waits here finds its place without a search.
    EntryList m_nextFrame;
    EntryList m_dueNow;
    std::int64_t m_nextFrameOf = -1;
    // m_nextFrameOf while no stopped routine is still running, else a frame that never comes:
    // then every suspension takes the slow path, which tests for being stopped.
    std::int64_t m_fastFrame = -1;
    std::size_t m_stoppedRunning = 0;
    std::uint64_t m_nextFrameFirst = 0; // ticket of m_nextFrame[0]
    std::uint64_t m_dueNowFirst = 0;    // ticket of m_dueNow[0]
};

// The awaitables hand the routine to its scheduler. Either may destroy the frame (a routine
// stopped while it ran ends here), so nothing touches the awaiter after the call.
inline void WaitForSeconds::await_suspend(Routine::Handle handle) const {
    handle.promise().scheduler->WaitSeconds(handle, seconds);
}

inline void NextFrame::await_suspend(Routine::Handle handle) const {
    handle.promise().scheduler->WaitNextFrame(handle);
}

inline void Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> handle) const noexcept {
    handle.promise().scheduler->Finish(handle);
}

} // namespace engine
