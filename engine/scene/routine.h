#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   engine::Routine failCor() {
//       co_await engine::WaitForSeconds(2.0f);   // game-clock seconds
//       GamePlayUIManager::instance->FailPanleShow();
//   }
//   ...
//   StartRoutine(failCor());
//
// A routine runs at once up to its first wait, then resumes on the main thread in the frame's
// sequence step once its game-clock time has come (never in the frame it started waiting). It ends
// when it returns, when its component is destroyed or when its component's object is deactivated.
// Users must not keep references to locals of the caller: a routine outlives the call that
// started it. An exception thrown inside a routine is logged and ends that routine only.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Scheduler;

// Where a started routine is: running (on the stack, between two waits), waiting in the queue
// of the next frame's sequence step, or waiting for a game-clock time.
enum class RoutineWait : std::uint8_t { Running, NextFrame, Timed };

class Routine {
public:
    struct promise_type {
        // Set by the scheduler when it takes the routine. Every suspension reads them, so they
        // live in the coroutine's own frame, where the resume has just been.
        Scheduler* scheduler = nullptr;
        std::uint64_t ticket = 0; // place in the next-frame queue while waiting there
        std::uint32_t slot = 0;
        RoutineWait wait = RoutineWait::Running;
        bool cancelled = false; // stopped while running: it ends at its next wait
        std::exception_ptr exception;

        // The end is recorded as it happens, so that the scheduler has nothing to test after a
        // resume returns (the frame may be gone by then).
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> handle) const noexcept;
            void await_resume() const noexcept {}
        };

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(m_handle); }
    // Gives up ownership of the frame (the scheduler takes it).
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    void Reset() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }
    Handle m_handle;
};

// Suspends the routine for `seconds` of game-clock time; 0 or less waits for the next frame.
struct WaitForSeconds {
    // A constructor, not aggregate parentheses: clang 14 (the fuzz build) lacks those.
    explicit WaitForSeconds(float waitSeconds) : seconds(waitSeconds) {}
    float seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Suspends the routine until the next frame's sequence step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Identifies a started routine; stale once the routine has ended.
struct RoutineId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool operator==(const RoutineId&) const = default;
};

} // namespace engine

#include "engine/scene/scheduler.h" // the awaitables' inline bodies need the scheduler
