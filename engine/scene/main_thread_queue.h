#pragma once
// A thread-safe queue of actions that run on the main thread when the queue is drained. Other
// threads (the ad service's callbacks, content loading) hand work to the game through one.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    using Action = std::function<void()>;

    // Any thread.
    void Post(Action action) {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(action));
    }

    // Main thread. Runs what was posted before the call; actions posted while draining wait for
    // the next drain. Returns the number of actions run.
    std::size_t Drain() {
        std::vector<Action> batch;
        {
            std::lock_guard lock(m_mutex);
            batch.swap(m_pending);
        }
        for (Action& action : batch) {
            action();
        }
        return batch.size();
    }

    std::size_t PendingCount() const {
        std::lock_guard lock(m_mutex);
        return m_pending.size();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Action> m_pending;
};

} // namespace engine
