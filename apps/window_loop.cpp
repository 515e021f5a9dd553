// The windowed program, in the order of the SDL2 + OpenGL3 example: open the window, make the
// renderer, boot the game, then loop (input, the world's frame, drawing) and shut down in reverse.
// This file and sound_synth.cpp are the only ones outside engine/ that see SDL: the window hands
// out its events, which the input's SDL source turns into the game's input (touches, keys, the
// game pad), and the audio device is the program's own.

#include "apps/window_loop.h"

#include "apps/autopilot_driver.h"
#include "apps/scene_query.h"
#include "apps/sound_synth.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/media/audio.h"
#include "engine/media/audio_source.h"
#include "engine/render/overlays.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ostream>

namespace busgame {

namespace {

// ---- sounds ----

// The sources the sounds follow, looked up again when the scene changes and otherwise every half
// second: a walk over a town's objects every frame would cost the frame rate.
struct SceneCache {
    std::string scene;
    std::int64_t nextLook = 0;
    std::vector<engine::Ref<engine::AudioSource>> sources;

    void Refresh(engine::World& world) {
        const bool changed = world.Scenes().ActiveName() != scene;
        if (!changed && world.Clock().FrameCount() < nextLook) {
            return;
        }
        scene = world.Scenes().ActiveName();
        nextLook = world.Clock().FrameCount() + 30;
        sources.clear();
        ForEachObject(world, [&](engine::SceneObject& object) {
            for (engine::AudioSource* source : object.GetComponents<engine::AudioSource>()) {
                sources.emplace_back(source);
            }
        });
    }
};

void PlaySounds(engine::World& world, const SceneCache& cache, SoundSynth& synth) {
    if (auto* audio = world.Find<engine::Audio>()) {
        for (const engine::StartedSound& sound : audio->TakeStarted()) {
            if (!sound.loop) {
                synth.PlayOnce(sound.clip, sound.volume);
            }
        }
    }
    std::vector<LoopingSound> loops;
    for (const engine::Ref<engine::AudioSource>& ref : cache.sources) {
        engine::AudioSource* source = ref.Get();
        if (source && source->loop && source->IsPlaying() && source->IsActiveAndEnabled()) {
            loops.push_back({source->clip, source->EffectiveVolume(), 1.0f});
        }
    }
    // The engine hums while the bus's engine runs, higher with speed.
    const auto* controls = world.Find<engine::DrivingControls>();
    if (engine::CarController* car = controls ? controls->PlayerVehicle().Get() : nullptr;
        car && car->engineRunning) {
        const float revs = 1.0f + std::min(std::abs(car->CurrentSpeed()) / 40.0f, 2.0f);
        loops.push_back({"engine", 0.6f * engine::Audio::MasterVolumeOf(world), revs});
    }
    synth.SetLoops(loops);
}

} // namespace

WindowResult RunWindow(const WindowRunOptions& options, std::ostream& out, std::ostream& err) {
    WindowResult result;
    engine::Log startupLog;
    startupLog.AddSink(engine::Log::MakeConsoleSink());

    // 1. The window, first: without a display nothing else is worth starting.
    engine::WindowSettings settings;
    settings.title = "Coach Bus";
    settings.width = options.width;
    settings.height = options.height;
    settings.vsync = options.screenshot.empty();
    engine::WindowOpenResult opened = engine::Window::Open(settings, &startupLog);
    if (opened.status == engine::WindowStatus::NoDisplay) {
        err << "busgame: no display (" << opened.error << "); playing the headless autoplay instead\n";
        result.outcome = WindowOutcome::NoDisplay;
        return result;
    }
    if (opened.status != engine::WindowStatus::Ok) {
        err << "busgame: " << opened.error << "\n";
        result.exitCode = 1;
        return result;
    }
    engine::Window& window = *opened.window;
    out << "busgame: drawing with " << window.DriverName() << "\n";

    // 2. The renderer in the window's GL context.
    std::string error;
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Create(error);
    if (!renderer) {
        err << "busgame: " << error << "\n";
        result.exitCode = 1;
        return result;
    }

    // 3. The game, with the window's input (its game pad takes the haptics' rumble) and sounds.
    const bool fixedFrames = !options.screenshot.empty();
    BootOptions boot = options.boot;
    boot.deterministic = fixedFrames;
    std::optional<BootedGame> game = BootGame(boot, error);
    if (!game) {
        // BootGame has said why.
        result.exitCode = 1;
        return result;
    }
    engine::World& world = *game->world;
    world.Screen() = {window.DrawableWidth(), window.DrawableHeight()};
    engine::Input& input = world.Get<engine::Input>();
    auto sdlSource = std::make_unique<engine::SdlInputSource>(world.Screen());
    engine::SdlInputSource& sdlInput = *sdlSource;
    input.AddSource(std::move(sdlSource));
    input.SetEventFilter(engine::AdOverlayFilter(world));
    std::unique_ptr<SoundSynth> synth = SoundSynth::Open(error);
    if (!synth) {
        world.Logger().Warning("{}; playing without sound", error);
    }
    AutopilotRunResult autoplay;
    std::optional<AutopilotDriver> driver;
    if (options.autopilot) {
        driver.emplace(world, autoplay);
    }

    // 4. The loop. One frame: input, the world's frame (input step, fixed steps, updates, GUI),
    // drawing, sounds; false once the player closed the window or the game quit. A browser build
    // calls it from its per-frame callback instead of this loop.
    SceneCache sounds;
    auto last = std::chrono::steady_clock::now();
    const auto frame = [&](bool lastFrame) {
        if (!window.PollEvents([&](const SDL_Event& event) { sdlInput.Feed(event); }) ||
            world.IsQuitRequested()) {
            return false;
        }
        world.Screen() = {window.DrawableWidth(), window.DrawableHeight()};
        if (driver && !driver->BeforeFrame() && options.frames == 0) {
            out << (autoplay.completed ? "autopilot: level completed\n"
                                       : "autopilot stuck: " + autoplay.stuck + "\n");
            driver.reset();
        }

        window.BeginFrame();
        if (fixedFrames) {
            StepHeadless(world, true);
        } else {
            const auto now = std::chrono::steady_clock::now();
            world.Step(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        renderer->DrawFrame(world, window.DrawableWidth(), window.DrawableHeight());
        if (synth) {
            sounds.Refresh(world);
            PlaySounds(world, sounds, *synth);
        }

        if (!lastFrame || options.screenshot.empty()) {
            window.EndFrame();
            return true;
        }
        engine::Image image;
        window.EndFrame(&image);
        if (std::string failed = engine::WritePng(options.screenshot, image); !failed.empty()) {
            err << "busgame: " << failed << "\n";
            result.exitCode = 1;
        } else {
            out << "busgame: wrote " << options.screenshot << " (" << image.width << "x" << image.height
                << ", scene \"" << world.Scenes().ActiveName() << "\", " << DescribePlayerVehicle(world)
                << ")\n";
        }
        return true;
    };
    for (int n = 0; options.frames == 0 || n < options.frames; ++n) {
        if (!frame(options.frames != 0 && n + 1 == options.frames)) {
            break;
        }
    }

    // 5. Shut down in reverse: the game (and with it the input's game pad), the renderer, then the
    // window.
    synth.reset();
    game.reset();
    renderer.reset();
    return result;
}

} // namespace busgame
