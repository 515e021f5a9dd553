// The frame time of a level as the player sees it: the shipped game booted in a real window, the
// autopilot driving level 1 for a few seconds, then the chase view drawn over and over (the 3D
// view alone, and the whole frame with the overlays and the swap) beside the same view of an empty
// scene (the sky alone) drawn in the same run. The ratio to the empty scene is the cost of the
// level's contents on this machine's GL.
//
// `game_fps` is the frame as the game draws it: the renderer set as the window sets it for this
// driver (on software GL the 3D view smaller and stretched), the overlays and the swap included;
// `game_over_empty` sets it beside the same frame of the empty scene. At 1280x720 and upright at
// a phone's 1080x2340.
//
// Needs a display large enough for the upright window; under Xvfb with Mesa's software renderer
// on two threads, as the game's target:
//   LP_NUM_THREADS=2 xvfb-run -s "-screen 0 2400x2400x24" build/release/bench/bench_render_frame
// (LP_NUM_THREADS defaults to 2 here when unset). The goal is at least 30 frames a second, 45 better.

#include "apps/autopilot_driver.h"
#include "apps/game_boot.h"
#include "engine/render/internal/gl.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_list.h"
#include "engine/render/window.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Level {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::optional<busgame::BootedGame> game;
    std::string saveDir;
    std::string error;

    Level(int width, int height) {
        engine::WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.vsync = false;
        engine::WindowOpenResult opened = engine::Window::Open(settings);
        if (opened.status != engine::WindowStatus::Ok) {
            error = opened.error;
            return;
        }
        window = std::move(opened.window);
        renderer = engine::Renderer::Create(error);
        if (!renderer) {
            return;
        }
        saveDir =
            (std::filesystem::temp_directory_path() / ("busgame-bench-frame-" + std::to_string(getpid())))
                .string();
        std::filesystem::remove_all(saveDir);
        busgame::BootOptions boot;
        boot.saveDir = saveDir;
        boot.seed = 3;
        boot.deterministic = true;
        game = busgame::BootGame(boot, error);
        if (!game) {
            return;
        }
        engine::World& world = *game->world;
        world.Screen() = {window->DrawableWidth(), window->DrawableHeight()};
        // Through the menu and into level 1, then three seconds of driving: a view with the coach,
        // the road ahead and the town, as most of a level looks (level 1 reaches its stop after
        // about five, and the boarding close-up is not the view a level is played in).
        busgame::AutopilotRunResult result;
        busgame::AutopilotDriver driver(world, result);
        int driving = 0;
        for (int frame = 0; frame < 60 * 120 && driving < 60 * 3; ++frame) {
            if (!driver.BeforeFrame()) {
                break;
            }
            busgame::StepHeadless(world, true);
            if (world.Scenes().ActiveName() == "MySceneMobile" && !result.timeline.empty() &&
                result.timeline.back().find("route") != std::string::npos) {
                ++driving;
            }
        }
        if (driving == 0) {
            error = "the autopilot never reached a level: " + result.stuck;
        }
    }
    ~Level() {
        game.reset();
        renderer.reset();
        window.reset();
        if (!saveDir.empty()) {
            std::filesystem::remove_all(saveDir);
        }
    }
};

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_LevelFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Level level(width, height);
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    engine::World& world = *level.game->world;
    engine::Renderer& renderer = *level.renderer;
    engine::Window& window = *level.window;
    const std::vector<engine::ShapeInstance> nothing;
    // The empty scene has a renderer of its own, so that the level's kept shadows stay the level's.
    std::string error;
    std::unique_ptr<engine::Renderer> bare = engine::Renderer::Create(error);
    if (!bare) {
        state.SkipWithError(error.c_str());
        return;
    }
    // A first frame uploads the models and sets the view the reference draws.
    window.BeginFrame();
    renderer.DrawFrame(world, width, height);
    window.EndFrame();

    engine::RenderStats stats;
    double stillRedraws = 0.0; // frames that drew the kept shadows again
    double scene = 0.0;
    double rough = 0.0;  // the level without its edges smoothed
    double plain = 0.0;  // the level with neither smoothed edges nor shadows, the lowest quality
    double scaled = 0.0; // the level drawn at three quarters and stretched, as on software GL
    double empty = 0.0;
    double whole = 0.0;
    double game = 0.0;      // the frame as the game draws it
    double emptyGame = 0.0; // the empty scene's frame, drawn the same way
    const engine::RenderSettings tuned = renderer.Settings();
    const engine::RenderSettings asTheGameHasIt = engine::SettingsForDriver(window.DriverName());
    const auto draw = [&](bool withLevel, bool smooth, double* frameSeconds, bool shadows = true,
                          float scale = 1.0f) {
        for (engine::Renderer* r : {&renderer, bare.get()}) {
            r->Settings().smoothEdges = smooth;
            r->Settings().shadows = shadows;
            r->Settings().resolutionScale = scale;
        }
        window.BeginFrame();
        engine::gl::glFinish();
        const auto t0 = Clock::now();
        if (withLevel) {
            renderer.DrawFrame(world, width, height);
        } else {
            bare->Draw(nothing, renderer.LastView(), width, height);
        }
        engine::gl::glFinish();
        const auto t1 = Clock::now();
        if (withLevel && smooth) {
            stats = renderer.LastStats();
            stillRedraws += stats.stillShadowRedraws;
        }
        window.EndFrame();
        if (frameSeconds) {
            engine::gl::glFinish();
            *frameSeconds += Seconds(t0, Clock::now());
        }
        return Seconds(t0, t1);
    };
    // A whole frame with the renderer as the game sets it, the swap included.
    const auto gameFrame = [&](bool withLevel) {
        for (engine::Renderer* r : {&renderer, bare.get()}) {
            r->Settings() = tuned;
            r->Settings().resolutionScale = asTheGameHasIt.resolutionScale;
            r->Settings().pixelBudget = asTheGameHasIt.pixelBudget;
        }
        window.BeginFrame();
        engine::gl::glFinish();
        const auto t0 = Clock::now();
        if (withLevel) {
            renderer.DrawFrame(world, width, height);
        } else {
            bare->Draw(nothing, renderer.LastView(), width, height);
        }
        window.EndFrame();
        engine::gl::glFinish();
        return Seconds(t0, Clock::now());
    };
    for (auto _ : state) {
        scene += draw(true, true, &whole);
        rough += draw(true, false, nullptr);
        plain += draw(true, false, nullptr, false);
        scaled += draw(true, true, nullptr, true, 0.75f);
        empty += draw(false, true, nullptr);
        game += gameFrame(true);
        emptyGame += gameFrame(false);
    }
    renderer.Settings() = tuned;
    const double n = static_cast<double>(state.iterations());
    state.counters["level_ms"] = 1000.0 * scene / n;
    state.counters["frame_ms"] = 1000.0 * whole / n;
    state.counters["unsmoothed_ms"] = 1000.0 * rough / n;
    state.counters["no_shadows_unsmoothed_ms"] = 1000.0 * plain / n;
    state.counters["three_quarters_ms"] = 1000.0 * scaled / n;
    state.counters["empty_ms"] = 1000.0 * empty / n;
    state.counters["level_over_empty"] = scene / std::max(empty, 1e-9);
    state.counters["frame_fps"] = n / std::max(whole, 1e-9);
    state.counters["game_fps"] = n / std::max(game, 1e-9);
    state.counters["game_empty_fps"] = n / std::max(emptyGame, 1e-9);
    state.counters["game_over_empty"] = game / std::max(emptyGame, 1e-9);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_casters"] = stats.shadowCasters;
    state.counters["still_shadow_redraws"] = stillRedraws / n;
    state.counters["triangles"] = stats.triangles;
    state.counters["models_drawn"] = stats.modelsDrawn;
}
BENCHMARK(BM_LevelFrame)
    ->Args({1280, 720})
    ->Args({1080, 2340})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    // The game's target machine: Mesa's software renderer on two threads.
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
