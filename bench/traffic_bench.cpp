// One frame of the town's walkers: N AgentTraffic walkers on waypoint paths, per walker, beside a
// plain loop of the same vector maths over arrays (the reference, in the same run), at 1,000,
// 10,000 and 100,000 walkers. The ratios to the plain loop, and the walker's growth per item,
// are printed after the table.

#include "ambient/AgentTraffic.h"
#include "ambient/PathPassenger.h"
#include "bench/ratio_reporter.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A square loop, 200 units a side: a walker reaches a waypoint only every 40 s of walking, so
// nearly every frame is a walking frame, as in the town.
const engine::Vec3 kCorners[] = {{0, 0, 0}, {200, 0, 0}, {200, 0, 200}, {0, 0, 200}};
constexpr int kPaths = 8;

engine::Vec3 StartOf(int i) {
    // Spread over the first edge, a little off it, so that they turn as they walk.
    return {static_cast<float>(i % 190) + 1.0f, 0.0f, static_cast<float>(i % 7) * 0.5f};
}

void BM_AgentTrafficFrame(benchmark::State& state) {
    const int walkers = static_cast<int>(state.range(0));
    engine::World world;
    std::vector<PathPassenger*> paths;
    for (int p = 0; p < kPaths; ++p) {
        engine::SceneObject& pathObject = world.CreateObject("Path" + std::to_string(p));
        auto& path = pathObject.AddComponent<PathPassenger>();
        for (const engine::Vec3& corner : kCorners) {
            engine::SceneObject& node = world.CreateObject("Node", &pathObject);
            node.GetTransform().SetPosition(corner);
            path.nodes.emplace_back(&node);
        }
        paths.push_back(&path);
    }
    for (int i = 0; i < walkers; ++i) {
        engine::SceneObject& object = world.CreateObject("Walker");
        object.GetTransform().SetPosition(StartOf(i));
        auto& walker = object.AddComponent<AgentTraffic>();
        walker.path = engine::Ref<PathPassenger>(paths[static_cast<std::size_t>(i % kPaths)]);
    }
    world.StepFrames(2); // started, and each past its first waypoint
    for (auto _ : state) {
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * walkers);
}
BENCHMARK(BM_AgentTrafficFrame)->Arg(1000)->Arg(10000)->Arg(100000);

// The reference: the same walking step over plain arrays, with no world, no components and no
// transforms; the far-end turn is a plain index step.
void BM_PlainWalkLoop(benchmark::State& state) {
    const int walkers = static_cast<int>(state.range(0));
    std::vector<engine::Vec3> positions;
    std::vector<engine::Quat> rotations(static_cast<std::size_t>(walkers), engine::math::Identity());
    std::vector<int> nodes(static_cast<std::size_t>(walkers), 1);
    for (int i = 0; i < walkers; ++i) {
        positions.push_back(StartOf(i));
    }
    const float reach = 1.0f;
    const float speed = 5.0f;
    const float rot = 10.0f;
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const engine::Vec3 d = kCorners[nodes[i]] - positions[i];
            if (glm::dot(d, d) > reach) {
                const engine::Vec3 u = glm::normalize(d);
                positions[i] += u * speed * dt;
                rotations[i] = engine::math::Slerp(rotations[i], engine::math::LookRotation(u),
                                                   engine::math::Clamp01(rot * dt));
            } else {
                nodes[i] = (nodes[i] + 1) % 4;
            }
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(rotations.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * walkers);
}
BENCHMARK(BM_PlainWalkLoop)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {
            {"1,000 walkers / plain loop", "BM_AgentTrafficFrame/1000", "BM_PlainWalkLoop/1000",
             "goal <= 1.5x, bar <= 2x"},
            {"10,000 walkers / plain loop", "BM_AgentTrafficFrame/10000", "BM_PlainWalkLoop/10000",
             "goal <= 1.5x, bar <= 2x"},
            {"100,000 walkers / plain loop", "BM_AgentTrafficFrame/100000", "BM_PlainWalkLoop/100000",
             "goal <= 1.5x, bar <= 2x"},
            {"walker per item, 100,000 / 1,000 walkers", "BM_AgentTrafficFrame/100000",
             "BM_AgentTrafficFrame/1000", "flat is 1x", 100000, 1000},
        });
}
