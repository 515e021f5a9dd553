#pragma once
// Windowed play: `busgame` with no --headless. Opens the window first, so that a machine without
// a display is told so in one line and the caller can play the headless autoplay instead. In the
// browser RunWindow returns once the game has started (Running); `out` and `err` must then live
// as long as the program (the standard streams do).

#include "apps/game_boot.h"
#include "apps/script_runner.h"
#include "engine/scene/frame.h"

#include <iosfwd>
#include <string>

namespace busgame {

struct Replay;

struct WindowRunOptions {
    BootOptions boot;
    int frames = 0;           // stop after this many frames; 0: until the window is closed
    std::string screenshot;   // a PNG of the last frame; frames then step 1/60 s of game time each
    int screenshotShrink = 1; // the PNG this many times smaller each way (small pictures for docs)
    bool autopilot = false;   // the autopilot plays (the menu, then the level) in the window
    bool guideDriver = false; // ... or the guide driver, which follows what the screen shows
    // A replay to play back instead of a game (replay_player.h): the frames before its level run
    // are played at once, undrawn, and the level run at the pace it was recorded; the window
    // closes at its end. The keys and the mouse then only close the window.
    const Replay* replay = nullptr;
    std::string replayFile; // as named in the lines about it
    int width = 1280;       // the window's first size, screen coordinates
    int height = 720;
    // A playtest to play in the window (its frames are the window's); the screenshot, when asked
    // for, is taken after its last line. Checked before the window opens.
    const Script* script = nullptr;
};

enum class WindowOutcome {
    Played,    // the window was closed, or the frames ran out; `exitCode` says how it went
    NoDisplay, // no display: nothing was started, the one line has been written to `err`
    Running,   // the browser: the game plays on in the page's frames, and the program ends there
};

struct WindowResult {
    WindowOutcome outcome = WindowOutcome::Played;
    int exitCode = 0;
};

WindowResult RunWindow(const WindowRunOptions& options, std::ostream& out, std::ostream& err);

// Where the window draws and sounds in the world's frame: the late phase, after everything else.
inline constexpr engine::FrameSlot kWindowPresenterSlot{
    "window (drawing, then sound)", engine::FramePhase::Late, engine::frame_rank::kPresent};

} // namespace busgame
