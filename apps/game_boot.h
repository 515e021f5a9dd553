#pragma once
// Boots one game: a world with every component type registered, the data folder checked and
// opened on the chosen build, the save, the platform services, input, UI, GUI, audio and physics
// provided, and build index 0 loaded. The window, the headless runner, the autopilot and the
// scripted playtests all start the game through here, so they play the same game.

#include "apps/program_log.h"
#include "apps/replay_file.h"
#include "engine/log/log.h"
#include "engine/platform/desktop_ad_service.h"
#include "engine/scene/world.h"
#include "engine/store/save_folder_lock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace busgame {

class ReplayRecorder;
struct BootedGame;

struct BootOptions {
    std::string dataDir = BUSGAME_DATA_DIR; // the data folder (builds, scenes, content, settings)
    std::string build = "current";          // data/builds/<build>.json
    std::string saveDir;                    // the save folder; "" for $XDG_DATA_HOME/busgame
    std::optional<std::uint32_t> seed;      // the game's random numbers; none: from the system
    // What the ad service stands for (there is no ad network here): none, as a phone without one,
    // or the stand-in ads. None given: the player's setting ("DemoAds"), which is off. A choice
    // given here holds for this game alone and is not saved; its replays play it again.
    std::optional<engine::DesktopAds> ads;
    // Ad loads finish at once and scenes and templates are read in line on the main thread, each
    // ready at the frame that asks, so that a run depends on nothing but its inputs. Every game the
    // program plays is booted so, the window's too, so that its replays play back alike; tests
    // leave it off to exercise the loading threads and the ads' delays.
    bool deterministic = false;
    // The program's log (the file, the console at its level), added to the game's log beside the
    // capture every run keeps. None: the lines stay in the capture (tests).
    std::shared_ptr<ProgramLog> log;
    // Every level run is written as a replay in the save folder (replay_recorder.h); a replay
    // being played back records nothing.
    bool recordReplays = true;
    // What a recording keeps at most before it stops (replay_file.h); smaller in tests.
    ReplayLimits replayLimits = kReplayLimits;
    // Called once every service is provided, before build index 0 loads: a replay puts the
    // progress and the clock it recorded in place here.
    std::function<void(BootedGame&)> beforeFirstScene;
};

struct BootedGame {
    // Held for the game's life: no second process plays on this save folder meanwhile. Declared
    // first so that it is released last, after the world (and its store) are gone.
    std::shared_ptr<engine::SaveFolderLock> saveLock;
    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::CaptureSink> log; // every line of the run, for the scripts and the timeline
    std::uint32_t seed = 0;                   // of the game's random numbers, given or drawn at boot
    ReplayRecorder* recorder = nullptr;       // owned by the world; null when not recording
};

// Returns a game at build index 0 (before its first frame), or nothing with `error` set to the one
// message that stopped it (a bad data file names the file, object and field; a save folder that
// another process is using names the folder and that process, and nothing is written to it).
std::optional<BootedGame> BootGame(const BootOptions& options, std::string& error);

// One frame as the headless runs take it: in deterministic mode, first waits until the content
// being read on worker threads is ready, so that it is delivered at the same frame every run.
// The frame lasts `realSeconds` (the window's measured frames, a replay's recorded ones), else the
// clock's headless frame duration.
void StepHeadless(engine::World& world, bool deterministic, std::optional<double> realSeconds = std::nullopt);

} // namespace busgame
