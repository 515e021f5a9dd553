// One frame of a scene of 1,000 objects, each with a trivial updating component, plus 1,000
// waiting sequences, beside the same work as a plain loop of virtual calls. And the cost of a
// sequence's resume beside a bare coroutine resume. The ratios are printed after the table.

#include "bench/ratio_reporter.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

namespace {

constexpr int kObjects = 1000;

class Spinner : public engine::Component {
public:
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
    engine::Routine WaitLong() { co_await engine::WaitForSeconds(1e9f); }
    engine::Routine EveryFrame() {
        for (;;) {
            co_await engine::NextFrame{};
            benchmark::DoNotOptimize(++ticks);
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kObjects; ++i) {
        auto& s = world.CreateObject("O" + std::to_string(i)).AddComponent<Spinner>();
        s.StartRoutine(s.WaitLong());
    }
    world.Step();
    for (auto _ : state) {
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineFrame);

// The frame's fixed cost, with nothing in the world.
void BM_EmptyFrame(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) {
        world.Step();
    }
}
BENCHMARK(BM_EmptyFrame);

// The reference: the same updates as a plain loop of virtual calls.
struct Updatable {
    virtual ~Updatable() = default;
    virtual void Update() = 0;
};
struct PlainSpinner final : Updatable {
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};
// A second implementer keeps the compiler from turning the reference's calls into direct ones
// (with one implementer in sight, GCC devirtualises speculatively); a game has many types.
struct OtherSpinner final : Updatable {
    long ticks = 0;
    void Update() override { benchmark::DoNotOptimize(ticks += 2); }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Updatable>> items;
    for (int i = 0; i < kObjects; ++i) {
        items.push_back(std::make_unique<PlainSpinner>());
    }
    std::unique_ptr<Updatable> other = std::make_unique<OtherSpinner>();
    other->Update();
    for (auto _ : state) {
        for (auto& item : items) {
            item->Update();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainVirtualLoop);

// A sequence resumed every frame: the engine's sequence step, per resume. The clock's start of
// a frame is a few additions; pausing the timer around it would cost more than it does.
void BM_EngineSequenceResume(benchmark::State& state) {
    engine::World world;
    auto& s = world.CreateObject("S").AddComponent<Spinner>();
    for (int i = 0; i < kObjects; ++i) {
        s.StartRoutine(s.EveryFrame());
    }
    world.Step();
    for (auto _ : state) {
        world.Clock().BeginFrame(1.0 / 60.0);
        world.Sequences().RunDue(); // the sequence step alone
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineSequenceResume);

// The reference: bare coroutines resumed from a vector of handles.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};
Bare BareLoop(int& ticks) {
    for (;;) {
        co_await std::suspend_always{};
        benchmark::DoNotOptimize(++ticks);
    }
}

void BM_BareCoroutineResume(benchmark::State& state) {
    int ticks = 0;
    std::vector<Bare> routines;
    for (int i = 0; i < kObjects; ++i) {
        routines.push_back(BareLoop(ticks));
    }
    for (auto _ : state) {
        for (Bare& r : routines) {
            r.handle.resume();
        }
    }
    for (Bare& r : routines) {
        r.handle.destroy();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BareCoroutineResume);

} // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {
            {"frame of 1,000 updates / plain virtual loop", "BM_EngineFrame", "BM_PlainVirtualLoop",
             "no goal set"},
            {"timed-sequence resume / bare coroutine resume", "BM_EngineSequenceResume",
             "BM_BareCoroutineResume", "goal <= 2x, bar <= 3x"},
        });
}
