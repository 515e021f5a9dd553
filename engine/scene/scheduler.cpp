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
    s.running = false;
    s.cancelled = false;
    handle.promise().scheduler = this;
    handle.promise().slot = slot;
    Link(m_routines, owner.m_routineHead, slot);
    ++m_liveRoutines;
    RoutineId id{slot, s.generation};
    ResumeSlot(slot);
    return id;
}

void Scheduler::ResumeSlot(std::uint32_t slot) {
    m_routines[slot].running = true;
    Routine::Handle handle = m_routines[slot].handle;
    handle.resume(); // may start other routines and grow m_routines: no reference held across it
    RoutineSlot& s = m_routines[slot];
    s.running = false;
    if (!s.cancelled && !handle.promise().exception && !handle.done()) [[likely]] {
        return; // waiting again
    }
    AfterResume(slot);
}

void Scheduler::AfterResume(std::uint32_t slot) {
    RoutineSlot& s = m_routines[slot];
    bool failed = false;
    if (s.handle.promise().exception) { // tested in place: copying an exception_ptr is a library call
        failed = true;
        std::exception_ptr error = std::exchange(s.handle.promise().exception, nullptr);
        if (s.owner && m_onError) {
            m_onError(*s.owner, "routine", error);
        }
    }
    if (s.cancelled || failed || s.handle.done()) {
        if (s.owner) {
            Unlink(m_routines, s.owner->m_routineHead, slot);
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
        Unlink(m_routines, s.owner->m_routineHead, id.slot);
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
    std::uint32_t slot = owner.m_routineHead;
    owner.m_routineHead = kNone;
    while (slot != kNone) {
        RoutineSlot& s = m_routines[slot];
        std::uint32_t next = s.next;
        s.prev = kNone;
        s.next = kNone;
        s.owner = nullptr;
        if (s.running) {
            s.cancelled = true;
        } else {
            ++m_staleEntries;
            FreeRoutine(slot);
        }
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
    std::uint32_t slot = owner.m_invokeHead;
    owner.m_invokeHead = kNone;
    while (slot != kNone) {
        std::uint32_t next = m_invokes[slot].next;
        ++m_staleEntries;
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
