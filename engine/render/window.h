#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context and a Dear ImGui context on top. Only
// the windowed program opens one; headless runs and tests of game logic never do. In the browser
// build the window is the page's canvas (`#canvas`, sized by the page's CSS and drawn at the
// device's pixel ratio) with a WebGL 2 (OpenGL ES 3.0) context.
//
// A frame, as the program runs it:
//     window.PollEvents(handler);   // input first; false once the player closed the window
//     window.BeginFrame();          // starts the ImGui frame: overlay calls are valid from here
//     ... world.Step(), the Renderer draws the 3D view and the overlays ...
//     window.EndFrame();            // draws the overlays and shows the picture (vsync)
//
// Every start-up step is checked and its failure reported with the library's own text; nothing
// aborts. When no display can be opened at all, the status says so (NoDisplay) so that the
// program can print one line and play headless instead.

#include "engine/render/screenshot.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Log;

struct WindowSettings {
    std::string title = "busgame"; // the title bar text
    int width = 1280;              // initial size in screen coordinates (pixels on most displays)
    int height = 720;
    bool resizable = true;   // the player may resize; the drawable size follows
    bool fullscreen = false; // the whole screen, at the desktop's size
    bool vsync = true;       // swap in step with the display (a steady frame rate)
    // TrueType fonts for overlay text, baked at start-up: the first of each list that exists. The
    // rounded Open Sans (fonts-open-sans) reads best; DejaVu (fonts-dejavu-core) stands in for it.
    // ImGui's built-in pixel font is used (with a warning) when none is there; the regular face
    // stands in for a missing heavy one. The browser build packs Open Sans into its data at /fonts.
#ifdef __EMSCRIPTEN__
    std::vector<std::string> fontPaths = {"/fonts/OpenSans-Semibold.ttf"};
    std::vector<std::string> boldFontPaths = {"/fonts/OpenSans-ExtraBold.ttf"};
#else
    std::vector<std::string> fontPaths = {"/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf",
                                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    std::vector<std::string> boldFontPaths = {"/usr/share/fonts/truetype/open-sans/OpenSans-ExtraBold.ttf",
                                              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
#endif
};

enum class WindowStatus {
    Ok,        // the window is open
    NoDisplay, // the video system could not start (no X server, no Wayland): play headless
    Failed,    // a display exists but the window, the GL context or ImGui could not be made
};

class Window;

struct WindowOpenResult {
    std::unique_ptr<Window> window; // set only when status is Ok
    WindowStatus status = WindowStatus::Failed;
    std::string error; // "window: what failed: SDL's or GL's own text" when not Ok
};

class Window {
public:
    // Starts SDL (video, events, game controllers), opens the window, makes its GL 3.3 core context
    // current, loads the GL functions and sets up ImGui with its SDL2 and OpenGL3 backends.
    // Problems that do not stop the game (no game-controller support, the font missing) are
    // written to `log` as warnings when it is given.
    static WindowOpenResult Open(const WindowSettings& settings, Log* log = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands every pending SDL event to ImGui and then to `handler` (the program feeds its input
    // from them). The handler's copy has its mouse positions in drawable pixels, the world's
    // screen: on high-DPI displays the window's coordinates are smaller than the drawable's. A
    // quit event or the window's close button sets IsCloseRequested. Returns !IsCloseRequested().
    using EventHandler = std::function<void(const SDL_Event&)>;
    bool PollEvents(const EventHandler& handler = {});
    bool IsCloseRequested() const { return m_closeRequested; }

    // Starts a frame: a new ImGui frame, the window's framebuffer bound over its whole drawable
    // size and cleared. Pairs with EndFrame.
    void BeginFrame();
    // Draws the ImGui overlays over whatever was drawn, then, when `capture` is given, reads the
    // finished picture into it, then shows the frame.
    void EndFrame(PixelImage* capture = nullptr);
    bool IsInFrame() const { return m_inFrame; }

    // The size of the GL drawable in pixels (it differs from the window size on high-DPI displays).
    int DrawableWidth() const;
    int DrawableHeight() const;

    // What has been drawn into the back buffer so far, right way up, alpha forced opaque. Before
    // EndFrame it lacks the ImGui overlays; use EndFrame(&image) for the finished picture.
    PixelImage ReadPixels() const;

    // The whole screen at the desktop's size, or back to the window it was. False (with `error`
    // set to SDL's text) when the display refuses.
    bool SetFullscreen(bool on, std::string& error);
    bool IsFullscreen() const;

    // The GL driver as it names itself ("llvmpipe (LLVM 15.0.6, 256 bits)"), for the log.
    const std::string& DriverName() const { return m_driverName; }
    SDL_Window* Handle() const { return m_window; }

private:
    Window() = default;

    SDL_Window* m_window = nullptr;
    void* m_glContext = nullptr; // SDL_GLContext
    void* m_imgui = nullptr;     // ImGuiContext*
    bool m_sdlStarted = false;
    bool m_gamepadsStarted = false;
    bool m_imguiSdl = false;
    bool m_imguiGl = false;
    bool m_inFrame = false;
    bool m_closeRequested = false;
    std::string m_driverName;
};

} // namespace engine
