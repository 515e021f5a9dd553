/*
 * Collects actions from other threads under a mutex and runs them in posting order on the thread
 * that drains. Drain and Clear both swap the list out under the lock and work on it afterwards, so
 * no action runs or is destroyed while the mutex is held.
 */
#include "engine/platform/internal/action_queue.h"

#include "engine/log/log.h"

#include <exception>

namespace engine::internal {

void ActionQueue::Post(Action action) {
    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(action));
}

std::size_t ActionQueue::PendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

std::size_t ActionQueue::Drain(Log& log, std::string_view what) {
    std::vector<Action> batch;
    {
        std::lock_guard lock(m_mutex);
        // An action may therefore call Post without deadlocking; what it posts lands in the now
        // empty m_pending.
        batch.swap(m_pending);
    }
    for (Action& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            log.Error("{}: {}", what, e.what());
        } catch (...) {
            log.Error("{}: unknown exception", what);
        }
    }
    return batch.size();
}

void ActionQueue::Clear() {
    std::vector<Action> dropped;
    {
        std::lock_guard lock(m_mutex);
        dropped.swap(m_pending);
    }
}

} // namespace engine::internal
