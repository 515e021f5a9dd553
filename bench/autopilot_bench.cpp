// The headless autopilot on the shipped game: how many game seconds it plays per wall-clock second
// (real time is 1; the target is at least 200), beside the same scenes stepped bare for the same
// frames (the ratio of the two rates is printed after the table); its wall time beside the CPU
// time of the process (above 1: time spent waiting, for other threads, the disk or the machine); and the peak
// memory of a headless run beside the process before the game booted (target: under 80 MB in all). All skip,
// saying why, while the level content has not landed.

#include "apps/autopilot_driver.h"
#include "bench/ratio_reporter.h"
#include "engine/content/content_catalogue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

bool LevelContentPresent() {
    std::ifstream in(std::string(BUSGAME_DATA_DIR) + "/scenes/MySceneMobile.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str().find("\"GameManager\"") != std::string::npos;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

busgame::BootOptions FreshBoot(int run) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("busgame-bench-" + std::to_string(getpid()) + "-" + std::to_string(run));
    std::filesystem::remove_all(folder);
    busgame::BootOptions boot;
    boot.saveDir = folder.string();
    boot.seed = 3;
    boot.deterministic = true;
    return boot;
}

void BM_HeadlessRunPeakMemory(benchmark::State& state) {
    if (!LevelContentPresent()) {
        state.SkipWithError(
            "the level content has not landed (data/scenes/MySceneMobile.json has no GameManager)");
        return;
    }
    const double before =
        PeakMegabytes(); // the reference: the process with no game in it yet (this runs first)
    int run = 100;
    for (auto _ : state) {
        const busgame::BootOptions boot = FreshBoot(run++);
        const busgame::AutopilotRunResult result = busgame::BootAndPlay(boot);
        std::filesystem::remove_all(boot.saveDir);
        benchmark::DoNotOptimize(result.frames);
    }
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["before_MB"] = before;
    state.counters["peak_over_before"] = PeakMegabytes() / before;
}
BENCHMARK(BM_HeadlessRunPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The scenes a deterministic run passes through, with the frames it spends in each.
struct Stretch {
    std::string scene;
    int frames = 0;
};

// One run's figures; `error` says why there are none.
struct Played {
    double gameSeconds = 0.0;
    double playSeconds = 0.0; // wall time of the frames alone
    double bootSeconds = 0.0;
    double cpuSeconds = 0.0; // of every thread of the process, during play
    std::string error;
    double WallPerGameSecond() const { return playSeconds / gameSeconds; }
};

// One level from a fresh boot, as the headless runs play it: deterministic, every load ready at
// the frame that asks for it.
Played PlayAutopilot(int run) {
    Played played;
    const busgame::BootOptions boot = FreshBoot(run);
    const auto start = std::chrono::steady_clock::now();
    std::optional<busgame::BootedGame> game = busgame::BootGame(boot, played.error);
    if (!game) {
        played.error = "the game did not boot: " + played.error;
        return played;
    }
    const auto booted = std::chrono::steady_clock::now();
    const double cpuBefore = ProcessCpuSeconds();
    const busgame::AutopilotRunResult result = busgame::PlayOneLevel(*game->world, true);
    played.cpuSeconds = ProcessCpuSeconds() - cpuBefore;
    played.playSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - booted).count();
    played.bootSeconds = std::chrono::duration<double>(booted - start).count();
    played.gameSeconds = result.gameSeconds;
    game.reset();
    std::filesystem::remove_all(boot.saveDir);
    if (!result.completed) {
        played.error = "the autopilot stuck: " + result.stuck;
    }
    return played;
}

// The reference: the same boot, the same scenes for the same frames, each frame a plain
// World::Step, timed alone. No driver: a scene is loaded in line where the run switched to it.
// Content the frames ask for is in place at the frame after, as in the deterministic run; where a
// worker reads it, the wait for it is left out of the time, so that this is the frames' own cost.
Played PlayBare(int run, const std::vector<Stretch>& stretches) {
    Played played;
    const busgame::BootOptions boot = FreshBoot(run);
    std::optional<busgame::BootedGame> game = busgame::BootGame(boot, played.error);
    if (!game) {
        played.error = "the game did not boot: " + played.error;
        return played;
    }
    engine::World& world = *game->world;
    auto* catalogue = world.Find<engine::ContentCatalogue>();
    const double cpuBefore = ProcessCpuSeconds();
    std::chrono::steady_clock::duration stepping{};
    for (const Stretch& stretch : stretches) {
        const auto loading = std::chrono::steady_clock::now();
        if (world.Scenes().ActiveName() != stretch.scene) {
            world.Scenes().LoadNow(stretch.scene);
        }
        stepping += std::chrono::steady_clock::now() - loading;
        for (int frame = 0; frame < stretch.frames; ++frame) {
            if (catalogue && catalogue->PendingCount() > 0) {
                catalogue->WaitUntilIdle(std::chrono::seconds(10));
            }
            const auto start = std::chrono::steady_clock::now();
            world.Step();
            stepping += std::chrono::steady_clock::now() - start;
        }
    }
    played.cpuSeconds = ProcessCpuSeconds() - cpuBefore;
    played.playSeconds = std::chrono::duration<double>(stepping).count();
    played.gameSeconds = world.Clock().Time();
    game.reset();
    std::filesystem::remove_all(boot.saveDir);
    return played;
}

// Where one deterministic run spends its frames (not timed).
std::vector<Stretch> RecordStretches(std::string& error) {
    std::vector<Stretch> stretches;
    const busgame::BootOptions boot = FreshBoot(999);
    std::optional<busgame::BootedGame> game = busgame::BootGame(boot, error);
    if (!game) {
        return stretches;
    }
    engine::World& world = *game->world;
    busgame::AutopilotRunResult result;
    busgame::AutopilotDriver driver(world, result);
    while (driver.BeforeFrame() && world.Clock().RealTime() < 1800.0) {
        busgame::StepHeadless(world, true);
        if (stretches.empty() || stretches.back().scene != world.Scenes().ActiveName()) {
            stretches.push_back(Stretch{world.Scenes().ActiveName(), 0});
        }
        ++stretches.back().frames;
    }
    game.reset();
    std::filesystem::remove_all(boot.saveDir);
    if (!result.completed) {
        error = "the autopilot stuck: " + result.stuck;
        stretches.clear();
    }
    return stretches;
}

// The autopilot's own rate: the iteration's time is the wall time of play per game second (the
// boot is timed apart).
void BM_AutopilotDeterministic(benchmark::State& state) {
    if (!LevelContentPresent()) {
        state.SkipWithError(
            "the level content has not landed (data/scenes/MySceneMobile.json has no GameManager)");
        return;
    }
    Played sum;
    int run = 0;
    for (auto _ : state) {
        const Played played = PlayAutopilot(run++);
        if (!played.error.empty()) {
            state.SkipWithError(played.error.c_str());
            return;
        }
        state.SetIterationTime(played.WallPerGameSecond());
        sum.gameSeconds += played.gameSeconds;
        sum.playSeconds += played.playSeconds;
        sum.bootSeconds += played.bootSeconds;
        sum.cpuSeconds += played.cpuSeconds;
    }
    // Real time plays one game second per wall second: these are the ratios to it.
    state.counters["times_real_time"] = sum.gameSeconds / sum.playSeconds;
    state.counters["times_real_time_with_boot"] = sum.gameSeconds / (sum.playSeconds + sum.bootSeconds);
    state.counters["wall_over_cpu"] = sum.playSeconds / sum.cpuSeconds;
    state.counters["game_s_per_run"] = sum.gameSeconds / run;
}
BENCHMARK(BM_AutopilotDeterministic)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The autopilot beside the bare stepping, in pairs run back to back (in turn, either first), so
// that both sides of a pair meet the same load on a shared machine; the ratio is the median of
// the pairs' ratios of rates (above 1: the autopilot plays faster than the bare stepping).
void BM_AutopilotBesideBare(benchmark::State& state) {
    if (!LevelContentPresent()) {
        state.SkipWithError(
            "the level content has not landed (data/scenes/MySceneMobile.json has no GameManager)");
        return;
    }
    std::string error;
    const std::vector<Stretch> stretches = RecordStretches(error);
    if (stretches.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> ratios;
    std::vector<double> cpuRatios;
    double bareGame = 0.0;
    double barePlay = 0.0;
    int run = 1000;
    for (auto _ : state) {
        const bool bareFirst = ratios.size() % 2 == 1;
        Played bare;
        if (bareFirst) {
            bare = PlayBare(run++, stretches);
        }
        const Played pilot = PlayAutopilot(run++);
        if (!bareFirst) {
            bare = PlayBare(run++, stretches);
        }
        if (!pilot.error.empty() || !bare.error.empty()) {
            state.SkipWithError((pilot.error.empty() ? bare.error : pilot.error).c_str());
            return;
        }
        state.SetIterationTime(pilot.playSeconds + bare.playSeconds);
        ratios.push_back(bare.WallPerGameSecond() / pilot.WallPerGameSecond());
        cpuRatios.push_back((bare.cpuSeconds / bare.gameSeconds) / (pilot.cpuSeconds / pilot.gameSeconds));
        bareGame += bare.gameSeconds;
        barePlay += bare.playSeconds;
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
    };
    state.counters["of_bare_rate"] = median(ratios);
    // The same ratio in CPU time: what the difference in work alone gives (a driven bus costs more
    // than a parked one). The wall ratio falling below it is time spent waiting.
    state.counters["of_bare_cpu"] = median(cpuRatios);
    state.counters["bare_times_real_time"] = bareGame / barePlay;
    state.counters["scenes"] = static_cast<double>(stretches.size());
}
BENCHMARK(BM_AutopilotBesideBare)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {bench::Ratio::Counter(
            "headless autopilot / bare stepping, game seconds per wall second (median of pairs)",
            "BM_AutopilotBesideBare/iterations:10/manual_time", "of_bare_rate",
            "goal >= 0.8x, bar >= 0.6x")});
}
