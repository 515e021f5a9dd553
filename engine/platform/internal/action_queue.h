#pragma once
// A thread-safe queue of actions drained on the main thread, each action guarded so that an
// exception in one is logged and the rest still run.

#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace engine {

class Log;

namespace internal {

class ActionQueue {
public:
    using Action = std::function<void()>;

    // Any thread.
    void Post(Action action);
    std::size_t PendingCount() const;
    // Main thread. Runs what was posted before the call (actions posted meanwhile wait for the
    // next drain); an exception is logged as "<what>: <message>". Returns the number run.
    std::size_t Drain(Log& log, std::string_view what);
    // Drops what is pending (shutdown).
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Action> m_pending;
};

} // namespace internal
} // namespace engine
