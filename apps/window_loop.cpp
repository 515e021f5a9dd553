// The windowed program, in the order of the SDL2 + OpenGL3 example: open the window, make the
// renderer, boot the game, then loop (input, the world's frame, drawing) and shut down in reverse.
// This is the only file outside engine/ that sees SDL: the window hands out its events, which the
// input's SDL source turns into the game's input (touches, keys, the game pad).

#include "apps/window_loop.h"

#include "apps/autopilot_driver.h"
#include "apps/replay_player.h"
#include "apps/scene_query.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/media/sdl_audio_device.h"
#include "engine/media/sound_bank.h"
#include "engine/media/sound_director.h"
#include "engine/render/overlays.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "engine/store/save_folder.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace busgame {

namespace {

// On a GL that shades on the processor, the share of the window's width and height the 3D view
// is drawn at: about half the pixels, which keeps a level near 30 frames a second on two cores.
constexpr float kSoftwareResolutionScale = 0.75f;

// Of a screenshot's fixed frames, how many are drawn: the shot and one before it.
constexpr int kFramesDrawnForAShot = 2;

// The car the player drives, nullptr outside play.
const engine::CarController* PlayerCar(engine::World& world) {
    const auto* controls = world.Find<engine::DrivingControls>();
    return controls ? controls->PlayerVehicle().Get() : nullptr;
}

// Whether the player last chose full screen: the line "fullscreen yes" of window.cfg in the save
// folder (a file of its own, so the choice holds before the progress store is open). Anything
// else, or no file, is the window.
constexpr const char* kWindowFile = "window.cfg";

bool RemembersFullscreen(const std::filesystem::path& saveFolder) {
    std::ifstream file(saveFolder / kWindowFile);
    std::string line;
    while (std::getline(file, line)) {
        if (line == "fullscreen yes") {
            return true;
        }
    }
    return false;
}

void RememberFullscreen(const std::filesystem::path& saveFolder, bool on, engine::Log& log) {
    std::error_code ignored;
    std::filesystem::create_directories(saveFolder, ignored);
    std::ofstream file(saveFolder / kWindowFile, std::ios::trunc);
    file << "fullscreen " << (on ? "yes" : "no") << "\n";
    if (!file) {
        log.Warning("busgame: [{}] cannot keep the full-screen choice", (saveFolder / kWindowFile).string());
    }
}

// F11, or Alt with Enter, as desktop games have it.
bool IsFullscreenToggle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) {
        return false;
    }
    const SDL_Keycode key = event.key.keysym.sym;
    return key == SDLK_F11 ||
           ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT));
}

} // namespace

WindowResult RunWindow(const WindowRunOptions& options, std::ostream& out, std::ostream& err) {
    WindowResult result;
    engine::Log startupLog; // the window's own lines, before the game and its log exist
    if (options.boot.log) {
        for (const auto& sink : options.boot.log->Sinks()) {
            startupLog.AddSink(sink);
        }
    }

    // 1. The window, first: without a display nothing else is worth starting.
    engine::WindowSettings settings;
    settings.title = "Coach Bus";
    settings.width = options.width;
    settings.height = options.height;
    settings.vsync = options.screenshot.empty();
    // Screenshots are of the size asked for; play opens as the player left it.
    const std::filesystem::path saveFolder = engine::ResolveSaveFolder(options.boot.saveDir);
    const bool remembers = options.screenshot.empty();
    settings.fullscreen = remembers && RemembersFullscreen(saveFolder);
    engine::WindowOpenResult opened = engine::Window::Open(settings, &startupLog);
    if (opened.status == engine::WindowStatus::NoDisplay) {
        err << "busgame: no display (" << opened.error << "); playing "
            << (options.replay ? "the replay headless" : "the headless autoplay") << " instead\n";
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
    engine::RenderSettings look;
    if (engine::IsSoftwareRasteriser(window.DriverName())) {
        look.resolutionScale = kSoftwareResolutionScale;
        out << "busgame: software GL: the 3D view is drawn at "
            << std::lround(kSoftwareResolutionScale * 100.0f) << "% and stretched to the window\n";
    }
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Create(error, look);
    if (!renderer) {
        err << "busgame: " << error << "\n";
        result.exitCode = 1;
        return result;
    }

    // 3. The game, with the window's input (its game pad takes the haptics' rumble) and sounds;
    // or the game of a replay, which takes its input from the replay alone. Content and ads
    // arrive at the frame that asks for them, as in a headless run, so that the window's game
    // can be replayed; a load takes milliseconds, which the frame's duration then holds.
    const bool fixedFrames = !options.screenshot.empty();
    BootOptions boot = options.boot;
    boot.deterministic = true;
    std::optional<BootedGame> game;
    std::optional<ReplayPlayer> player;
    if (options.replay) {
        player.emplace(*options.replay, boot);
        if (!player->Boot(error)) {
            err << error << "\n";
            result.exitCode = 1;
            return result;
        }
    } else {
        game = BootGame(boot, error);
        if (!game) {
            // BootGame has said why.
            result.exitCode = 1;
            return result;
        }
    }
    engine::World& world = player ? *player->Game().world : *game->world;
    if (!player) {
        world.Screen() = {window.DrawableWidth(), window.DrawableHeight()};
    }
    engine::Input& input = world.Get<engine::Input>();
    auto sdlSource = std::make_unique<engine::SdlInputSource>(world.Screen());
    engine::SdlInputSource& sdlInput = *sdlSource;
    if (!player) {
        input.AddSource(std::move(sdlSource));
    }
    std::unique_ptr<engine::SdlAudioDevice> sound = engine::SdlAudioDevice::Open(error);
    std::optional<engine::SoundDirector> director;
    if (sound) {
        director.emplace(sound->GetMixer(), world.Get<engine::SoundBank>());
    } else {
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
    const auto started = std::chrono::steady_clock::now();
    std::int64_t steppedMicros = 0;
    bool replayOver = false;
    // A screenshot's run steps its frames at a fixed length, so what it pictures does not depend
    // on drawing the frames before it: it draws only its last few (the first draw uploads the
    // models), which takes a long run from minutes to seconds on software GL.
    const auto frame = [&](bool lastFrame, bool draw) {
        bool toggle = false;
        if (!window.PollEvents([&](const SDL_Event& event) {
                toggle = toggle || IsFullscreenToggle(event);
                if (!player) {
                    sdlInput.Feed(event);
                }
            }) ||
            world.IsQuitRequested() || replayOver) {
            return false;
        }
        if (toggle && remembers) {
            const bool on = !window.IsFullscreen();
            if (std::string failed; window.SetFullscreen(on, failed)) {
                RememberFullscreen(saveFolder, on, world.Logger());
            } else {
                world.Logger().Warning("{}", failed);
            }
        }
        if (!player) {
            world.Screen() = {window.DrawableWidth(), window.DrawableHeight()};
        }
        if (driver && !driver->BeforeFrame() && options.frames == 0) {
            out << (autoplay.completed ? "autopilot: level completed\n"
                                       : "autopilot stuck: " + autoplay.stuck + "\n");
            driver.reset();
        }

        window.BeginFrame();
        if (player) {
            // The session up to the level run, at once and undrawn; then a frame per frame drawn.
            bool more = true;
            while (more && world.Clock().FrameCount() + 1 < options.replay->header.startFrame) {
                more = player->StepFrame();
            }
            if (!more || !player->StepFrame()) {
                result.exitCode = ReportReplay(options.replayFile, *player, *options.replay, out, err);
                replayOver = true;
            }
        } else if (fixedFrames) {
            StepHeadless(world, true);
        } else {
            // Whole microseconds, so that a replay's file holds each frame's duration exactly;
            // the remainder is carried, so the clock never drifts from the wall.
            const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - started)
                                    .count();
            StepHeadless(world, true, static_cast<double>(micros - steppedMicros) / 1e6);
            steppedMicros = micros;
        }
        if (draw) {
            renderer->DrawFrame(world, window.DrawableWidth(), window.DrawableHeight());
        }
        if (director) {
            director->Update(world, PlayerCar(world));
        }

        if (!lastFrame || options.screenshot.empty()) {
            window.EndFrame();
            return true;
        }
        engine::PixelImage image;
        window.EndFrame(&image);
        image = engine::Shrink(image, options.screenshotShrink);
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
    if (options.script) {
        // A window closed under a playtest steps on without drawing, so that its waits still end.
        std::string failed;
        if (!RunScript(*options.script, *game, out, failed, [&] {
                if (!frame(false, !fixedFrames)) {
                    StepHeadless(world, true);
                }
            })) {
            err << failed << "\n";
            result.exitCode = 1;
        }
        if (!options.screenshot.empty()) {
            frame(true, true);
        }
    }
    for (int n = 0; !options.script && (options.frames == 0 || n < options.frames); ++n) {
        const bool drawn = !fixedFrames || options.frames - n <= kFramesDrawnForAShot;
        if (!frame(options.frames != 0 && n + 1 == options.frames, drawn)) {
            break;
        }
    }

    // 5. Shut down in reverse: the game (and with it the input's game pad), the renderer, then the
    // window.
    director.reset();
    sound.reset();
    game.reset();
    player.reset();
    renderer.reset();
    return result;
}

} // namespace busgame
