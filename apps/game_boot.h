#pragma once
// Boots one game: a world with every component type registered, the data folder checked and
// opened on the chosen build, the save, the platform services, input, UI, GUI, audio and physics
// provided, and build index 0 loaded. The window, the headless runner, the autopilot and the
// scripted playtests all start the game through here, so they play the same game.

#include "apps/program_log.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/store/save_folder_lock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace busgame {

struct BootOptions {
    std::string dataDir = BUSGAME_DATA_DIR; // the data folder (builds, scenes, content, settings)
    std::string build = "current";          // data/builds/<build>.json
    std::string saveDir;                    // the save folder; "" for $XDG_DATA_HOME/busgame
    std::optional<std::uint32_t> seed;      // the game's random numbers; none: from the system
    // Headless runs: ad loads finish at once and scenes and templates are read in line on the
    // main thread, each ready at the frame that asks, so that a run depends on nothing but its
    // inputs. The window keeps the real delays and the loading threads.
    bool deterministic = false;
    // The program's log (the file, the console at its level), added to the game's log beside the
    // capture every run keeps. None: the lines stay in the capture (tests).
    std::shared_ptr<ProgramLog> log;
};

struct BootedGame {
    // Held for the game's life: no second process plays on this save folder meanwhile. Declared
    // first so that it is released last, after the world (and its store) are gone.
    std::shared_ptr<engine::SaveFolderLock> saveLock;
    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::CaptureSink> log; // every line of the run, for the scripts and the timeline
};

// Returns a game at build index 0 (before its first frame), or nothing with `error` set to the one
// message that stopped it (a bad data file names the file, object and field; a save folder that
// another process is using names the folder and that process, and nothing is written to it).
std::optional<BootedGame> BootGame(const BootOptions& options, std::string& error);

// One frame as the headless runs take it: in deterministic mode, first waits until the content
// being read on worker threads is ready, so that it is delivered at the same frame every run.
void StepHeadless(engine::World& world, bool deterministic);

} // namespace busgame
