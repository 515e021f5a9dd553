// The headless autopilot on the shipped game: how many game seconds it plays per wall-clock second
// (real time is the reference: 1; the target is at least 200), and the peak memory of a headless
// run beside the process before the game booted (target: under 80 MB in all). Both skip, saying
// why, while the level content has not landed.

#include "apps/autopilot_driver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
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

void BM_AutopilotGameSecondsPerWallSecond(benchmark::State& state) {
    if (!LevelContentPresent()) {
        state.SkipWithError(
            "the level content has not landed (data/scenes/MySceneMobile.json has no GameManager)");
        return;
    }
    double gameSeconds = 0.0;
    double playSeconds = 0.0; // the frames alone
    double wallSeconds = 0.0; // with the boot: reading and checking the data, opening the save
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
        const busgame::AutopilotRunResult result = busgame::PlayOneLevel(*game->world, true);
        const auto played = std::chrono::steady_clock::now();
        game.reset();
        std::filesystem::remove_all(boot.saveDir);
        playSeconds += std::chrono::duration<double>(played - booted).count();
        wallSeconds += std::chrono::duration<double>(played - start).count();
        gameSeconds += result.gameSeconds;
        if (!result.completed) {
            state.SkipWithError(("the autopilot stuck: " + result.stuck).c_str());
            return;
        }
    }
    // Real time plays one game second per wall second: these are the ratios to it.
    state.counters["times_real_time"] = gameSeconds / playSeconds;
    state.counters["times_real_time_with_boot"] = gameSeconds / wallSeconds;
    state.counters["game_s_per_run"] = gameSeconds / run;
}
BENCHMARK(BM_AutopilotGameSecondsPerWallSecond)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
