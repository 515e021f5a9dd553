// Loading a scene file of 2,000 objects (read, checked, references resolved) and making its
// objects in a world, beside parsing the same JSON text alone in the same run; and the same load
// at 1,000, 10,000 and 100,000 objects, whose cost per object should stay flat. The ratios are
// printed after the table. On a busy machine run it with --benchmark_repetitions=3: each ratio
// then takes the fastest repetition of each side.

#include "bench/ratio_reporter.h"
#include "engine/content/scene_file.h"
#include "engine/engine_components.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kChildrenPerBlock = 39; // a block is 1 + 39 objects
constexpr int kObjectsPerBlock = kChildrenPerBlock + 1;
constexpr int kRatioObjects = 2000;

// A typical game component: numbers, a text, a vector, references and a bound listener.
class Stop : public engine::Component {
public:
    static constexpr const char* kTypeName = "Stop";
    static void Describe(engine::TypeBuilder<Stop>& t) {
        t.Field("waitSeconds", &Stop::waitSeconds);
        t.Field("passengers", &Stop::passengers);
        t.Field("label", &Stop::label);
        t.Field("arrow", &Stop::arrow);
        t.Field("next", &Stop::next);
        t.Field("block", &Stop::block);
        t.Field("neighbours", &Stop::neighbours);
        t.Field("onArrive", &Stop::onArrive);
        t.Operation("Arrive", &Stop::Arrive);
    }
    float waitSeconds = 3.0f;
    int passengers = 0;
    std::string label;
    engine::Vec3 arrow{0.0f};
    engine::Ref<Stop> next;
    engine::Ref<engine::SceneObject> block;
    std::vector<engine::Ref<engine::SceneObject>> neighbours;
    engine::Binding onArrive;
    void Arrive(int) {}
};

void Register(engine::TypeRegistry& types) {
    engine::RegisterEngineComponents(types);
    types.Add<Stop>();
}

std::string Fixed(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// Every object has a transform and a Shape; one in four also carries a Stop with references to
// objects of its block and of the next one (written before those exist in the file).
std::string MakeScene(int blocks) {
    std::string text = "{\"objects\": [\n";
    for (int b = 0; b < blocks; ++b) {
        std::string block = "Block" + std::to_string(b);
        std::string next = "Block" + std::to_string((b + 1) % blocks);
        text +=
            "{\"name\": \"" + block + "\", \"position\": [" + Fixed(b * 20.0) + ", 0, 0], \"children\": [\n";
        for (int c = 0; c < kChildrenPerBlock; ++c) {
            std::string name = "Item" + std::to_string(c);
            text += "  {\"name\": \"" + name + "\", \"layer\": " + std::to_string(c % 12) +
                    ", \"position\": [" + Fixed(c * 0.5) + ", 0, " + Fixed(c * 1.25) +
                    "], \"rotation\": {\"euler\": [0, " + std::to_string(c * 9 % 360) +
                    ", 0]}, \"scale\": [1, 2, 1], \"components\": [" +
                    "{\"type\": \"Shape\", \"fields\": {\"kind\": \"Box\", \"color\": [0.2, 0.4, 0.6, 1], "
                    "\"size\": [1, 1, 2]}}";
            if (c % 4 == 0) {
                text += ", {\"type\": \"Stop\", \"fields\": {\"waitSeconds\": 3.5, \"passengers\": " +
                        std::to_string(c) + ", \"label\": \"stop " + std::to_string(c) +
                        "\", \"arrow\": [0, 1, 0], \"next\": \"" + next + "/Item0#Stop\", \"block\": \"" +
                        block + "\", \"neighbours\": [\"" + block + "/Item1\", \"" + next +
                        "/Item2\"], \"onArrive\": \"" + next + "/Item0#Stop.Arrive(" + std::to_string(c) +
                        ")\"}}";
            }
            text += "]}";
            text += c + 1 < kChildrenPerBlock ? ",\n" : "\n";
        }
        text += "]}";
        text += b + 1 < blocks ? ",\n" : "\n";
    }
    return text + "]}\n";
}

// The scene of `objects` objects (a multiple of a block), made once per size.
const std::string& SceneText(int objects) {
    static std::map<int, std::string> texts;
    auto [it, added] = texts.try_emplace(objects);
    if (added) {
        it->second = MakeScene(objects / kObjectsPerBlock);
    }
    return it->second;
}

// The reference: the same text through the same JSON parser, and nothing else.
void BM_ParseJsonAlone(benchmark::State& state) {
    std::string_view text =
        SceneText(static_cast<int>(state.range(0))); // as the loader reads it, comments allowed
    for (auto _ : state) {
        auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseJsonAlone)->Unit(benchmark::kMillisecond)->Arg(kRatioObjects)->Arg(1000)->Arg(100000);

// Parse, check, resolve and make every object (Awake and OnEnable included). The world is built
// and torn down outside the timing.
void BM_LoadAndInstantiateScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string& text = SceneText(objects);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        Register(world->Types());
        state.ResumeTiming();

        std::string error;
        auto description =
            engine::ParseSceneFile(text, "bench.json", engine::SceneFileKind::Scene, world->Types(), error);
        if (!description) {
            state.SkipWithError(error.c_str());
            break;
        }
        auto roots = engine::Instantiate(*world, *description);
        benchmark::DoNotOptimize(roots.data());

        state.PauseTiming();
        if (world->ObjectCount() != static_cast<std::size_t>(objects)) {
            state.SkipWithError("not every object was made");
        }
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_LoadAndInstantiateScene)
    ->Unit(benchmark::kMillisecond)
    ->Arg(kRatioObjects)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000);

} // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {
            {"scene load / JSON parse alone, 2,000 objects", "BM_LoadAndInstantiateScene/2000",
             "BM_ParseJsonAlone/2000", "goal <= 1.3x, bar <= 1.5x"},
            {"scene load per object, 10,000 / 1,000 objects", "BM_LoadAndInstantiateScene/10000",
             "BM_LoadAndInstantiateScene/1000", "goal <= 1.3x, bar <= 1.5x", 10000, 1000},
            {"scene load per object, 100,000 / 1,000 objects", "BM_LoadAndInstantiateScene/100000",
             "BM_LoadAndInstantiateScene/1000", "goal <= 1.3x, bar <= 1.5x", 100000, 1000},
            {"JSON parse alone per object, 100,000 / 1,000 objects (the parser's own growth)",
             "BM_ParseJsonAlone/100000", "BM_ParseJsonAlone/1000", "no goal", 100000, 1000},
            // The same as the first line at both ends of the growth: equal figures mean the
            // loader's own work grows no faster than the parser's.
            {"scene load / JSON parse alone, 1,000 objects", "BM_LoadAndInstantiateScene/1000",
             "BM_ParseJsonAlone/1000", "as at 2,000"},
            {"scene load / JSON parse alone, 100,000 objects", "BM_LoadAndInstantiateScene/100000",
             "BM_ParseJsonAlone/100000", "as at 2,000"},
        });
}
