// render_smoke: opens a window, draws a street with the coach for a few frames and writes the last
// frame as a PNG; `--check FILE` then tells whether a picture shows what it should. Run under Xvfb
// by the test command; `--town N` times the drawing of a town of N shapes instead.

#include "engine/log/log.h"
#include "engine/media/shape.h"
#include "engine/model/model_library.h"
#include "engine/model/model_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "engine/scene/world.h"
#include "tests/engine/render/smoke_scene.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>

namespace {

// What the command line asks for, with the defaults used when an option is absent. An empty `out`,
// `check` or `model` and a `town` of 0 mean that the feature is not wanted.
struct Options {
    std::string out;
    std::string check;
    int frames = 5;
    int width = 960;
    int height = 540;
    int town = 0;
    std::string model;   // a model of the shipped table to look at instead of the street
    float yaw = 210.0f;  // degrees round the model the camera stands
    float pitch = 20.0f; // degrees above it
    bool noShadows = false;
    float resolutionScale = 1.0f;
    // Taken from a default RenderSettings, so that a run without --shadow-map draws with the
    // renderer's own default size.
    int shadowMap = engine::RenderSettings{}.shadowMapSize;
};

// Compares the channels as ratios, so lit and shaded yellow both pass once bright enough. For
// (200, 150, 40), blue is under 45% of green (4000 < 6750) and green is between 60% and 95% of red
// (15000 lies between 12000 and 19000). White fails on its blue.
bool IsBusYellow(const std::uint8_t* p) {
    const int r = p[0], g = p[1], b = p[2];
    return r > 120 && g > 80 && b * 100 < g * 45 && g * 100 > r * 60 && g * 100 < r * 95;
}
// Green and blue must each stay under 40% of red: (200, 60, 60) passes, as 600 < 800. The bus
// yellow fails on its green.
bool IsMarkerRed(const std::uint8_t* p) {
    return p[0] > 110 && p[1] * 10 < p[0] * 4 && p[2] * 10 < p[0] * 4;
}
// Green must be under half of the weaker of red and blue: (200, 50, 180) passes, as 100 < 180.
// Marker red fails because its blue is too low.
bool IsMarkerMagenta(const std::uint8_t* p) {
    return p[0] > 100 && p[2] > 100 && p[1] * 2 < std::min(p[0], p[2]);
}

// The picture must be more than a clear colour, show the coach in its middle, and not be mirrored.
int Check(const std::string& path) {
    engine::PixelImage image;
    if (std::string error = engine::ReadPng(path, image); !error.empty()) {
        std::fprintf(stderr, "render_smoke: %s\n", error.c_str());
        return 1;
    }
    std::set<int> colours;
    long busPixels = 0;
    long middlePixels = 0;
    double redX = 0.0, magentaX = 0.0;
    long red = 0, magenta = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            // Keeps the top five bits of each channel in a 15-bit key, so shades that differ only
            // slightly count as one colour. For example (255, 128, 0) becomes 31, 16, 0.
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            // The middle runs from 30% to 70% on each axis, bounds excluded: at 960x540 that is
            // columns 289 to 671 and rows 163 to 377.
            const bool middle = x > image.width * 3 / 10 && x < image.width * 7 / 10 &&
                                y > image.height * 3 / 10 && y < image.height * 7 / 10;
            if (middle) {
                ++middlePixels;
                busPixels += IsBusYellow(p) ? 1 : 0;
            }
            if (IsMarkerRed(p)) {
                ++red;
                // Summing the columns here lets the mean position of each marker be compared later
                // without storing its pixels.
                redX += x;
            }
            if (IsMarkerMagenta(p)) {
                ++magenta;
                magentaX += x;
            }
        }
    }
    // Failures are counted rather than returned at once, so one run reports each check that did
    // not pass.
    int failures = 0;
    std::printf("render_smoke: %s: %dx%d, %zu distinct colours, coach %.1f%% of the middle, red %ld px, "
                "magenta %ld px\n",
                path.c_str(), image.width, image.height, colours.size(),
                middlePixels ? 100.0 * static_cast<double>(busPixels) / static_cast<double>(middlePixels)
                             : 0.0,
                red, magenta);
    if (colours.size() < 50) {
        std::fprintf(stderr,
                     "render_smoke: the picture is nearly blank (%zu colours, expected at least 50)\n",
                     colours.size());
        ++failures;
    }
    // The percentage is compared by multiplication to stay in whole numbers. At 960x540 the middle
    // has 82345 pixels, so at least 4118 must be yellow.
    if (busPixels * 100 < middlePixels * 5) {
        std::fprintf(stderr,
                     "render_smoke: the coach's yellow covers under 5%% of the middle of the picture\n");
        ++failures;
    }
    // Tested before the mirror check, because the means there divide by these counts. Fifty pixels
    // also keep a few stray ones from deciding the sides.
    if (red < 50 || magenta < 50) {
        std::fprintf(stderr, "render_smoke: a side marker is missing (red %ld px, magenta %ld px)\n", red,
                     magenta);
        ++failures;
    } else if (magentaX / static_cast<double>(magenta) <= redX / static_cast<double>(red)) {
        std::fprintf(stderr, "render_smoke: the picture is mirrored: +X (magenta) shows left of -X (red)\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

// One model of the shipped table on a grey floor, the camera framing it from `yaw` and `pitch`.
bool BuildModelView(engine::World& world, const Options& options, rendertest::CameraPose& pose,
                    std::string& error) {
    auto library = engine::ModelLibrary::Open(std::string(BUSGAME_DATA_DIR) + "/models", error);
    // Either step can fail, and both describe the failure in `error`, which the caller prints.
    if (!library || !library->Load(options.model, error)) {
        return false;
    }
    // The bounds are copied before the library is moved into the world, as `library` must not be
    // used after that.
    const engine::Bounds bounds = library->Find(options.model)->bounds;
    world.Provide<engine::ModelLibrary>(std::move(library));
    engine::World::LifecycleBatch batch(world);
    auto& floor = world.CreateObject("Floor");
    auto& plane = floor.AddComponent<engine::Shape>();
    plane.kind = engine::ShapeKind::Plane;
    plane.size = engine::Vec3(200.0f, 1.0f, 200.0f);
    plane.color = engine::Color::FromBytes(120, 128, 120);
    auto& shown = world.CreateObject("Shown").AddComponent<engine::ModelRenderer>();
    shown.model = options.model;
    const engine::Vec3 centre = bounds.Centre();
    // The camera distance is the diagonal of the model's box, at least 1, plus a tenth. A 3 by 4
    // by 12 model has a diagonal of 13 and is seen from 14.3; the minimum keeps the camera off a
    // tiny model.
    const float reach = std::max(glm::length(bounds.Size()), 1.0f) * 1.1f;
    const engine::Quat turn = engine::math::Euler({options.pitch, options.yaw, 0.0f});
    // Stepping back against the viewing direction leaves the centre of the model in the middle of
    // the picture for any yaw and pitch.
    pose.position = centre - (turn * engine::math::kForward) * reach;
    pose.rotation = turn;
    pose.focus = centre;
    return true;
}

// Goes over the finished 3D view, so it must run after Renderer::Draw and before EndFrame. The
// counts it shows are those of the draw just made.
void DrawOverlay(engine::Renderer& renderer, const engine::RenderStats& stats) {
    renderer.DrawRect({16.0f, 16.0f, 300.0f, 64.0f}, engine::Color{0.05f, 0.08f, 0.12f, 0.6f}, 8.0f);
    renderer.DrawText({28.0f, 22.0f}, "Next stop: Market Square", engine::Color::White(), 22.0f);
    const std::string line =
        std::to_string(stats.drawn) + " shapes, " + std::to_string(stats.drawCalls) + " draws";
    renderer.DrawText({28.0f, 52.0f}, line, engine::Color{0.8f, 0.86f, 0.92f, 1.0f}, 16.0f);
}

int Run(const Options& options) {
    engine::World world;
    world.Logger().AddSink(engine::Log::MakeConsoleSink());

    engine::WindowSettings settings;
    settings.title = "render_smoke";
    settings.width = options.width;
    settings.height = options.height;
    settings.vsync = false; // as fast as it goes: the town timing wants every frame
    engine::WindowOpenResult opened = engine::Window::Open(settings, &world.Logger());
    if (opened.status != engine::WindowStatus::Ok) {
        std::fprintf(stderr, "render_smoke: %s\n", opened.error.c_str());
        // A missing display exits with 2 and other errors with 1, so that a calling script can
        // tell a machine without a screen from a real failure.
        return opened.status == engine::WindowStatus::NoDisplay ? 2 : 1;
    }
    engine::Window& window = *opened.window;
    std::string error;
    engine::RenderSettings look;
    look.shadowMapSize = options.shadowMap;
    // Created after the window because GL calls need a current context. Being declared later, the
    // renderer is also destroyed before the window and the world.
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Create(error, look);
    if (!renderer) {
        std::fprintf(stderr, "render_smoke: %s\n", error.c_str());
        return 1;
    }
    renderer->Settings().shadows = !options.noShadows;
    renderer->Settings().resolutionScale = options.resolutionScale;
    std::printf("render_smoke: drawing with %s\n", window.DriverName().c_str());

    rendertest::CameraPose pose;
    // A named model is chosen first, then a town, and the street when neither was asked for. Each
    // builder fills the world and gives the camera pose used for all frames.
    if (!options.model.empty()) {
        if (!BuildModelView(world, options, pose, error)) {
            std::fprintf(stderr, "render_smoke: %s\n", error.c_str());
            return 1;
        }
    } else {
        pose = options.town > 0 ? rendertest::BuildTown(world, options.town) : rendertest::BuildStreet(world);
    }
    // A town draws ten frames before the clock starts, so first-frame costs stay out of the
    // average: with --frames 5 it draws 15 and times the last 5.
    const int warmUp = options.town > 0 ? 10 : 0;
    engine::PixelImage picture;
    std::chrono::steady_clock::time_point started;
    double drawSeconds = 0.0; // in Renderer::Draw: collecting, culling, packing, issuing GL calls
    for (int frame = 0; frame < warmUp + options.frames && window.PollEvents(); ++frame) {
        if (frame == warmUp) {
            started = std::chrono::steady_clock::now();
        }
        const int width = window.DrawableWidth();
        const int height = window.DrawableHeight();
        // The drawable size can change between frames, so it is read anew and given to the world
        // before Step, where components may ask for it.
        world.Screen() = {width, height};
        window.BeginFrame();
        world.Step();
        engine::RenderView view = engine::MakeRenderView(
            pose.position, pose.rotation, 60.0f, static_cast<float>(width) / static_cast<float>(height));
        // The focus is the point the shadow box follows, so shadows are drawn around the subject
        // and not around the camera.
        view.focus = pose.focus;
        const auto drawStarted = std::chrono::steady_clock::now();
        renderer->Draw(world, view, width, height);
        // Uses the same starting frame as `started`, so that the time in Draw and the whole frame
        // time cover the same frames.
        if (frame >= warmUp) {
            drawSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - drawStarted).count();
        }
        // The model view goes without the overlay, leaving nothing in front of the model.
        if (options.model.empty()) {
            DrawOverlay(*renderer, renderer->LastStats());
        }
        // Only the last frame asks for its pixels; with five frames and no warm-up that is frame
        // 4. Reading back each frame would slow the timing.
        window.EndFrame(frame + 1 == warmUp + options.frames ? &picture : nullptr);
    }
    if (options.town > 0) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const engine::RenderStats& stats = renderer->LastStats();
        // Both times are averages over the timed frames: 0.5 seconds for 5 frames prints as 100.00
        // ms a frame and 10 frames a second. The shape counts are those of the last frame alone.
        std::printf(
            "render_smoke: town of %d shapes (%d in view, %d draw calls): %.2f ms a frame (%.2f ms of it in "
            "Renderer::Draw), %.0f frames a second\n",
            stats.shapes, stats.drawn, stats.drawCalls, 1000.0 * seconds / options.frames,
            1000.0 * drawSeconds / options.frames, options.frames / seconds);
    }
    if (!options.out.empty()) {
        // An empty string means success; anything else is the message to print.
        if (std::string e = engine::WritePng(options.out, picture); !e.empty()) {
            std::fprintf(stderr, "render_smoke: %s\n", e.c_str());
            return 1;
        }
        std::printf("render_smoke: wrote %s\n", options.out.c_str());
    }
    return 0;
}

} // namespace

// The options are bound by reference, so parsing writes straight into `options`. CLI11_PARSE
// returns from main itself on --help or a bad value, which keeps the code after it to checked
// input.
int main(int argc, char** argv) {
    CLI::App app{"render_smoke: draws a street with the coach and writes a screenshot"};
    Options options;
    app.add_option("--out", options.out, "Write the last frame to this PNG file");
    app.add_option("--check", options.check, "Check a screenshot instead of drawing");
    app.add_option("--frames", options.frames, "Frames to draw")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--model", options.model, "Look at this model of data/models instead of the street");
    app.add_option("--yaw", options.yaw, "Degrees round the model the camera stands")->capture_default_str();
    app.add_option("--pitch", options.pitch, "Degrees above the model the camera looks down")
        ->capture_default_str();
    app.add_option("--width", options.width, "Window width")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--height", options.height, "Window height")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    // Sizes and counts must be positive, as a zero would leave nothing to draw or divide by.
    app.add_option("--shadow-map", options.shadowMap, "Shadow map texels on a side")
        ->check(CLI::PositiveNumber);
    app.add_flag("--no-shadows", options.noShadows, "Draw without the sun's shadow map");
    app.add_option("--resolution-scale", options.resolutionScale,
                   "Draw the 3D view this much smaller, stretched")
        ->check(CLI::Range(0.25f, 1.0f));
    // Zero is allowed here, unlike for the sizes, because it is the value that means no town.
    app.add_option("--town", options.town, "Time a town of this many shapes instead")
        ->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);
    // Checking needs only the PNG, so it returns before a window is opened and works without a
    // display.
    if (!options.check.empty()) {
        return Check(options.check);
    }
    return Run(options);
}
