// The windowed program, in the order of the SDL2 + OpenGL3 example: open the window, make the
// renderer, boot the game, then loop (input, the world's frame, drawing) and shut down in reverse.
// This file and sound_synth.cpp are the only ones outside engine/ that see SDL: the window hands
// out its raw events, whose mouse positions must be scaled on high-DPI screens, and the game
// controller and the audio device are the program's own.
//
// Section index: finding the player's bus; driving by keys and pad; drawing the 3D view;
// drawing the overlays; sounds; RunWindow.

#include "apps/window_loop.h"

#include "apps/autopilot_driver.h"
#include "apps/scene_query.h"
#include "apps/sound_synth.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/media/animator.h"
#include "engine/media/audio.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/media/shape.h"
#include "engine/platform/desktop_ad_service.h"
#include "engine/platform/haptics.h"
#include "engine/platform/loading_screen.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "engine/ui/ui_layout.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>

namespace busgame {

namespace {

// ---- finding the player's bus ----

// What the drawing and the sounds look at every frame, looked up again when the scene changes and
// otherwise every half second: a walk over a town's objects every frame would cost the frame rate.
struct SceneCache {
    std::string scene;
    std::int64_t nextLook = 0;
    engine::Ref<engine::Component> gameManager;
    engine::Ref<engine::CarController> taggedCar; // a car on an object tagged "Player", outside level play
    std::vector<engine::Ref<engine::AudioSource>> sources;

    void Refresh(engine::World& world) {
        const bool changed = world.Scenes().ActiveName() != scene;
        if (!changed && world.Clock().FrameCount() < nextLook) {
            return;
        }
        scene = world.Scenes().ActiveName();
        nextLook = world.Clock().FrameCount() + 30;
        gameManager = engine::Ref<engine::Component>(FindComponentByType(world, "GameManager"));
        taggedCar = {};
        sources.clear();
        ForEachObject(world, [&](engine::SceneObject& object) {
            if (!taggedCar && object.ActiveInHierarchy() && object.CompareTag("Player")) {
                taggedCar = engine::Ref<engine::CarController>(
                    object.GetComponentInChildren<engine::CarController>());
            }
            for (engine::AudioSource* source : object.GetComponents<engine::AudioSource>()) {
                sources.emplace_back(source);
            }
        });
    }
};

// The bus of the level (GameManager.busModel's car controller), else a car on an active object
// tagged "Player"; nullptr outside play.
engine::CarController* FindPlayerCar(const SceneCache& cache) {
    if (engine::Component* gameManager = cache.gameManager.Get()) {
        if (engine::Component* bus = ReadComponentField(*gameManager, "busModel")) {
            if (!bus->Owner().ActiveInHierarchy()) {
                return nullptr;
            }
            if (auto* car =
                    dynamic_cast<engine::CarController*>(ReadComponentField(*bus, "vehicleController"))) {
                return car;
            }
            return bus->Owner().GetComponentInChildren<engine::CarController>();
        }
        return nullptr;
    }
    engine::CarController* car = cache.taggedCar.Get();
    return car && car->Owner().ActiveInHierarchy() ? car : nullptr;
}

// ---- driving by keys and pad ----

struct Pad {
    SDL_GameController* controller = nullptr;

    void Open(int deviceIndex) {
        if (!controller && SDL_IsGameController(deviceIndex)) {
            controller = SDL_GameControllerOpen(deviceIndex);
        }
    }
    void Close() {
        if (controller) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
    }
    float Axis(SDL_GameControllerAxis axis) const {
        return controller ? static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f : 0.0f;
    }
    bool Button(SDL_GameControllerButton button) const {
        return controller && SDL_GameControllerGetButton(controller, button) != 0;
    }
    // Strength 0..1 and length per preset: heavy impacts are felt, a selection barely.
    void Rumble(engine::HapticPreset preset) const {
        if (!controller) {
            return;
        }
        float strength = 0.5f;
        Uint32 millis = 120;
        switch (preset) {
        case engine::HapticPreset::HeavyImpact:
            strength = 1.0f, millis = 300;
            break;
        case engine::HapticPreset::MediumImpact:
            strength = 0.6f, millis = 160;
            break;
        case engine::HapticPreset::LightImpact:
            strength = 0.3f, millis = 80;
            break;
        case engine::HapticPreset::RigidImpact:
            strength = 0.8f, millis = 90;
            break;
        case engine::HapticPreset::SoftImpact:
            strength = 0.4f, millis = 150;
            break;
        case engine::HapticPreset::Selection:
            strength = 0.2f, millis = 40;
            break;
        case engine::HapticPreset::Success:
            strength = 0.5f, millis = 220;
            break;
        case engine::HapticPreset::Warning:
            strength = 0.7f, millis = 260;
            break;
        case engine::HapticPreset::Failure:
            strength = 0.9f, millis = 400;
            break;
        }
        const auto level = static_cast<Uint16>(strength * 65535.0f);
        SDL_GameControllerRumble(controller, level, level, millis);
    }
};

float Dead(float value) {
    return std::abs(value) < 0.15f ? 0.0f : value;
}

// Arrows or WASD, space for the handbrake; the pad's left stick steers, its triggers drive and
// brake, its A button is the handbrake. A bus the autopilot drives is left to it.
void DriveByHand(engine::World& world, const SceneCache& cache, const Pad& pad) {
    engine::CarController* car = FindPlayerCar(cache);
    if (!car || car->Owner().GetComponent<engine::Autopilot>()) {
        return;
    }
    const engine::Input& input = world.Get<engine::Input>();
    auto key = [&](engine::Key a, engine::Key b) { return input.GetKey(a) || input.GetKey(b) ? 1.0f : 0.0f; };
    engine::DrivingInput driving;
    driving.throttle = key(engine::Key::Up, engine::Key::W) - key(engine::Key::Down, engine::Key::S) +
                       Dead(pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)) -
                       Dead(pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    driving.steering = key(engine::Key::Right, engine::Key::D) - key(engine::Key::Left, engine::Key::A) +
                       Dead(pad.Axis(SDL_CONTROLLER_AXIS_LEFTX));
    driving.handbrake = input.GetKey(engine::Key::Space) || pad.Button(SDL_CONTROLLER_BUTTON_A) ? 1.0f : 0.0f;
    driving.throttle = std::clamp(driving.throttle, -1.0f, 1.0f);
    driving.steering = std::clamp(driving.steering, -1.0f, 1.0f);
    car->SetInput(driving);
}

// For the screenshot's reader: the colour of the bus's biggest shape and whether the drawn camera
// has the bus in front of it, inside the picture.
std::string DescribeBus(engine::World& world, const SceneCache& cache) {
    engine::CarController* car = FindPlayerCar(cache);
    if (!car) {
        return "no bus in play";
    }
    const engine::Shape* biggest = nullptr;
    float volume = -1.0f;
    ForEachObjectBelow(car->Owner(), [&](engine::SceneObject& object) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        for (const engine::Shape* shape : object.GetComponents<engine::Shape>()) {
            const engine::Vec3 size = shape->size * object.GetTransform().LossyScale();
            if (shape->IsEnabled() && std::abs(size.x * size.y * size.z) > volume) {
                volume = std::abs(size.x * size.y * size.z);
                biggest = shape;
            }
        }
    });
    bool inView = false;
    if (engine::Camera* camera = engine::Camera::Drawn(world)) {
        const engine::Vec3 p = camera->WorldToScreenPoint(car->Owner().GetTransform().Position());
        inView = p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(world.Screen().width) &&
                 p.y < static_cast<float>(world.Screen().height);
    }
    if (!biggest) {
        return "bus without shapes";
    }
    const auto byte = [](float c) {
        return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", byte(biggest->color.r), byte(biggest->color.g),
                  byte(biggest->color.b));
    return std::string("bus colour ") + colour + (inView ? ", in view" : ", out of view");
}

// ---- drawing the 3D view ----

void DrawScene(engine::World& world, const SceneCache& cache, engine::Renderer& renderer, int width,
               int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    engine::RenderView view;
    if (engine::Camera* camera = engine::Camera::Drawn(world)) {
        view = engine::MakeRenderView(camera->Owner().GetTransform(), camera->fieldOfView, aspect,
                                      camera->nearClipPlane, camera->farClipPlane);
    } else {
        // No camera on: a view over the origin, so the scene's shapes still show.
        view = engine::MakeRenderView(engine::Vec3(0.0f, 12.0f, -24.0f),
                                      engine::math::LookRotation(engine::Vec3(0.0f, -0.45f, 1.0f)), 60.0f,
                                      aspect);
    }
    if (engine::CarController* car = FindPlayerCar(cache)) {
        view.focus = car->Owner().GetTransform().Position();
    }
    renderer.Draw(world, view, width, height);
}

// ---- drawing the overlays ----

engine::PixelRect Pixels(const engine::Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

void DrawTextIn(engine::Renderer& renderer, const engine::Rect& rect, const std::string& text,
                engine::Color color, float size, engine::TextAlign alignment) {
    if (text.empty() || size <= 0.0f) {
        return;
    }
    const engine::Vec2 measured = renderer.MeasureText(text, size);
    float x = rect.x;
    if (alignment == engine::TextAlign::Center) {
        x = rect.x + (rect.width - measured.x) * 0.5f;
    } else if (alignment == engine::TextAlign::Right) {
        x = rect.XMax() - measured.x;
    }
    const float y = rect.y + (rect.height - measured.y) * 0.5f;
    renderer.DrawText({x, y}, text, color, size);
}

void DrawUi(engine::World& world, engine::Renderer& renderer) {
    for (const engine::UiDrawItem& item : engine::BuildUiDrawList(world)) {
        switch (item.kind) {
        case engine::UiDrawKind::Fill:
        case engine::UiDrawKind::Image:
            renderer.DrawRect(Pixels(item.rect), item.color,
                              item.kind == engine::UiDrawKind::Image ? 6.0f : 0.0f);
            break;
        case engine::UiDrawKind::Text:
            DrawTextIn(renderer, item.rect, item.text, item.color, item.fontSizePx, item.alignment);
            break;
        }
    }
}

void DrawGui(engine::World& world, engine::Renderer& renderer) {
    const engine::Gui* gui = world.Find<engine::Gui>();
    if (!gui) {
        return;
    }
    for (const engine::GuiDrawItem& item : gui->DrawList()) {
        engine::Color fill = item.look.background;
        if (fill.a <= 0.0f && !item.look.backgroundImage.empty()) {
            // The classic screens are drawn by their images alone; a tinted plate stands for one.
            fill = item.isButton ? engine::Color{0.18f, 0.36f, 0.62f, 0.85f}
                                 : engine::Color{0.05f, 0.07f, 0.1f, 0.55f};
            if (item.state == engine::GuiState::Hover) {
                fill = {0.25f, 0.46f, 0.76f, 0.9f};
            } else if (item.state == engine::GuiState::Active) {
                fill = {0.12f, 0.26f, 0.48f, 0.95f};
            }
        }
        if (fill.a > 0.0f) {
            renderer.DrawRect(Pixels(item.screenRect), fill, 6.0f);
        }
        DrawTextIn(renderer, item.screenRect, item.caption, item.look.textColor, item.fontSizePx,
                   item.alignment);
    }
}

// The full-screen fade: up in a quarter second, held, then down, while "Fade" plays.
void DrawFade(const SceneCache& cache, engine::Renderer& renderer, int width, int height) {
    engine::Component* gameManager = cache.gameManager.Get();
    auto* fade =
        gameManager ? dynamic_cast<engine::Animator*>(ReadComponentField(*gameManager, "fadeObj")) : nullptr;
    if (!fade || !fade->IsActiveAndEnabled() || fade->CurrentState() != "Fade") {
        return;
    }
    const float s = fade->StateSeconds();
    const float alpha = s < 0.25f ? s / 0.25f : s < 0.6f ? 1.0f : std::max(0.0f, 1.0f - (s - 0.6f) / 0.4f);
    if (alpha > 0.0f) {
        renderer.DrawRect({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)},
                          engine::Color{0.0f, 0.0f, 0.0f, alpha});
    }
}

// Confetti while GameManager.confettie is on: pieces fall from the top, each on its own seed.
void DrawConfetti(engine::World& world, const SceneCache& cache, engine::Renderer& renderer, int width,
                  int height, double& since) {
    engine::Component* gameManager = cache.gameManager.Get();
    engine::SceneObject* confetti = gameManager ? ReadObjectField(*gameManager, "confettie") : nullptr;
    if (!confetti || !confetti->ActiveInHierarchy()) {
        since = -1.0;
        return;
    }
    const double now = world.Clock().RealTime();
    if (since < 0.0) {
        since = now;
    }
    const float t = static_cast<float>(now - since);
    static const engine::Color kColours[5] = {{0.95f, 0.26f, 0.21f, 1.0f},
                                              {1.0f, 0.76f, 0.03f, 1.0f},
                                              {0.3f, 0.69f, 0.31f, 1.0f},
                                              {0.13f, 0.59f, 0.95f, 1.0f},
                                              {0.61f, 0.15f, 0.69f, 1.0f}};
    for (int i = 0; i < 140; ++i) {
        const float seed = static_cast<float>((i * 7919) % 1000) / 1000.0f;
        const float speed = 120.0f + 180.0f * seed;
        const float y =
            std::fmod(t * speed + seed * static_cast<float>(height), static_cast<float>(height) * 1.2f) -
            static_cast<float>(height) * 0.1f;
        const float x = std::fmod(static_cast<float>(i) * 97.0f, static_cast<float>(width)) +
                        std::sin(t * 3.0f + seed * 20.0f) * 18.0f;
        renderer.DrawRect({x, y, 7.0f, 12.0f}, kColours[i % 5], 2.0f);
    }
}

// The loading screen, a banner strip at the top and a full-screen ad with its close button.
// Returns the close button's rectangle while an ad shows.
std::optional<engine::PixelRect> DrawPlatform(engine::World& world, engine::Renderer& renderer, int width,
                                              int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float dp = h / 720.0f;
    if (auto* loading = world.Find<engine::LoadingScreenLoader>(); loading && loading->IsLoading()) {
        renderer.DrawRect({0.0f, 0.0f, w, h}, engine::Color{0.06f, 0.09f, 0.14f, 1.0f});
        renderer.DrawText({w * 0.5f - 60.0f * dp, h * 0.5f - 40.0f * dp}, "Loading...",
                          engine::Color::White(), 28.0f * dp);
        renderer.DrawRect({w * 0.25f, h * 0.5f + 10.0f * dp, w * 0.5f, 14.0f * dp},
                          engine::Color{0.2f, 0.24f, 0.3f, 1.0f}, 7.0f * dp);
        renderer.DrawRect({w * 0.25f, h * 0.5f + 10.0f * dp, w * 0.5f * loading->Progress(), 14.0f * dp},
                          engine::Color{1.0f, 0.76f, 0.03f, 1.0f}, 7.0f * dp);
    }
    auto* ads = dynamic_cast<engine::DesktopAdService*>(world.Find<engine::AdService>());
    if (!ads) {
        return std::nullopt;
    }
    for (const auto& banner : ads->VisibleBanners()) {
        const float bw = banner.size.fullWidth ? w : static_cast<float>(banner.size.width) * dp;
        const float bh = static_cast<float>(banner.size.height) * dp;
        const engine::PixelRect strip{(w - bw) * 0.5f, 0.0f, bw, bh};
        renderer.DrawRect(strip, engine::Color{0.93f, 0.93f, 0.9f, 0.95f});
        DrawTextIn(renderer, {strip.x, strip.y, strip.width, strip.height}, "Ad banner",
                   engine::Color{0.2f, 0.2f, 0.2f, 1.0f}, 18.0f * dp, engine::TextAlign::Center);
    }
    if (const auto shown = ads->ShowingAd()) {
        renderer.DrawRect({0.0f, 0.0f, w, h}, engine::Color{0.02f, 0.02f, 0.04f, 0.92f});
        const char* kind = shown->format == engine::AdFormat::Rewarded ? "Rewarded ad"
                           : shown->format == engine::AdFormat::RewardedInterstitial
                               ? "Rewarded interstitial ad"
                               : "Interstitial ad";
        DrawTextIn(renderer, {0.0f, 0.0f, w, h}, kind, engine::Color::White(), 40.0f * dp,
                   engine::TextAlign::Center);
        const engine::PixelRect close{w - 70.0f * dp, 20.0f * dp, 50.0f * dp, 50.0f * dp};
        renderer.DrawRect(close, engine::Color{0.85f, 0.85f, 0.85f, 1.0f}, 25.0f * dp);
        DrawTextIn(renderer, {close.x, close.y, close.width, close.height}, "X",
                   engine::Color{0.1f, 0.1f, 0.1f, 1.0f}, 28.0f * dp, engine::TextAlign::Center);
        return close;
    }
    return std::nullopt;
}

// ---- sounds ----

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
    if (engine::CarController* car = FindPlayerCar(cache); car && car->engineRunning) {
        const float revs = 1.0f + std::min(std::abs(car->CurrentSpeed()) / 40.0f, 2.0f);
        loops.push_back({"engine", 0.6f * engine::Audio::MasterVolumeOf(world), revs});
    }
    synth.SetLoops(loops);
}

// A copy of an SDL mouse event in drawable pixels: on high-DPI screens the window's coordinates
// are smaller than the drawable's, and the world's screen is the drawable.
SDL_Event ToDrawable(const SDL_Event& event, float scaleX, float scaleY) {
    SDL_Event scaled = event;
    if (event.type == SDL_MOUSEMOTION) {
        scaled.motion.x = static_cast<Sint32>(static_cast<float>(event.motion.x) * scaleX);
        scaled.motion.y = static_cast<Sint32>(static_cast<float>(event.motion.y) * scaleY);
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        scaled.button.x = static_cast<Sint32>(static_cast<float>(event.button.x) * scaleX);
        scaled.button.y = static_cast<Sint32>(static_cast<float>(event.button.y) * scaleY);
    }
    return scaled;
}

bool IsPointerEvent(const SDL_Event& event) {
    return event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
           event.type == SDL_MOUSEBUTTONUP || event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP ||
           event.type == SDL_FINGERMOTION;
}

} // namespace

// ---- RunWindow ----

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

    // 3. The game, with the window's input, rumble and sounds.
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
    auto sdlSource = std::make_unique<engine::SdlInputSource>(world.Screen());
    engine::SdlInputSource& sdlInput = *sdlSource;
    world.Get<engine::Input>().AddSource(std::move(sdlSource));
    Pad pad;
    if (auto* haptics = dynamic_cast<engine::DesktopHaptics*>(world.Find<engine::Haptics>())) {
        haptics->SetRumble([&pad](engine::HapticPreset preset) { pad.Rumble(preset); });
    }
    std::unique_ptr<SoundSynth> synth = SoundSynth::Open(error);
    if (!synth) {
        world.Logger().Warning("{}; playing without sound", error);
    }
    AutopilotRunResult autoplay;
    std::optional<AutopilotDriver> driver;
    if (options.autopilot) {
        driver.emplace(world, autoplay);
    }

    // 4. The loop: input, the world's frame (fixed steps, updates, GUI), drawing.
    std::optional<engine::PixelRect> adClose;
    double confettiSince = -1.0;
    SceneCache cache;
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GetWindowSize(window.Handle(), &windowWidth, &windowHeight);
        const float scaleX =
            static_cast<float>(window.DrawableWidth()) / static_cast<float>(std::max(windowWidth, 1));
        const float scaleY =
            static_cast<float>(window.DrawableHeight()) / static_cast<float>(std::max(windowHeight, 1));
        const bool open = window.PollEvents([&](const SDL_Event& event) {
            if (event.type == SDL_CONTROLLERDEVICEADDED) {
                pad.Open(event.cdevice.which);
            } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
                pad.Close();
            }
            const SDL_Event scaled = ToDrawable(event, scaleX, scaleY);
            // A full-screen ad takes every touch: only its close button answers.
            if (adClose && IsPointerEvent(event)) {
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    const float x = static_cast<float>(scaled.button.x);
                    const float y = static_cast<float>(scaled.button.y);
                    if (x >= adClose->x && x < adClose->x + adClose->width && y >= adClose->y &&
                        y < adClose->y + adClose->height) {
                        if (auto* ads =
                                dynamic_cast<engine::DesktopAdService*>(world.Find<engine::AdService>())) {
                            ads->CloseShownAd();
                        }
                    }
                }
                return;
            }
            sdlInput.Feed(scaled);
        });
        if (!open || world.IsQuitRequested()) {
            break;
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
        cache.Refresh(world);
        DriveByHand(world, cache, pad);

        const int width = window.DrawableWidth();
        const int height = window.DrawableHeight();
        DrawScene(world, cache, *renderer, width, height);
        DrawUi(world, *renderer);
        DrawGui(world, *renderer);
        DrawConfetti(world, cache, *renderer, width, height, confettiSince);
        DrawFade(cache, *renderer, width, height);
        adClose = DrawPlatform(world, *renderer, width, height);
        if (synth) {
            PlaySounds(world, cache, *synth);
        }

        const bool lastFrame = options.frames != 0 && frame + 1 == options.frames;
        if (lastFrame && !options.screenshot.empty()) {
            engine::Image image;
            window.EndFrame(&image);
            if (std::string failed = engine::WritePng(options.screenshot, image); !failed.empty()) {
                err << "busgame: " << failed << "\n";
                result.exitCode = 1;
            } else {
                out << "busgame: wrote " << options.screenshot << " (" << image.width << "x" << image.height
                    << ", scene \"" << world.Scenes().ActiveName() << "\", " << DescribeBus(world, cache)
                    << ")\n";
            }
        } else {
            window.EndFrame();
        }
    }

    // 5. Shut down in reverse: the game, the renderer, then the window.
    if (auto* haptics = dynamic_cast<engine::DesktopHaptics*>(world.Find<engine::Haptics>())) {
        haptics->SetRumble({});
    }
    synth.reset();
    game.reset();
    pad.Close();
    renderer.reset();
    return result;
}

} // namespace busgame
