// The UI's per-frame work in a menu-sized layout (a canvas with 24 level buttons, each with a
// label, over panels) inside a scene of 1,000 other objects with a trivial updating component
// each: building the draw list the window draws every frame, and hit-testing one press. Beside
// them, the references: one frame of the same world (its 1,000 updates), and a flat copy of the
// same number of draw items.

#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kOtherObjects = 1000;
constexpr int kLevels = 24;

class Scenery : public engine::Component {
public:
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

engine::SceneObject& Place(engine::World& world, const std::string& name, engine::SceneObject& parent,
                           engine::Rect rect) {
    auto& object = world.CreateObject(name, &parent);
    auto& layout = object.AddComponent<engine::UiRect>();
    layout.position = {rect.x, rect.y};
    layout.size = {rect.width, rect.height};
    return object;
}

void BuildMenu(engine::World& world) {
    for (int i = 0; i < kOtherObjects; ++i) {
        world.CreateObject("Scenery" + std::to_string(i)).AddComponent<Scenery>();
    }
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& back = Place(world, "Back", canvas, {0, 0, 1920, 1080});
    back.AddComponent<engine::Panel>();
    auto& levels = Place(world, "Levels", back, {160, 140, 1600, 800});
    levels.AddComponent<engine::Panel>();
    for (int i = 0; i < kLevels; ++i) {
        float x = static_cast<float>(i % 6) * 260.0f;
        float y = static_cast<float>(i / 6) * 200.0f;
        auto& button = Place(world, "Level" + std::to_string(i + 1), levels, {x, y, 240, 180});
        button.AddComponent<engine::Button>();
        auto& label = Place(world, "Label", button, {0, 0, 240, 180});
        label.AddComponent<engine::Text>().text = std::to_string(i + 1);
    }
}

void BM_UiDrawList(benchmark::State& state) {
    engine::World world;
    BuildMenu(world);
    std::size_t items = 0;
    for (auto _ : state) {
        auto list = engine::BuildUiDrawList(world);
        items = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_UiDrawList);

void BM_UiHitTest(benchmark::State& state) {
    engine::World world;
    BuildMenu(world);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::HitTestUi(world, {1500, 800}));
    }
}
BENCHMARK(BM_UiHitTest);

// Reference: one frame of the same world.
void BM_ReferenceFrame(benchmark::State& state) {
    engine::World world;
    BuildMenu(world);
    world.Step();
    for (auto _ : state) {
        world.Step();
    }
}
BENCHMARK(BM_ReferenceFrame);

// Reference: copying the same number of ready-made draw items.
void BM_ReferenceFlatCopy(benchmark::State& state) {
    engine::World world;
    BuildMenu(world);
    const std::vector<engine::UiDrawItem> ready = engine::BuildUiDrawList(world);
    for (auto _ : state) {
        std::vector<engine::UiDrawItem> copy = ready;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_ReferenceFlatCopy);

} // namespace

BENCHMARK_MAIN();
