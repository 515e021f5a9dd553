#include "engine/scene/scheduler.h"

#include "engine/base/assert.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <algorithm>

namespace engine {

namespace {
// Heap order: earliest due first; ties in the order scheduled.
struct Later {
    template <class E>
    bool operator()(const E& a, const E& b) const {
        if (a.due != b.due) {
            return a.due > b.due;
        }
        return a.seq > b.seq;
    }
};

} // namespace

template <class Slot>
void Scheduler::Link(std::vector<Slot>& slots, std::uint32_t& head, std::uint32_t slot) {
    slots[slot].prev = kNone;
    slots[slot].next = head;
    if (head != kNone) {
        slots[head].prev = slot;
    }
    head = slot;
}

template <class Slot>
void Scheduler::Unlink(std::vector<Slot>& slots, std::uint32_t& head, std::uint32_t slot) {
    Slot& s = slots[slot];
    if (s.prev != kNone) {
        slots[s.prev].next = s.next;
    } else if (head == slot) {
        head = s.next;
    }
    if (s.next != kNone) {
        slots[s.next].prev = s.prev;
    }
    s.prev = kNone;
    s.next = kNone;
}

Scheduler::Scheduler(const GameClock& clock) : m_clock(clock) {}

Scheduler::~Scheduler() {
    for (RoutineSlot& slot : m_routines) {
        if (slot.alive && slot.handle) {
            slot.handle.destroy();
        }
    }
}

RoutineId Scheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    ENGINE_ASSERT(handle, "StartRoutine needs a routine: call the coroutine function and pass its result");
    std::uint32_t slot;
    if (!m_freeRoutines.empty()) {
        slot = m_freeRoutines.back();
        m_freeRoutines.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_routines.size());
        m_routines.emplace_back();
    }
    RoutineSlot& s = m_routines[slot];
    s.handle = handle;
    s.owner = &owner;
    s.alive = true;
    Routine::promise_type& promise = handle.promise();
    promise.scheduler = this;
    promise.slot = slot;
    promise.wait = RoutineWait::Running;
    promise.cancelled = false;
    Link(m_routines, owner.m_routineHead, slot);
    ++m_liveRoutines;
    RoutineId id{slot, s.generation};
    handle.resume(); // may start other routines and grow m_routines; its end is recorded by Finish
    return id;
}

void Scheduler::ResumeSlot(std::uint32_t slot) {
    Routine::Handle handle = m_routines[slot].handle;
    handle.promise().wait = RoutineWait::Running;
    handle.resume();
}

void Scheduler::WaitNextFrameSlow(Routine::Handle handle) {
    Routine::promise_type& promise = handle.promise();
    if (promise.cancelled) {
        EndCancelled(promise.slot);
        return;
    }
    promise.wait = RoutineWait::NextFrame;
    promise.ticket = Enqueue(FrameEntry(handle));
}

void Scheduler::WaitSeconds(Routine::Handle handle, float seconds) {
    Routine::promise_type& promise = handle.promise();
    if (promise.cancelled) {
        EndCancelled(promise.slot);
        return;
    }
    const double now = Now();
    const double due = now + (seconds > 0.0f ? seconds : 0.0f);
    if (due <= now) {
        // Due at once: the next frame's queue, in order with the frames that wait there.
        promise.wait = RoutineWait::NextFrame;
        promise.ticket = Enqueue(FrameEntry(handle));
        return;
    }
    promise.wait = RoutineWait::Timed;
    Push(Kind::Routine, promise.slot, m_routines[promise.slot].generation, due);
}

void Scheduler::Finish(Routine::Handle handle) noexcept {
    Routine::promise_type& promise = handle.promise();
    const std::uint32_t slot = promise.slot;
    RoutineSlot& s = m_routines[slot];
    if (promise.exception) { // tested in place: copying an exception_ptr is a library call
        std::exception_ptr error = std::exchange(promise.exception, nullptr);
        if (s.owner && m_onError) { // a stopped routine's exception has nobody left to tell
            try {
                m_onError(*s.owner, "routine", error);
            } catch (...) {
                // The report failed (out of memory while logging): the routine ends all the same.
            }
        }
    }
    const bool stopped = promise.cancelled;
    if (s.owner) {
        Unlink(m_routines, s.owner->m_routineHead, slot);
    }
    FreeRoutine(slot); // destroys the frame: it is suspended for good here
    if (stopped) {
        --m_stoppedRunning;
        UpdateFastFrame();
    }
}

void Scheduler::EndCancelled(std::uint32_t slot) {
    // Stopped while it ran, and now suspended: unlinked already, so only the frame is left.
    FreeRoutine(slot);
    --m_stoppedRunning;
    UpdateFastFrame();
}

void Scheduler::FreeRoutine(std::uint32_t slot) {
    RoutineSlot& s = m_routines[slot];
    if (s.handle) {
        s.handle.destroy();
    }
    s.handle = {};
    s.owner = nullptr;
    s.alive = false;
    ++s.generation;
    m_freeRoutines.push_back(slot);
    --m_liveRoutines;
}

void Scheduler::ClearQueued(const Routine::promise_type& promise) {
    if (promise.ticket >= m_nextFrameFirst) {
        m_nextFrame[static_cast<std::size_t>(promise.ticket - m_nextFrameFirst)] = kEmptyEntry;
    } else {
        m_dueNow[static_cast<std::size_t>(promise.ticket - m_dueNowFirst)] = kEmptyEntry;
    }
}

// Ends a routine whose owner link is already undone.
void Scheduler::StopSlot(std::uint32_t slot) {
    RoutineSlot& s = m_routines[slot];
    s.owner = nullptr;
    Routine::promise_type& promise = s.handle.promise();
    switch (promise.wait) {
    case RoutineWait::Running:
        promise.cancelled = true; // its frame is on the stack; it goes at the routine's next wait
        ++m_stoppedRunning;
        UpdateFastFrame();
        return;
    case RoutineWait::NextFrame:
        ClearQueued(promise);
        break;
    case RoutineWait::Timed:
        ++m_staleEntries; // its heap entry stays until its time, or a compaction
        break;
    }
    FreeRoutine(slot);
}

void Scheduler::Stop(RoutineId id) {
    if (!IsRunning(id)) {
        return;
    }
    RoutineSlot& s = m_routines[id.slot];
    if (s.owner) {
        Unlink(m_routines, s.owner->m_routineHead, id.slot);
    }
    StopSlot(id.slot);
    CompactIfStale();
}

bool Scheduler::IsRunning(RoutineId id) const {
    if (id.slot >= m_routines.size()) {
        return false;
    }
    const RoutineSlot& s = m_routines[id.slot];
    return s.alive && s.generation == id.generation && !s.handle.promise().cancelled;
}

void Scheduler::StopAll(Component& owner) {
    std::uint32_t slot = owner.m_routineHead;
    owner.m_routineHead = kNone;
    while (slot != kNone) {
        RoutineSlot& s = m_routines[slot];
        std::uint32_t next = s.next;
        s.prev = kNone;
        s.next = kNone;
        StopSlot(slot);
        slot = next;
    }
    CompactIfStale();
}

void Scheduler::Invoke(Component& owner, const OperationInfo& operation, float delaySeconds) {
    std::uint32_t slot;
    if (!m_freeInvokes.empty()) {
        slot = m_freeInvokes.back();
        m_freeInvokes.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_invokes.size());
        m_invokes.emplace_back();
    }
    InvokeSlot& s = m_invokes[slot];
    s.owner = &owner;
    s.operation = &operation;
    s.alive = true;
    Link(m_invokes, owner.m_invokeHead, slot);
    const double due = Now() + std::max(0.0f, delaySeconds);
    s.queued = due <= Now();
    if (s.queued) {
        Enqueue(CallEntry(slot, s.generation));
        return;
    }
    Push(Kind::Invoke, slot, s.generation, due);
}

void Scheduler::FreeInvoke(std::uint32_t slot) {
    InvokeSlot& s = m_invokes[slot];
    s.owner = nullptr;
    s.operation = nullptr;
    s.alive = false;
    s.queued = false;
    ++s.generation;
    m_freeInvokes.push_back(slot);
}

void Scheduler::CancelInvokes(Component& owner) {
    std::uint32_t slot = owner.m_invokeHead;
    owner.m_invokeHead = kNone;
    while (slot != kNone) {
        std::uint32_t next = m_invokes[slot].next;
        if (!m_invokes[slot].queued) {
            ++m_staleEntries;
        }
        FreeInvoke(slot);
        slot = next;
    }
    CompactIfStale();
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view operation) const {
    for (std::uint32_t slot = owner.m_invokeHead; slot != kNone; slot = m_invokes[slot].next) {
        if (m_invokes[slot].alive && m_invokes[slot].operation->name == operation) {
            return true;
        }
    }
    return false;
}

std::uint32_t Scheduler::NewGroup() {
    if (!m_freeGroups.empty()) {
        std::uint32_t g = m_freeGroups.back();
        m_freeGroups.pop_back();
        return g;
    }
    m_groups.emplace_back();
    return static_cast<std::uint32_t>(m_groups.size() - 1);
}

void Scheduler::PushNewGroup(Kind kind, std::uint32_t slot, std::uint32_t generation, double due) {
    const std::int64_t frame = m_clock.FrameCount();
    std::uint32_t g = NewGroup();
    m_groups[g].items.push_back(Item{slot, generation, kind});
    m_heap.push_back(Entry{due, m_nextSeq++, frame, g});
    std::push_heap(m_heap.begin(), m_heap.end(), Later{});
    m_lastGroupOpen = true;
    m_lastDue = due;
    m_lastFrame = frame;
    m_lastGroup = g;
}

void Scheduler::CompactIfStale() {
    // Entries of stopped routines stay queued until their time; drop them in bulk when they
    // outnumber the live ones, so that long waits of unloaded scenes do not pile up.
    if (m_staleEntries < 64 || m_staleEntries * 2 < m_itemCount) {
        return;
    }
    m_itemCount = 0;
    for (Entry& e : m_heap) {
        std::erase_if(m_groups[e.group].items, [this](const Item& item) { return IsStale(item); });
        m_itemCount += m_groups[e.group].items.size();
    }
    std::erase_if(m_heap, [this](const Entry& e) {
        if (!m_groups[e.group].items.empty()) {
            return false;
        }
        m_freeGroups.push_back(e.group);
        return true;
    });
    std::make_heap(m_heap.begin(), m_heap.end(), Later{});
    m_lastGroupOpen = false;
    m_staleEntries = 0;
}

void Scheduler::EntryList::Grow(std::size_t atLeast) {
    const std::size_t capacity = std::max<std::size_t>({atLeast, m_capacity * 2, 64});
    auto data = std::make_unique<QueueEntry[]>(capacity);
    std::copy(m_data.get(), m_data.get() + m_size, data.get());
    m_data = std::move(data);
    m_capacity = capacity;
}

void Scheduler::EntryList::Append(const EntryList& other) {
    if (m_size + other.m_size > m_capacity) {
        Grow(m_size + other.m_size);
    }
    std::copy(other.m_data.get(), other.m_data.get() + other.m_size, m_data.get() + m_size);
    m_size += other.m_size;
}

void Scheduler::PromoteNextFrame(std::int64_t frame) {
    // Everything queued so far was queued in an earlier frame than `frame`: it is due now.
    const std::uint64_t nextFirst = m_nextFrameFirst + m_nextFrame.Size();
    if (m_dueNow.Empty()) {
        m_dueNow.Swap(m_nextFrame);
        m_dueNowFirst = m_nextFrameFirst;
    } else {
        // A sequence step was skipped (the clock stepped by hand): both wait their turn in order.
        m_dueNow.Append(m_nextFrame);
    }
    m_nextFrame.Clear();
    m_nextFrameFirst = nextFirst;
    m_nextFrameOf = frame;
    UpdateFastFrame();
}

void Scheduler::RunQueuedCall(QueueEntry entry) {
    const auto slot = static_cast<std::uint32_t>(entry >> 32);
    const auto generation = static_cast<std::uint32_t>((entry & 0xFFFFFFFFu) >> 1);
    const InvokeSlot& s = m_invokes[slot];
    if (s.alive && (s.generation & 0x7FFFFFFFu) == generation) {
        RunInvoke(slot);
    }
}

void Scheduler::RunDue() {
    const double now = m_clock.Time();
    const std::int64_t frame = m_clock.FrameCount();
    if (m_nextFrameOf < frame) {
        PromoteNextFrame(frame);
    }
    // What waits for this frame, in the order queued. Resuming queues for the next frame only
    // (m_nextFrame); a routine stopped meanwhile has left an empty entry here.
    // Nothing adds to m_dueNow meanwhile (a resume queues for the next frame), so its ends hold.
    const QueueEntry* const end = m_dueNow.Data() + m_dueNow.Size();
    for (const QueueEntry* at = m_dueNow.Data(); at != end; ++at) {
        const QueueEntry entry = *at; // read now: a stop may empty a later entry
        if (entry & kCallTag) [[unlikely]] {
            if (entry != kEmptyEntry) {
                RunQueuedCall(entry);
            }
            continue;
        }
        Routine::Handle handle =
            Routine::Handle::from_address(reinterpret_cast<void*>(static_cast<std::uintptr_t>(entry)));
        handle.promise().wait = RoutineWait::Running;
        handle.resume();
    }
    m_dueNow.Clear();
    m_dueNowFirst = m_nextFrameFirst;

    // Then the timed waits. Entries are ordered by (due, seq); one scheduled in this frame has
    // due >= now and a larger seq than any earlier one with the same due, so stopping at it leaves
    // nothing due behind.
    while (!m_heap.empty()) {
        const Entry& top = m_heap.front();
        if (top.due > now || top.frame >= frame) {
            break;
        }
        const std::uint32_t g = top.group;
        std::pop_heap(m_heap.begin(), m_heap.end(), Later{});
        m_heap.pop_back();
        if (m_lastGroupOpen && m_lastGroup == g) {
            m_lastGroupOpen = false;
        }
        // Resuming may schedule new groups (m_groups may grow): index afresh each time.
        const std::size_t count = m_groups[g].items.size();
        m_itemCount -= count;
        for (std::size_t i = 0; i < count; ++i) {
            const Item item = m_groups[g].items[i];
            if (IsStale(item)) {
                if (m_staleEntries > 0) {
                    --m_staleEntries;
                }
                continue;
            }
            if (item.kind == Kind::Routine) {
                ResumeSlot(item.slot);
            } else {
                RunInvoke(item.slot);
            }
        }
        m_groups[g].items.clear();
        m_freeGroups.push_back(g);
    }
}

void Scheduler::RunInvoke(std::uint32_t slot) {
    InvokeSlot& s = m_invokes[slot];
    Component* owner = s.owner;
    const OperationInfo* op = s.operation;
    Unlink(m_invokes, owner->m_invokeHead, slot);
    FreeInvoke(slot);
    try {
        op->invoke(*owner, OpArg{});
    } catch (...) {
        if (m_onError) {
            m_onError(*owner, op->name, std::current_exception());
        }
    }
}

} // namespace engine
