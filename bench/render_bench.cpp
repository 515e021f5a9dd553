// The CPU side of drawing a town of 3,000 shapes: collecting them from the world and planning the
// frame (culling, batching, the shadow box), beside references measured in the same run: the
// naive collection through each transform's own world matrix, and a plain copy of the instances.

#include "engine/render/internal/frame_plan.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_list.h"
#include "engine/scene/world.h"
#include "tests/engine/render/smoke_scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kShapes = 3000;

struct Town {
    engine::World world;
    rendertest::CameraPose pose;
    Town() { pose = rendertest::BuildTown(world, kShapes); }
    engine::RenderView View() const {
        engine::RenderView view = engine::MakeRenderView(pose.position, pose.rotation, 60.0f, 16.0f / 9.0f);
        view.focus = pose.focus;
        return view;
    }
};

void BM_CollectShapes(benchmark::State& state) {
    Town town;
    std::vector<engine::ShapeInstance> shapes;
    for (auto _ : state) {
        engine::CollectShapes(town.world, shapes);
        benchmark::DoNotOptimize(shapes.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(shapes.size()));
}
BENCHMARK(BM_CollectShapes);

void BM_PlanFrame(benchmark::State& state) {
    Town town;
    std::vector<engine::ShapeInstance> shapes;
    engine::CollectShapes(town.world, shapes);
    const engine::RenderView view = town.View();
    const engine::RenderSettings settings;
    engine::render_internal::FramePlan plan;
    for (auto _ : state) {
        engine::render_internal::PlanFrame(shapes, view, settings, plan);
        benchmark::DoNotOptimize(plan.stats.drawn);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(shapes.size()));
}
BENCHMARK(BM_PlanFrame);

// Reference: the same shapes through Transform::LocalToWorldMatrix, which walks up to the root for
// each shape, and GetComponents, which allocates.
void Walk(const engine::SceneObject& object, std::vector<engine::ShapeInstance>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    for (const engine::Shape* shape : object.GetComponents<engine::Shape>()) {
        out.push_back({shape->kind, engine::ShapeMatrix(object.GetTransform(), *shape), shape->color});
    }
    for (const engine::Transform* child : object.GetTransform().Children()) {
        Walk(child->Owner(), out);
    }
}

void BM_Reference_CollectThroughTransforms(benchmark::State& state) {
    Town town;
    std::vector<engine::ShapeInstance> shapes;
    for (auto _ : state) {
        shapes.clear();
        for (const engine::SceneObject* root : town.world.ActiveScene().Roots()) {
            Walk(*root, shapes);
        }
        benchmark::DoNotOptimize(shapes.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(shapes.size()));
}
BENCHMARK(BM_Reference_CollectThroughTransforms);

// Reference: the least any frame must do, copying every instance once.
void BM_Reference_CopyInstances(benchmark::State& state) {
    Town town;
    std::vector<engine::ShapeInstance> source;
    engine::CollectShapes(town.world, source);
    std::vector<engine::ShapeInstance> copy;
    for (auto _ : state) {
        copy.assign(source.begin(), source.end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(source.size()));
}
BENCHMARK(BM_Reference_CopyInstances);

} // namespace

BENCHMARK_MAIN();
