#include "engine/render/window.h"

#include "engine/base/assert.h"
#include "engine/log/log.h"
#include "engine/render/internal/gl.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// WebGL names every driver "WebKit WebGL"; the one behind it, where the browser tells it (Chrome
// does), so that a software one (SwiftShader) is known as such. Empty when it is not told.
// clang-format off
EM_JS(int, busgame_webgl_driver_name, (char* out, int size), {
    var ext = GLctx && GLctx.getExtension("WEBGL_debug_renderer_info");
    var name = ext ? GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL) : "";
    if (!name) {
        return 0;
    }
    stringToUTF8(String(name), out, size);
    return 1;
});
// clang-format on
#endif

namespace engine {

using namespace gl;

namespace {

// SDL keeps only its latest error text, so call this straight after the call that failed.
std::string SdlFailure(const std::string& what) {
    return "window: " + what + ": " + SDL_GetError();
}

// Leaves the result's window null, so callers get either an open window or an error, not both.
WindowOpenResult Fail(WindowStatus status, std::string error) {
    WindowOpenResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

// The error_code overload makes a path that cannot be examined count as absent instead of
// throwing. An empty result means that no candidate was found.
std::string FirstFile(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        std::error_code error;
        if (!path.empty() && std::filesystem::is_regular_file(path, error)) {
            return path;
        }
    }
    return {};
}

// Overlay text is drawn at many sizes; bakes at a few sizes keep small labels crisp and large
// titles smooth. The heavy face's fonts are named "bold ..." so that the renderer can pick them.
void LoadFonts(const WindowSettings& settings, Log* log) {
    ImGuiIO& io = ImGui::GetIO();
    const std::string regular = FirstFile(settings.fontPaths);
    if (regular.empty()) {
        if (log) {
            log->Warning("window: [{}] font not found; overlay text uses the built-in pixel font",
                         settings.fontPaths.empty() ? std::string() : settings.fontPaths.front());
        }
        io.Fonts->AddFontDefault();
        return;
    }
    const std::string bold = FirstFile(settings.boldFontPaths);
    ImFont* small = nullptr;
    bool failed = false;
    // Each pass adds the regular face at one size and, when a heavy file was found, the heavy face
    // at the same size.
    for (const float size : {18.0f, 32.0f, 64.0f}) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 2;
        std::snprintf(config.Name, sizeof config.Name, "regular %.0f", size);
        ImFont* font = io.Fonts->AddFontFromFileTTF(regular.c_str(), size, &config);
        // Stays true once set, so a single face that fails at one size sends the whole set to the
        // built-in font below.
        failed = failed || !font;
        // Keeps the first font that loaded; when all succeed that is the 18 pixel regular face,
        // which becomes the default.
        small = small ? small : font;
        if (!bold.empty()) {
            ImFontConfig heavy = config;
            std::snprintf(heavy.Name, sizeof heavy.Name, "bold %.0f", size);
            failed = failed || !io.Fonts->AddFontFromFileTTF(bold.c_str(), size, &heavy);
        }
    }
    if (failed || !small) {
        if (log) {
            log->Warning("window: [{}] not a font ImGui can read; overlay text uses the built-in pixel font",
                         regular);
        }
        // Drops the faces that did load, so the atlas does not keep a partial set beside the
        // built-in font.
        io.Fonts->Clear();
        io.Fonts->AddFontDefault();
        return;
    }
    io.FontDefault = small;
}

} // namespace

WindowOpenResult Window::Open(const WindowSettings& settings, Log* log) {
    std::unique_ptr<Window> window(new Window());

    // Video and events first: without them there is no window to open, which the program reports
    // in one line before it falls back to headless play.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return Fail(WindowStatus::NoDisplay, SdlFailure("no display (SDL video did not start)"));
    }
    window->m_sdlStarted = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        window->m_gamepadsStarted = true;
    } else if (log) {
        log->Warning("{}", SdlFailure("game controllers are not available"));
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3); // WebGL 2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    constexpr const char* kContextName = "a WebGL 2 context";
    constexpr const char* kGuiShaderVersion = "#version 300 es";
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    constexpr const char* kContextName = "an OpenGL 3.3 core context";
    constexpr const char* kGuiShaderVersion = "#version 330 core";
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
#ifdef __EMSCRIPTEN__
    // The page's canvas takes the finished picture only: the 3D view has a depth buffer of its own
    // (Renderer), and a canvas's depth and stencil would be cleared and composited each frame at
    // the device's full resolution for nothing.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
#endif

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window->m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!window->m_window) {
        return Fail(WindowStatus::Failed, SdlFailure("cannot open a window with OpenGL"));
    }
    window->m_glContext = SDL_GL_CreateContext(window->m_window);
    if (!window->m_glContext) {
        return Fail(WindowStatus::Failed, SdlFailure(std::string("cannot create ") + kContextName));
    }
    if (SDL_GL_MakeCurrent(window->m_window, window->m_glContext) != 0) {
        return Fail(WindowStatus::Failed, SdlFailure("cannot make the OpenGL context current"));
    }
#ifndef __EMSCRIPTEN__
    // In the browser the swap interval would set the timing of the page's frame loop, which is
    // the frame loop's own: every animation frame.
    if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync && log) {
        // Some drivers (and Xvfb) cannot sync; the game still runs, only less steadily.
        log->Warning("{}", SdlFailure("vsync is not available"));
    }
#endif
    if (std::string error = LoadFunctions(); !error.empty()) {
        return Fail(WindowStatus::Failed, "window: " + error);
    }
    if (const GLubyte* name = glGetString(GL_RENDERER)) {
        window->m_driverName = reinterpret_cast<const char*>(name);
    }
#ifdef __EMSCRIPTEN__
    if (char unmasked[256] = {}; busgame_webgl_driver_name(unmasked, sizeof unmasked) != 0) {
        window->m_driverName = unmasked;
    }
#endif

    IMGUI_CHECKVERSION();
    window->m_imgui = ImGui::CreateContext();
    if (!window->m_imgui) {
        return Fail(WindowStatus::Failed, "window: cannot create the ImGui context");
    }
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the game keeps no ImGui layout file in the working folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    LoadFonts(settings, log);
    if (!ImGui_ImplSDL2_InitForOpenGL(window->m_window, window->m_glContext)) {
        return Fail(WindowStatus::Failed, "window: ImGui's SDL2 backend did not start");
    }
    window->m_imguiSdl = true;
    if (!ImGui_ImplOpenGL3_Init(kGuiShaderVersion)) {
        return Fail(WindowStatus::Failed, "window: ImGui's OpenGL3 backend did not start");
    }
    window->m_imguiGl = true;
    if (std::string error = CheckError("window start-up"); !error.empty()) {
        return Fail(WindowStatus::Failed, "window: " + error);
    }

    WindowOpenResult result;
    result.window = std::move(window);
    result.status = WindowStatus::Ok;
    return result;
}

// Undoes Open in reverse order. The ImGui OpenGL backend deletes GL objects as it shuts down, so
// it must go while the GL context still exists, and the context goes before its window.
Window::~Window() {
    if (m_imgui) {
        ImGui::SetCurrentContext(static_cast<ImGuiContext*>(m_imgui));
        // A window may be destroyed between BeginFrame and EndFrame; the open ImGui frame is ended
        // before its context goes away.
        if (m_inFrame) {
            ImGui::EndFrame();
        }
        if (m_imguiGl) {
            ImGui_ImplOpenGL3_Shutdown();
        }
        if (m_imguiSdl) {
            ImGui_ImplSDL2_Shutdown();
        }
        ImGui::DestroyContext(static_cast<ImGuiContext*>(m_imgui));
    }
    if (m_glContext) {
        SDL_GL_DeleteContext(m_glContext);
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
    }
    if (m_gamepadsStarted) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (m_sdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    // SDL keeps some state of its own (its D-Bus connection) until SDL_Quit; release it once no
    // part of SDL is in use any more (audio may still be, if another part of the program opened it).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

namespace {

// Scales the absolute position of mouse motion and button events and copies everything else
// unchanged, relative motion included. With a window 1280 wide and a drawable 2560 wide the scale
// is 2, so x = 100 becomes 200.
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

} // namespace

bool Window::PollEvents(const EventHandler& handler) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    // The divisor is at least 1, so a window reported as zero wide does not divide by zero. Both
    // scales are taken once per call and apply to all events drained by it.
    const float scaleX = static_cast<float>(DrawableWidth()) / static_cast<float>(std::max(windowWidth, 1));
    const float scaleY = static_cast<float>(DrawableHeight()) / static_cast<float>(std::max(windowHeight, 1));
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // ImGui gets the unscaled event, because its SDL backend works in window coordinates; only
        // the handler's copy is converted.
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
             event.window.windowID == SDL_GetWindowID(m_window))) {
            // Nothing clears this flag again, so from here on every call returns false. The loop
            // still drains the remaining events.
            m_closeRequested = true;
        }
        // Calling an empty std::function would throw, so the default handler is skipped.
        if (handler) {
            handler(ToDrawable(event, scaleX, scaleY));
        }
    }
    return !m_closeRequested;
}

void Window::BeginFrame() {
    ENGINE_ASSERT(!m_inFrame, "Window::BeginFrame called twice: end each frame with EndFrame first");
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(m_imgui));
    // Both backends go before ImGui::NewFrame, which relies on the display size, time and input
    // that the SDL backend supplies.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    m_inFrame = true;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, DrawableWidth(), DrawableHeight());
    // glClear obeys the depth mask; if earlier drawing left depth writes off, the old depth values
    // would survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Window::EndFrame(PixelImage* capture) {
    ENGINE_ASSERT(m_inFrame, "Window::EndFrame without BeginFrame: start each frame with BeginFrame");
    // Ends the ImGui frame and builds the draw data used below, so overlay calls are no longer
    // valid after this.
    ImGui::Render();
    // Drawing since BeginFrame may have bound another framebuffer or viewport, so both are set
    // again for the overlays.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, DrawableWidth(), DrawableHeight());
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    m_inFrame = false;
    // Has to happen before the swap, after which the contents of the back buffer are undefined.
    if (capture) {
        *capture = ReadPixels();
    }
    SDL_GL_SwapWindow(m_window);
}

int Window::DrawableWidth() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    return width;
}

int Window::DrawableHeight() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    return height;
}

PixelImage Window::ReadPixels() const {
    PixelImage image;
    image.width = DrawableWidth();
    image.height = DrawableHeight();
    if (image.IsEmpty()) {
        return PixelImage{};
    }
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * image.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows arrive without padding, so each starts exactly `row` bytes after the one before, as the
    // copy below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < image.height; ++y) {
        // Turns the picture over: at height 720, output row 0 comes from row 719 of the GL data
        // and output row 719 from row 0.
        std::copy_n(bottomUp.data() + row * (image.height - 1 - y), row, image.rgba.data() + row * y);
    }
    // Blending leaves coverage, not opacity, in the alpha channel; the picture seen is opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return image;
}

bool Window::SetFullscreen(bool on, std::string& error) {
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        error = SdlFailure(on ? "cannot go full screen" : "cannot leave full screen");
        return false;
    }
    return true;
}

bool Window::IsFullscreen() const {
    // SDL's desktop full-screen flag contains the plain full-screen bit as well, so the masked
    // value is compared with the whole flag; a test for non-zero would also accept the other
    // full-screen mode.
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

} // namespace engine
