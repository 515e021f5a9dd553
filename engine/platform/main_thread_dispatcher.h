#pragma once
// The main-thread dispatcher: any thread hands it an action, and the action runs on the main
// thread during a coming frame (the desktop one at the start of the next frame, in the input
// step). An exception in an action is logged as an error and the others still run.
//
// ManualDispatcher, the test double, runs nothing until the test calls RunPending, so a test can
// look at the moment between a callback and its main-thread work.

#include "engine/platform/internal/action_queue.h"
#include "engine/scene/service.h"

#include <functional>

namespace engine {

class MainThreadDispatcher : public Service {
public:
    using Action = std::function<void()>;
    // Any thread.
    virtual void Enqueue(Action action) = 0;
};

class QueueDispatcher final : public MainThreadDispatcher {
public:
    void Enqueue(Action action) override { m_queue.Post(std::move(action)); }
    std::size_t PendingCount() const { return m_queue.PendingCount(); }

    FrameSlot Slot() const override {
        return {"main-thread dispatcher", FramePhase::Input, frame_rank::kDispatcher};
    }
    void OnFrameBegin(World& world) override;
    void OnWorldShutdown(World&) override { m_queue.Clear(); }

private:
    internal::ActionQueue m_queue;
};

class ManualDispatcher final : public MainThreadDispatcher {
public:
    void Enqueue(Action action) override { m_queue.Post(std::move(action)); }
    std::size_t PendingCount() const { return m_queue.PendingCount(); }
    // Main thread: runs what is pending; returns how many ran.
    std::size_t RunPending(World& world);

    void OnWorldShutdown(World&) override { m_queue.Clear(); }

private:
    internal::ActionQueue m_queue;
};

} // namespace engine
