// One frame of the classic gameplay scene beside the store reads it is built on, in one run.
//
// The frame holds what the level set reads the store for every frame, uncached, so that a stored change shows
// on the next frame: SetActive and TruckPlacements (20 reads of "Level" each), six cargo boxes (10 each) and
// the star ratings (20 to 60; 60 here, with no level rated: every comparison is reached), 160 reads in all,
// plus the world's own frame work. The reference is the same 160 lookups of the same keys in a
// std::unordered_map<std::string, int>. Each iteration times one frame and then the lookups, so
// both meet the same machine state; the `ratio` counter is the figure (target: within 2x).

#include "classic/SetActive.h"
#include "classic/Stars.h"
#include "classic/TruckPlacements.h"
#include "classic/classic_module.h"
#include "classic/destroyer.h"
#include "engine/scene/world.h"
#include "engine/store/memory_progress_store.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kBoxes = 6;

// The classic gameplay scene's per-frame readers, level 7 chosen.
struct ClassicFrame {
    engine::World world;

    ClassicFrame() {
        RegisterClassicComponents(world.Types());
        auto& store = world.Provide<engine::ProgressStore>(std::make_unique<engine::MemoryProgressStore>());
        store.SetInt("Level", 7);
        std::vector<engine::Ref<engine::SceneObject>> content, truckContent, placements, stars;
        for (int i = 0; i < 20; ++i) {
            content.emplace_back(&world.CreateObject("Content" + std::to_string(i)));
            truckContent.emplace_back(&world.CreateObject("TruckContent" + std::to_string(i)));
            placements.emplace_back(&world.CreateObject("Start" + std::to_string(i)));
        }
        for (int i = 0; i < 60; ++i) {
            stars.emplace_back(&world.CreateObject("Star" + std::to_string(i)));
        }
        engine::SceneObject& truck = world.CreateObject("Truck");
        world.CreateObject("SetActive").AddComponent<SetActive>().Levels = content;
        auto& placer = world.CreateObject("TruckPlacements").AddComponent<TruckPlacements>();
        placer.Levels = truckContent;
        placer.Placements = placements;
        placer.Truck = engine::Ref<engine::SceneObject>(&truck);
        for (int i = 0; i < kBoxes; ++i) {
            world.CreateObject("Box" + std::to_string(i), &truck).AddComponent<destroyer>();
        }
        world.CreateObject("Ratings").AddComponent<Stars>().FilledStars = stars;
        world.StepFrames(2); // past the start-up step
    }
};

// The keys one frame reads, in its order.
std::vector<std::string> FrameKeys() {
    std::vector<std::string> keys(20 + 20 + 10 * kBoxes, "Level");
    for (int k = 1; k <= 20; ++k) {
        for (int compare = 0; compare < 3; ++compare) {
            keys.push_back("FS" + std::to_string(k));
        }
    }
    return keys;
}

void BM_ClassicFrameBesideMapLookups(benchmark::State& state) {
    ClassicFrame frame;
    const std::vector<std::string> keys = FrameKeys();
    std::unordered_map<std::string, int> map;
    for (const std::string& key : keys) {
        map.emplace(key, key == "Level" ? 7 : 0);
    }
    for (int k = 1; k <= 24; ++k) { // a save's other classic keys, so the table is as full as a store's
        map.emplace("Level" + std::to_string(k), 0);
    }
    using Clock = std::chrono::steady_clock;
    double frameNs = 0.0;
    double lookupNs = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame.world.Step();
        const auto t1 = Clock::now();
        int sum = 0;
        for (const std::string& key : keys) {
            auto it = map.find(key);
            sum += it == map.end() ? 0 : it->second;
        }
        benchmark::DoNotOptimize(sum);
        const auto t2 = Clock::now();
        frameNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        lookupNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["frame_ns"] = frameNs / n;
    state.counters["lookups_ns"] = lookupNs / n;
    state.counters["reads"] = static_cast<double>(keys.size());
    state.counters["ratio"] = frameNs / lookupNs;
}
BENCHMARK(BM_ClassicFrameBesideMapLookups)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
