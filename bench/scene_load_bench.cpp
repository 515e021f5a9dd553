// Loading a scene file of 2,000 objects (read, checked, references resolved) and making its
// objects in a world, beside parsing the same JSON text alone in the same run. At the end the
// run prints the ratio of the two; the target is at most 2. On a busy machine run it with
// --benchmark_repetitions=10: the ratio then takes the fastest repetition of each.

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

constexpr int kBlocks = 50;
constexpr int kChildrenPerBlock = 39; // 50 blocks of 1 + 39 objects: 2,000 objects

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
std::string MakeScene() {
    std::string text = "{\"objects\": [\n";
    for (int b = 0; b < kBlocks; ++b) {
        std::string block = "Block" + std::to_string(b);
        std::string next = "Block" + std::to_string((b + 1) % kBlocks);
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
        text += b + 1 < kBlocks ? ",\n" : "\n";
    }
    return text + "]}\n";
}

const std::string& SceneText() {
    static const std::string text = MakeScene();
    return text;
}

// The reference: the same text through the same JSON parser, and nothing else.
void BM_ParseJsonAlone(benchmark::State& state) {
    std::string_view text = SceneText(); // as the loader reads it, comments allowed
    for (auto _ : state) {
        auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseJsonAlone)->Unit(benchmark::kMillisecond);

// Parse, check, resolve and make every object (Awake and OnEnable included). The world is built
// and torn down outside the timing.
void BM_LoadAndInstantiateScene(benchmark::State& state) {
    const std::string& text = SceneText();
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
        if (world->ObjectCount() != static_cast<std::size_t>(kBlocks * (kChildrenPerBlock + 1))) {
            state.SkipWithError("not every object was made");
        }
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBlocks * (kChildrenPerBlock + 1));
}
BENCHMARK(BM_LoadAndInstantiateScene)->Unit(benchmark::kMillisecond);

// Prints the ratio of the load to the parse alone after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                // With --benchmark_repetitions the fastest repetition of each counts: the least
                // disturbed by other work on the machine.
                auto [it, added] = m_seconds.emplace(run.benchmark_name(), run.GetAdjustedRealTime());
                if (!added) {
                    it->second = std::min(it->second, run.GetAdjustedRealTime());
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto parse = m_seconds.find("BM_ParseJsonAlone");
        auto load = m_seconds.find("BM_LoadAndInstantiateScene");
        if (parse != m_seconds.end() && load != m_seconds.end() && parse->second > 0) {
            char line[96];
            std::snprintf(line, sizeof line,
                          "load and instantiate / parse alone: %.2fx (target: at most 2x)\n",
                          load->second / parse->second);
            GetOutputStream() << line << std::flush;
        }
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
