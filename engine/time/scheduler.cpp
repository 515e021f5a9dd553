/*
 * Runs coroutines and delayed operations from one heap ordered by due time. Start resumes a
 * coroutine at once up to its first wait; the awaiter pushes an entry through ResumeAt, and Invoke
 * pushes one for an operation. RunDue then takes out the due entries and resumes or calls what
 * they point to. Entries and ids name a slot and its generation; freeing the slot raises the
 * generation, so whatever still refers to the old use is recognised as stale. Each component lists
 * its own slots, which is how StopAll and CancelInvokes find its work.
 */
#include "engine/time/scheduler.h"

#include "engine/base/assert.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <algorithm>

namespace engine {

namespace {
// Heap order: earliest due first; ties in the order scheduled.
struct Later {
    // The standard heap functions keep the greatest element at the front, so "greater" here means
    // later, which puts the earliest entry there.
    template <class E>
    bool operator()(const E& a, const E& b) const {
        if (a.due != b.due) {
            return a.due > b.due;
        }
        return a.seq > b.seq;
    }
};

// Fills the gap with the last element, so the order of the list is not kept; a slot that is not
// listed changes nothing.
void EraseSlot(std::vector<std::uint32_t>& slots, std::uint32_t slot) {
    auto it = std::find(slots.begin(), slots.end(), slot);
    if (it != slots.end()) {
        *it = slots.back();
        slots.pop_back();
    }
}
} // namespace

void WaitForSeconds::await_suspend(Routine::Handle handle) const {
    auto& promise = handle.promise();
    promise.scheduler->ResumeAt(promise.slot, promise.scheduler->Now() + std::max(0.0f, seconds));
}

// Due at once, but RunDue leaves entries pushed in the current frame alone, so the routine goes on
// in a later frame.
void NextFrame::await_suspend(Routine::Handle handle) const {
    auto& promise = handle.promise();
    promise.scheduler->ResumeAt(promise.slot, promise.scheduler->Now());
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
    s.running = false;
    s.cancelled = false;
    // The awaiters find the scheduler and the slot through the promise, so both are set before the
    // first resume.
    handle.promise().scheduler = this;
    handle.promise().slot = slot;
    owner.m_routineSlots.push_back(slot);
    ++m_liveRoutines;
    // The id is taken before the first resume: a routine that ends without waiting frees its slot
    // there, and the caller gets an id that IsRunning already answers with false.
    RoutineId id{slot, s.generation};
    ResumeSlot(slot);
    return id;
}

void Scheduler::ResumeSlot(std::uint32_t slot) {
    m_routines[slot].running = true;
    Routine::Handle handle = m_routines[slot].handle;
    handle.resume(); // may start other routines and grow m_routines: no reference held across it
    AfterResume(slot);
}

// A routine ends here when it was stopped during its own run, has finished or has thrown;
// otherwise it stays suspended and keeps its slot.
void Scheduler::AfterResume(std::uint32_t slot) {
    RoutineSlot& s = m_routines[slot];
    s.running = false;
    std::exception_ptr error = s.handle.promise().exception;
    if (error) {
        s.handle.promise().exception = nullptr;
        if (s.owner && m_onError) {
            m_onError(*s.owner, "routine", error);
        }
    }
    if (s.cancelled || s.handle.done() || error) {
        if (s.owner) {
            EraseSlot(s.owner->m_routineSlots, slot);
        }
        FreeRoutine(slot);
    }
}

void Scheduler::FreeRoutine(std::uint32_t slot) {
    RoutineSlot& s = m_routines[slot];
    if (s.handle) {
        s.handle.destroy();
    }
    s.handle = {};
    s.owner = nullptr;
    s.alive = false;
    s.cancelled = false;
    // An id for slot 3 at generation 5 stops matching once this makes it 6, even when the slot is
    // in use again.
    ++s.generation;
    m_freeRoutines.push_back(slot);
    --m_liveRoutines;
}

void Scheduler::Stop(RoutineId id) {
    if (!IsRunning(id)) {
        return;
    }
    RoutineSlot& s = m_routines[id.slot];
    if (s.owner) {
        EraseSlot(s.owner->m_routineSlots, id.slot);
        s.owner = nullptr;
    }
    if (s.running) {
        s.cancelled = true; // the frame is on the stack; it goes when resume() returns
        return;
    }
    ++m_staleEntries;
    FreeRoutine(id.slot);
}

bool Scheduler::IsRunning(RoutineId id) const {
    return id.slot < m_routines.size() && m_routines[id.slot].alive && !m_routines[id.slot].cancelled &&
           m_routines[id.slot].generation == id.generation;
}

void Scheduler::StopAll(Component& owner) {
    std::vector<std::uint32_t> slots;
    // Taken out first: destroying a frame runs the destructors of its locals, and the loop must
    // not walk a list that they could change.
    slots.swap(owner.m_routineSlots);
    for (std::uint32_t slot : slots) {
        RoutineSlot& s = m_routines[slot];
        s.owner = nullptr;
        if (s.running) {
            s.cancelled = true;
        } else {
            ++m_staleEntries;
            FreeRoutine(slot);
        }
    }
    CompactIfStale();
}

// Keeps only the address of `operation`, which must stay valid until the call or its cancellation.
// A negative delay counts as 0.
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
    owner.m_invokeSlots.push_back(slot);
    Push(Kind::Invoke, slot, s.generation, Now() + std::max(0.0f, delaySeconds));
}

void Scheduler::FreeInvoke(std::uint32_t slot) {
    InvokeSlot& s = m_invokes[slot];
    s.owner = nullptr;
    s.operation = nullptr;
    s.alive = false;
    ++s.generation;
    m_freeInvokes.push_back(slot);
}

void Scheduler::CancelInvokes(Component& owner) {
    std::vector<std::uint32_t> slots;
    slots.swap(owner.m_invokeSlots);
    for (std::uint32_t slot : slots) {
        ++m_staleEntries;
        FreeInvoke(slot);
    }
    CompactIfStale();
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view operation) const {
    for (std::uint32_t slot : owner.m_invokeSlots) {
        if (m_invokes[slot].alive && m_invokes[slot].operation->name == operation) {
            return true;
        }
    }
    return false;
}

void Scheduler::ResumeAt(std::uint32_t slot, double dueTime) {
    Push(Kind::Routine, slot, m_routines[slot].generation, dueTime);
}

void Scheduler::Push(Kind kind, std::uint32_t slot, std::uint32_t generation, double due) {
    m_heap.push_back(Entry{due, m_nextSeq++, m_clock.FrameCount(), slot, generation, kind});
    std::push_heap(m_heap.begin(), m_heap.end(), Later{});
}

bool Scheduler::IsStale(const Entry& e) const {
    if (e.kind == Kind::Routine) {
        const RoutineSlot& s = m_routines[e.slot];
        return !s.alive || s.cancelled || s.generation != e.generation;
    }
    const InvokeSlot& s = m_invokes[e.slot];
    return !s.alive || s.generation != e.generation;
}

void Scheduler::CompactIfStale() {
    // Entries of stopped routines stay in the heap until their time; drop them in bulk when they
    // outnumber the live ones, so that long waits of unloaded scenes do not pile up.
    if (m_staleEntries < 64 || m_staleEntries * 2 < m_heap.size()) {
        return;
    }
    std::erase_if(m_heap, [this](const Entry& e) { return IsStale(e); });
    std::make_heap(m_heap.begin(), m_heap.end(), Later{});
    m_staleEntries = 0;
}

void Scheduler::RunDue() {
    const double now = m_clock.Time();
    const std::int64_t frame = m_clock.FrameCount();
    // Entries are ordered by (due, seq); one scheduled in this frame has due >= now and a larger
    // seq than any earlier one with the same due, so stopping at it leaves nothing due behind.
    while (!m_heap.empty()) {
        const Entry& top = m_heap.front();
        if (top.due > now || top.frame >= frame) {
            break;
        }
        Entry e = top;
        std::pop_heap(m_heap.begin(), m_heap.end(), Later{});
        m_heap.pop_back();
        if (IsStale(e)) {
            // Some stale entries were never counted, such as the one a routine pushes by waiting
            // after it has stopped itself, so the count is kept from dropping below zero.
            if (m_staleEntries > 0) {
                --m_staleEntries;
            }
            continue;
        }
        if (e.kind == Kind::Routine) {
            ResumeSlot(e.slot);
        } else {
            InvokeSlot& s = m_invokes[e.slot];
            Component* owner = s.owner;
            const OperationInfo* op = s.operation;
            // The slot is given back before the call, so the operation may schedule itself again;
            // `s` is not used afterwards, as a new Invoke may grow m_invokes.
            EraseSlot(owner->m_invokeSlots, e.slot);
            FreeInvoke(e.slot);
            try {
                op->invoke(*owner, OpArg{});
            } catch (...) {
                if (m_onError) {
                    m_onError(*owner, op->name, std::current_exception());
                }
            }
        }
    }
}

} // namespace engine
