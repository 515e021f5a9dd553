#pragma once
// One worker thread that runs tasks after a delay of wall time, in order of due time (tasks due
// at the same time in the order posted). Stop drops what has not run and joins the thread; a
// task posted after Stop is dropped. An exception from a task goes to the error handler.
//
// Where the build has no worker threads (engine/base/threads.h) there is no thread: the tasks wait
// until RunDue, which runs those that are due on the calling thread. With a thread, RunDue does
// nothing.

#include "engine/base/threads.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace engine::internal {

class TimedWorker {
public:
    using Task = std::function<void()>;
    using ErrorHandler = std::function<void(const char* what)>;

    explicit TimedWorker(ErrorHandler onError);
    ~TimedWorker();
    TimedWorker(const TimedWorker&) = delete;
    TimedWorker& operator=(const TimedWorker&) = delete;

    void Post(double delaySeconds, Task task);
    void Stop();
    // Runs the tasks due by now, including those they post that are due at once; returns how many.
    std::size_t RunDue();
    bool IsWorkerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }
    // Tasks waiting (for tests that wait for quiet).
    std::size_t PendingCount() const;

private:
    using Clock = std::chrono::steady_clock;
    void Run();
    void RunTask(Task& task);

    ErrorHandler m_onError;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::multimap<Clock::time_point, Task> m_tasks;
    bool m_stopping = false;
    std::size_t m_running = 0;
    std::thread m_thread;
};

} // namespace engine::internal
