// The headless autopilot on the shipped game: how many game seconds it plays per wall-clock second
// (real time is 1; the target is at least 200), beside the same scenes stepped bare for the same
// frames (the ratio of the two rates is printed after the table); its wall time beside the CPU
// time of the process; and the peak memory of a headless run beside the process before the
// game booted (target: under 80 MB in all). All skip, saying why, while the level content has not
// landed.

#include "apps/autopilot_driver.h"
#include "bench/ratio_reporter.h"

#include <benchmark/benchmark.h>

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
    boot.consoleLog = false;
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

// One level from a fresh boot, as the headless runs play it: deterministic, every load ready at
// the frame that asks for it. The iteration's time is the wall time of play per game second (the
// boot is timed apart), so that it compares with the bare stepping below as a rate.
void BM_AutopilotDeterministic(benchmark::State& state) {
    if (!LevelContentPresent()) {
        state.SkipWithError(
            "the level content has not landed (data/scenes/MySceneMobile.json has no GameManager)");
        return;
    }
    double gameSeconds = 0.0;
    double playSeconds = 0.0; // the frames alone
    double wallSeconds = 0.0; // with the boot: reading and checking the data, opening the save
    double cpuSeconds = 0.0;  // of every thread of the process, during play
    int run = 0;
    for (auto _ : state) {
        const busgame::BootOptions boot = FreshBoot(run++);
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        std::optional<busgame::BootedGame> game = busgame::BootGame(boot, error);
        if (!game) {
            state.SkipWithError(("the game did not boot: " + error).c_str());
            return;
        }
        const auto booted = std::chrono::steady_clock::now();
        const double cpuBefore = ProcessCpuSeconds();
        const busgame::AutopilotRunResult result = busgame::PlayOneLevel(*game->world, true);
        const double cpuAfter = ProcessCpuSeconds();
        const auto played = std::chrono::steady_clock::now();
        game.reset();
        std::filesystem::remove_all(boot.saveDir);
        if (!result.completed) {
            state.SkipWithError(("the autopilot stuck: " + result.stuck).c_str());
            return;
        }
        const double play = std::chrono::duration<double>(played - booted).count();
        state.SetIterationTime(play / result.gameSeconds);
        playSeconds += play;
        wallSeconds += std::chrono::duration<double>(played - start).count();
        cpuSeconds += cpuAfter - cpuBefore;
        gameSeconds += result.gameSeconds;
    }
    // Real time plays one game second per wall second: these are the ratios to it.
    state.counters["times_real_time"] = gameSeconds / playSeconds;
    state.counters["times_real_time_with_boot"] = gameSeconds / wallSeconds;
    state.counters["wall_over_cpu"] = playSeconds / cpuSeconds;
    state.counters["game_s_per_run"] = gameSeconds / run;
}
BENCHMARK(BM_AutopilotDeterministic)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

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

// The reference: the same boot, the same scenes for the same frames, each frame a plain
// World::Step. No driver, no waits: a scene is loaded in line where the run switched to it, and the
// content it asks for arrives whenever its worker has read it.
void BM_AutopilotBare(benchmark::State& state) {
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
    double gameSeconds = 0.0;
    double playSeconds = 0.0;
    int run = 1000;
    for (auto _ : state) {
        const busgame::BootOptions boot = FreshBoot(run++);
        std::optional<busgame::BootedGame> game = busgame::BootGame(boot, error);
        if (!game) {
            state.SkipWithError(("the game did not boot: " + error).c_str());
            return;
        }
        engine::World& world = *game->world;
        const auto booted = std::chrono::steady_clock::now();
        for (const Stretch& stretch : stretches) {
            if (world.Scenes().ActiveName() != stretch.scene) {
                world.Scenes().LoadNow(stretch.scene);
            }
            world.StepFrames(stretch.frames);
        }
        const auto played = std::chrono::steady_clock::now();
        const double game_s = world.Clock().Time();
        game.reset();
        std::filesystem::remove_all(boot.saveDir);
        const double play = std::chrono::duration<double>(played - booted).count();
        state.SetIterationTime(play / game_s);
        playSeconds += play;
        gameSeconds += game_s;
    }
    state.counters["times_real_time"] = gameSeconds / playSeconds;
    state.counters["scenes"] = static_cast<double>(stretches.size());
}
BENCHMARK(BM_AutopilotBare)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"headless autopilot / bare stepping, game seconds per wall second",
          "BM_AutopilotDeterministic/iterations:10/manual_time", "BM_AutopilotBare/iterations:10/manual_time",
          "goal >= 0.8x, bar >= 0.6x", 1, 1, true}});
}
