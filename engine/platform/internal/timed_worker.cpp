/*
 * Keeps tasks in a multimap keyed by due time and takes them from the front, either on the worker
 * thread's Run loop or, in builds without threads, in RunDue. The mutex guards the map, the stop
 * flag and the running count, and it is released while a task runs, so a task may call Post or
 * Stop itself. Stop sets the flag, empties the map, wakes the worker and waits for it.
 */
#include "engine/platform/internal/timed_worker.h"

#include <exception>

namespace engine::internal {

TimedWorker::TimedWorker(ErrorHandler onError) : m_onError(std::move(onError)) {
#if ENGINE_WORKER_THREADS
    // m_thread is the last member declared, so the mutex, map and flags that Run uses already
    // exist when the thread starts.
    m_thread = std::thread([this] { Run(); });
#endif
}

TimedWorker::~TimedWorker() {
    Stop();
}

void TimedWorker::Post(double delaySeconds, Task task) {
    // A negative or NaN delay fails the comparison and counts as 0, due at once.
    auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(delaySeconds > 0.0 ? delaySeconds : 0.0));
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            return;
        }
        m_tasks.emplace(due, std::move(task)); // after those due at the same time
    }
    // The new task may be due before the one the worker is sleeping for, so it has to look again.
    m_wake.notify_one();
}

void TimedWorker::Stop() {
    std::multimap<Clock::time_point, Task> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        dropped.swap(m_tasks);
    }
    m_wake.notify_all();
    // A task may call Stop on the worker, which cannot join itself; Run then ends once that task
    // returns.
    if (m_thread.joinable() && !IsWorkerThread()) {
        m_thread.join();
    }
    // `dropped` (and the ads its tasks hold) goes here, on the stopping thread.
}

std::size_t TimedWorker::PendingCount() const {
    std::lock_guard lock(m_mutex);
    // A running task has already left the map, so m_running keeps the count above zero until it
    // has finished.
    return m_tasks.size() + m_running;
}

void TimedWorker::RunTask(Task& task) {
    try {
        task();
    } catch (const std::exception& e) {
        m_onError(e.what());
    } catch (...) {
        m_onError("unknown exception");
    }
    task = nullptr; // release what it held before taking the lock again
}

std::size_t TimedWorker::RunDue() {
    std::size_t ran = 0;
#if !ENGINE_WORKER_THREADS
    std::unique_lock lock(m_mutex);
    // The front and the clock are read afresh on each pass, because the task just run may have
    // posted or stopped while the lock was free.
    while (!m_stopping && !m_tasks.empty() && m_tasks.begin()->first <= Clock::now()) {
        Task task = std::move(m_tasks.begin()->second);
        m_tasks.erase(m_tasks.begin());
        ++m_running;
        lock.unlock();
        RunTask(task);
        lock.lock();
        --m_running;
        ++ran;
    }
#endif
    return ran;
}

void TimedWorker::Run() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_tasks.empty()) {
            m_wake.wait(lock);
            continue;
        }
        auto first = m_tasks.begin();
        if (first->first > Clock::now()) {
            m_wake.wait_until(lock, first->first);
            continue;
        }
        Task task = std::move(first->second);
        m_tasks.erase(first);
        ++m_running;
        lock.unlock();
        RunTask(task);
        lock.lock();
        --m_running;
    }
}

} // namespace engine::internal
