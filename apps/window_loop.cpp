// The windowed program, in the order of the SDL2 + OpenGL3 example: open the window, make the
// renderer, boot the game, then loop (the window's events, the world's frame, whose late phase
// draws and sounds through the window's presenter) and shut down in reverse.
// This is the only file outside engine/ that sees SDL: the window hands out its events, which the
// input's SDL source turns into the game's input (touches, keys, the game pad).
//
// Everything the loop needs lives in one WindowSession on the heap, and one frame is one call of
// its Frame: the engine's frame loop calls it in a plain loop on the desktop and from the page's
// animation frames in the browser, where RunWindow has returned long before.

#include "apps/window_loop.h"

#include "apps/autopilot_driver.h"
#include "apps/page_hooks.h"
#include "apps/replay_player.h"
#include "apps/scene_query.h"
#include "apps/window_choice.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/media/sdl_audio_device.h"
#include "engine/media/sound_bank.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/haptics.h"
#include "engine/render/overlays.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "engine/sound/sound_director.h"
#include "engine/store/save_folder.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace busgame {

namespace {

// Of a screenshot's fixed frames, how many are drawn: the shot and one before it.
constexpr int kFramesDrawnForAShot = 2;

// The car the player drives, nullptr outside play.
const engine::CarController* PlayerCar(engine::World& world) {
    const auto* controls = world.Find<engine::DrivingControls>();
    return controls ? controls->PlayerVehicle().Get() : nullptr;
}

// Why there is no display to open a window on, or "" when there may be one. Without DISPLAY and
// WAYLAND_DISPLAY, SDL falls back to a driver that draws where nobody looks (offscreen, a text
// console's) and the game plays in a window nobody can see; and its attempts say things such as
// "XDG_RUNTIME_DIR is invalid" on the console. A driver named on purpose (SDL_VIDEODRIVER) is left
// to SDL to try. The page always has its canvas.
std::string MissingDisplay() {
#ifdef __EMSCRIPTEN__
    return "";
#else
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) {
        return "";
    }
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
#endif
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

// The window's part of the world's frame: in the late phase, once the frame's state is final, it
// draws the world and hands the sound director the frame's sounds. The session turns it off for
// the frames it only steps through (a replay's start, a screenshot's early frames).
class WindowPresenter final : public engine::Service {
public:
    WindowPresenter(engine::Renderer& renderer, engine::Window& window)
        : m_renderer(renderer), m_window(window) {}

    engine::FrameSlot Slot() const override { return kWindowPresenterSlot; }

    void OnLate(engine::World& world) override {
        if (m_drawing) {
            m_renderer.DrawFrame(world, m_window.DrawableWidth(), m_window.DrawableHeight());
        }
        if (m_sounding && m_director) {
            m_director->Update(world, PlayerCar(world));
        }
    }

    void SetDirector(engine::SoundDirector* director) { m_director = director; }
    // What the next frames do: draw, and play their sounds.
    void Set(bool drawing, bool sounding) {
        m_drawing = drawing;
        m_sounding = sounding;
    }

private:
    engine::Renderer& m_renderer;
    engine::Window& m_window;
    engine::SoundDirector* m_director = nullptr;
    bool m_drawing = true;
    bool m_sounding = true;
};

// One run of the window: the window, the renderer, the game and its sounds, and the loop's own
// state. Members are declared in the order they start, so that they shut down in reverse: the
// game (and with it the input's game pad) before the renderer, the window last.
class WindowSession {
public:
    WindowSession(const WindowRunOptions& options, std::ostream& out, std::ostream& err)
        : m_options(options), m_out(out), m_err(err), m_fixedFrames(!options.screenshot.empty()) {
        // The session's own copy: in the browser the session outlives the caller's replay.
        if (options.replay) {
            m_replay = *options.replay;
            m_options.replay = &*m_replay;
        }
    }
    ~WindowSession() {
        ExposeToPage(nullptr);
        if (m_presenter) {
            m_presenter->SetDirector(nullptr);
        }
        m_director.reset();
        m_sound.reset();
        m_game.reset();
        m_player.reset();
        m_renderer.reset();
    }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Opens the window, makes the renderer and boots the game; false (with `result` saying how)
    // when the session cannot play.
    bool Start(WindowResult& result);
    // One frame: the window's events, the world's frame (drawn unless `draw` is false, and
    // sounded, in its late phase); with `lastFrame`, the screenshot. False once the player closed the
    // window or the game quit.
    bool Frame(bool lastFrame, bool draw = true);
    // A screenshot's run steps its frames at a fixed length, so what it pictures does not depend
    // on drawing the frames before it: it draws only its last few (the first draw uploads the
    // models), which takes a long run from minutes to seconds on software GL.
    bool FixedFrames() const { return m_fixedFrames; }

    BootedGame& Game() { return m_player ? m_player->Game() : *m_game; }
    // A frame of the game without the window: undrawn and silent.
    void StepWithoutWindow() {
        m_presenter->Set(false, false);
        StepHeadless(*Game().world, true);
    }
    const WindowRunOptions& Options() const { return m_options; }
    int ExitCode() const { return m_exitCode; }
    void SetExitCode(int code) { m_exitCode = code; }

private:
    std::optional<Replay> m_replay;
    WindowRunOptions m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    bool m_fixedFrames;
    int m_exitCode = 0;
    engine::Log m_startupLog; // the window's own lines, before the game and its log exist
    std::unique_ptr<engine::Window> m_window;
    std::unique_ptr<engine::Renderer> m_renderer;
    std::optional<BootedGame> m_game;
    std::optional<ReplayPlayer> m_player;         // instead of m_game, when a replay plays back
    engine::SdlInputSource* m_sdlInput = nullptr; // owned by the game's input; none for a replay
    WindowPresenter* m_presenter = nullptr;       // owned by the game's world
    std::unique_ptr<engine::SdlAudioDevice> m_sound;
    std::optional<engine::SoundDirector> m_director;
    AutopilotRunResult m_autoplay;
    std::optional<AutopilotDriver> m_driver;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    std::int64_t m_steppedMicros = 0;
    bool m_replayOver = false;
    // Screenshots are of the size asked for; play opens as the player left it.
    std::filesystem::path m_saveFolder;
    bool m_remembers = false;
};

bool WindowSession::Start(WindowResult& result) {
    if (m_options.boot.log) {
        for (const auto& sink : m_options.boot.log->Sinks()) {
            m_startupLog.AddSink(sink);
        }
    }

    // 1. The window, first: without a display nothing else is worth starting.
    engine::WindowSettings settings;
    settings.title = "Coach Bus";
    settings.width = m_options.width;
    settings.height = m_options.height;
    settings.vsync = !m_fixedFrames;
    m_saveFolder = engine::ResolveSaveFolder(m_options.boot.saveDir);
    m_remembers = !m_fixedFrames;
    settings.fullscreen = m_remembers && RemembersFullscreen(m_saveFolder);
    engine::WindowOpenResult opened;
    if (const std::string none = MissingDisplay(); !none.empty()) {
        opened.status = engine::WindowStatus::NoDisplay;
        opened.error = none;
    } else {
        opened = engine::Window::Open(settings, &m_startupLog);
    }
    if (opened.status == engine::WindowStatus::NoDisplay) {
        m_err << "busgame: no display (" << opened.error << "); playing "
              << (m_options.replay ? "the replay headless" : "the headless autoplay") << " instead\n";
        result.outcome = WindowOutcome::NoDisplay;
        return false;
    }
    if (opened.status != engine::WindowStatus::Ok) {
        m_err << "busgame: " << opened.error << "\n";
        result.exitCode = 1;
        return false;
    }
    m_window = std::move(opened.window);
    m_out << "busgame: drawing with " << m_window->DriverName() << "\n";

    // 2. The renderer in the window's GL context.
    std::string error;
    const engine::RenderSettings look = engine::SettingsForDriver(m_window->DriverName());
    if (look.pixelBudget > 0) {
        m_out << "busgame: the 3D view shades at most " << look.pixelBudget / 1000
              << " thousand pixels, stretched to the window\n";
    }
    m_renderer = engine::Renderer::Create(error, look);
    if (!m_renderer) {
        m_err << "busgame: " << error << "\n";
        result.exitCode = 1;
        return false;
    }

    // 3. The game, with the window's input (its game pad takes the haptics' rumble) and sounds;
    // or the game of a replay, which takes its input from the replay alone. Content and ads
    // arrive at the frame that asks for them, as in a headless run, so that the window's game
    // can be replayed; a load takes milliseconds, which the frame's duration then holds.
    BootOptions boot = m_options.boot;
    boot.deterministic = true;
    if (m_options.replay) {
        m_player.emplace(*m_options.replay, boot);
        if (!m_player->Boot(error)) {
            m_err << error << "\n";
            result.exitCode = 1;
            return false;
        }
    } else {
        m_game = BootGame(boot, error);
        if (!m_game) {
            // BootGame has said why.
            result.exitCode = 1;
            return false;
        }
    }
    engine::World& world = *Game().world;
    if (!m_player) {
        world.Screen().Resize(m_window->DrawableWidth(), m_window->DrawableHeight());
        auto sdlSource = std::make_unique<engine::SdlInputSource>(world.Screen());
        m_sdlInput = sdlSource.get();
        world.Get<engine::Input>().AddSource(std::move(sdlSource));
    }
    m_presenter = &world.Provide<WindowPresenter>(std::make_unique<WindowPresenter>(*m_renderer, *m_window));
    m_sound = engine::SdlAudioDevice::Open(error);
    if (m_sound) {
        m_director.emplace(m_sound->GetMixer(), world.Get<engine::SoundBank>());
        m_presenter->SetDirector(&*m_director);
    } else {
        world.Logger().Warning("{}; playing without sound", error);
    }
    if (m_options.autopilot || m_options.guideDriver) {
        m_driver.emplace(world, m_autoplay,
                         m_options.guideDriver ? DriverKind::Guide : DriverKind::Autopilot);
    }
    if (engine::kFrameLoopReturnsAtOnce) {
        // In the page the phone's own motor buzzes too, beside a pad's rumble.
        world.Get<engine::Haptics>().SetRumbleOutput([&world](float strength, float seconds) {
            world.Get<engine::Input>().RumblePad(strength, seconds);
            VibrateOnPage(strength, seconds);
        });
    }
    ExposeToPage(&Game());
    return true;
}

bool WindowSession::Frame(bool lastFrame, bool draw) {
    engine::World& world = *Game().world;
    bool toggle = false;
    if (!m_window->PollEvents([&](const SDL_Event& event) {
            toggle = toggle || IsFullscreenToggle(event);
            if (m_sdlInput) {
                m_sdlInput->Feed(event);
            }
        }) ||
        world.IsQuitRequested() || m_replayOver) {
        return false;
    }
    if (toggle && m_remembers) {
        const bool on = !m_window->IsFullscreen();
        if (std::string failed; m_window->SetFullscreen(on, failed)) {
            if (std::string problem; !RememberFullscreen(m_saveFolder, on, problem)) {
                world.Logger().Warning("busgame: {}; the full-screen choice is not kept", problem);
            }
        } else {
            world.Logger().Warning("{}", failed);
        }
    }
    if (!m_player) {
        world.Screen().Resize(m_window->DrawableWidth(), m_window->DrawableHeight());
    }
    if (m_driver && !m_driver->BeforeFrame() && m_options.frames == 0) {
        const std::string who = m_options.guideDriver ? "guide driver" : "autopilot";
        m_out << (m_autoplay.completed ? who + ": level completed\n"
                                       : who + " stuck: " + m_autoplay.stuck + "\n");
        m_driver.reset();
    }

    m_window->BeginFrame();
    if (m_player) {
        // The session up to the level run, at once, undrawn and silent; then a frame per frame.
        bool more = true;
        m_presenter->Set(false, false);
        while (more && world.Clock().FrameCount() + 1 < m_options.replay->header.startFrame) {
            more = m_player->StepFrame();
        }
        m_presenter->Set(draw, true);
        if (!more || !m_player->StepFrame()) {
            m_exitCode = ReportReplay(m_options.replayFile, *m_player, *m_options.replay, m_out, m_err);
            m_replayOver = true;
        }
    } else if (m_fixedFrames) {
        m_presenter->Set(draw, true);
        StepHeadless(world, true);
    } else {
        m_presenter->Set(draw, true);
        // Whole microseconds, so that a replay's file holds each frame's duration exactly;
        // the remainder is carried, so the clock never drifts from the wall.
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - m_started)
                                .count();
        StepHeadless(world, true, static_cast<double>(micros - m_steppedMicros) / 1e6);
        m_steppedMicros = micros;
    }

    if (!lastFrame || m_options.screenshot.empty()) {
        m_window->EndFrame();
        return true;
    }
    engine::PixelImage image;
    m_window->EndFrame(&image);
    image = engine::Shrink(image, m_options.screenshotShrink);
    if (std::string failed = engine::WritePng(m_options.screenshot, image); !failed.empty()) {
        m_err << "busgame: " << failed << "\n";
        m_exitCode = 1;
    } else {
        m_out << "busgame: wrote " << m_options.screenshot << " (" << image.width << "x" << image.height
              << ", scene \"" << world.Scenes().ActiveName() << "\", " << DescribePlayerVehicle(world)
              << ")\n";
    }
    return true;
}

} // namespace

WindowResult RunWindow(const WindowRunOptions& options, std::ostream& out, std::ostream& err) {
    WindowResult result;
    auto session = std::make_unique<WindowSession>(options, out, err);
    if (!session->Start(result)) {
        return result;
    }

    if (options.script) {
        // A playtest drives its own frames and waits inside them, which only a blocking loop can do.
        WindowSession& s = *session;
        std::string failed;
        if (!RunScript(*options.script, s.Game(), out, failed, [&] {
                // A window closed under a playtest steps on without drawing, so that its waits end.
                if (!s.Frame(false, !s.FixedFrames())) {
                    s.StepWithoutWindow();
                }
            })) {
            err << failed << "\n";
            s.SetExitCode(1);
        }
        if (!options.screenshot.empty()) {
            s.Frame(true);
        }
        result.exitCode = s.ExitCode();
        return result;
    }

    // The loop owns the session from here (in the browser it outlives this call); the session
    // shuts down, in reverse, once the loop lets go of it.
    std::shared_ptr<WindowSession> shared = std::move(session);
    result.exitCode = engine::RunFrameLoop(
        [shared, played = 0]() mutable {
            const int frames = shared->Options().frames;
            if (frames != 0 && played >= frames) {
                return false;
            }
            ++played;
            const bool drawn = !shared->FixedFrames() || frames - played < kFramesDrawnForAShot;
            return shared->Frame(frames != 0 && played == frames, drawn);
        },
        [shared] { return shared->ExitCode(); });
    if (engine::kFrameLoopReturnsAtOnce) {
        result.outcome = WindowOutcome::Running;
    }
    return result;
}

} // namespace busgame
