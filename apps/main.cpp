// busgame: the program players and testers run.
// Reads top to bottom: parse the command line, open the log, then play in the window, or
// headless: the autopilot, a scripted playtest, or plain frames. The tools (store,
// notifications, levels) answer first, and a replay is played in the window or headless. Each
// game takes its save folder for itself as it boots.

#include "apps/alsa_messages.h"
#include "apps/autopilot_driver.h"
#include "apps/game_boot.h"
#include "apps/headless_runner.h"
#include "apps/levels_command.h"
#include "apps/notifications_command.h"
#include "apps/program_log.h"
#include "apps/replay_player.h"
#include "apps/save_command.h"
#include "apps/script_runner.h"
#include "apps/store_command.h"
#include "apps/window_loop.h"
#include "engine/store/save_folder_lock.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The save folder held for an import by the lock every game takes for its life: refused while a
// game runs there, and no game starts there while the import writes.
std::shared_ptr<void> HoldSaveFolder(const std::filesystem::path& folder, std::string& why) {
    engine::SaveFolderLock::Result lock = engine::SaveFolderLock::Acquire(folder);
    if (lock.status != engine::SaveFolderLock::Status::Held) {
        why = lock.message;
        return nullptr;
    }
    return lock.lock;
}

// `busgame replay FILE [--headless]`: in the window unless told otherwise or there is no display.
int PlayReplay(const std::string& file, bool headless, const busgame::BootOptions& boot) {
    if (headless) {
        return busgame::RunReplayHeadless(file, boot, std::cout, std::cerr);
    }
    busgame::Replay replay;
    std::string error;
    if (!busgame::LoadReplayToPlay(file, boot.dataDir, replay, error)) {
        std::cerr << error << "\n";
        return 2;
    }
    busgame::WindowRunOptions window;
    window.boot = boot;
    window.replay = &replay;
    window.replayFile = file;
    for (const busgame::ReplayItem& item : replay.items) {
        if (item.kind == busgame::ReplayItem::Kind::Screen) {
            window.width = item.width; // the window the replay was recorded in, or the headless screen
            window.height = item.height;
            break;
        }
    }
    const busgame::WindowResult played = busgame::RunWindow(window, std::cout, std::cerr);
    if (played.outcome == busgame::WindowOutcome::NoDisplay) {
        return busgame::RunReplayHeadless(file, boot, std::cout, std::cerr);
    }
    return played.exitCode;
}

int Run(int argc, char** argv) {
    // 1. The command line.
    CLI::App app{"busgame: a coach-bus driving game"};
    app.set_version_flag("--version", std::string("busgame ") + BUSGAME_VERSION);
    busgame::BootOptions boot;
    bool headless = false;
    bool autopilot = false;
    bool guideDriver = false;
    bool allLevels = false;
    bool verbose = false;
    int runs = 1;
    int frames = 0;
    std::uint32_t seed = 0;
    std::string script;
    std::string screenshot;
    bool helpScript = false;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--data", boot.dataDir, "The data folder to run on")->capture_default_str();
    app.add_option("--save-dir", boot.saveDir, "The folder of the save file");
    app.add_option("--build", boot.build, "The build to play: current or classic")->capture_default_str();
    app.add_option("--seed", seed, "Seed of the game's random numbers (the same seed plays the same game)");
    app.add_flag("--autopilot", autopilot, "Play through the menu and drive the level by autopilot");
    app.add_flag("--guide-driver", guideDriver,
                 "Play through the menu and drive the level as a player with a pad who follows the guidance "
                 "shown on the screen");
    app.add_option("--runs", runs, "Autopilot: levels in a row, each from a fresh start")
        ->check(CLI::PositiveNumber);
    app.add_flag("--all-levels", allLevels,
                 "Autopilot: every level in order from a fresh save (an empty --save-dir)");
    app.add_option("--script", script, "Run a scripted playtest (headless)")->check(CLI::ExistingFile);
    app.add_option("--screenshot", screenshot,
                   "Write a PNG of the window after --frames frames (with --script: after the playtest)");
    int shrink = 1;
    app.add_option("--screenshot-shrink", shrink, "Write the screenshot this many times smaller each way")
        ->check(CLI::Range(1, 16));
    std::string windowSize;
    app.add_option("--window", windowSize, "The window's size, WIDTHxHEIGHT (1280x720 unless set)")
        ->check([](const std::string& text) {
            int w = 0;
            int h = 0;
            char x = 0;
            std::istringstream in(text);
            return (in >> w >> x >> h) && x == 'x' && w > 0 && h > 0 && in.peek() == EOF
                       ? std::string()
                       : "expected WIDTHxHEIGHT, such as 1280x720, found \"" + text + "\"";
        });
    std::string ads;
    app.add_option("--ads", ads,
                   "The ads: none (as where there is no ad network, the default) or demo (the stand-in "
                   "banner and ad card, for trying the ad flows); for this game only, the Settings' "
                   "\"Demo ads\" row keeps a choice")
        ->check(CLI::IsMember({"none", "demo"}));
    app.add_flag("--help-script", helpScript,
                 "Print the playtest commands (the table README.md shows) and exit");
    app.add_flag(
        "-v,--verbose", verbose,
        "Show every log line on the console, not only warnings and errors (the log file keeps them all)");
    CLI::App* replayCommand = app.add_subcommand(
        "replay", "Play back a replay (a level run kept in the save folder's replays folder) and say "
                  "whether it ends in the state its recording did");
    std::string replayFile;
    bool replayHeadless = false;
    replayCommand->add_option("FILE", replayFile, "The replay file")->required();
    replayCommand->add_flag("--headless", replayHeadless, "Play it without a window");
    const auto storeCommand = AddStoreCommand(app);
    busgame::SaveCommand saveCommand(app);
    busgame::NotificationsCommand notifications(app);
    busgame::LevelsCommand levels(app);
    CLI11_PARSE(app, argc, argv);
    if (app.count("--seed") > 0) {
        boot.seed = seed;
    }
    if (!ads.empty()) {
        boot.ads = ads == "demo" ? engine::DesktopAds::Demo : engine::DesktopAds::None;
    }
    if (helpScript) {
        std::cout << busgame::ScriptCommandsMarkdown();
        return 0;
    }
    if (storeCommand->IsChosen()) {
        return storeCommand->Run(boot.saveDir, std::cout, std::cerr);
    }
    if (saveCommand.IsChosen()) {
        return saveCommand.Run(boot.saveDir, boot.dataDir, HoldSaveFolder, std::cout, std::cerr);
    }
    if (notifications.IsChosen()) {
        return notifications.Run(std::cout, std::cerr);
    }
    if (levels.IsChosen()) {
        return levels.Run(boot, std::cout, std::cerr);
    }
    if (replayCommand->parsed()) {
        return PlayReplay(replayFile, headless || replayHeadless, boot);
    }

    // 2. The log: every line to the log file, warnings and errors (or, verbose, all) to the console.
    boot.log = std::make_shared<busgame::ProgramLog>(boot.saveDir, verbose);
    busgame::RouteAlsaMessages(boot.log->Sinks()); // the sound library's lines, from outside any game

    busgame::AutopilotCommand autoplay;
    autoplay.boot = boot;
    autoplay.runs = runs;
    autoplay.allLevels = allLevels;
    autoplay.driver = guideDriver ? busgame::DriverKind::Guide : busgame::DriverKind::Autopilot;

    // 3. Headless: a playtest, the autopilot, or plain frames. A playtest with a screenshot plays in
    // the window instead, for pictures of the screens it reaches.
    busgame::Script windowScript;
    if (!script.empty() && !screenshot.empty() && !headless) {
        std::string error;
        if (!busgame::LoadScript(script, windowScript, error)) {
            std::cerr << error << "\n";
            return 2;
        }
    } else if (!script.empty()) {
        return busgame::RunScriptCommand(script, boot, std::cout, std::cerr);
    }
    if (headless) {
        if (autopilot || guideDriver || allLevels) {
            return busgame::RunAutopilotCommand(autoplay, std::cout, std::cerr);
        }
        boot.deterministic = true;
        return busgame::RunHeadless(boot, frames);
    }

    // 4. The window; without a display, the headless autoplay instead.
    busgame::WindowRunOptions window;
    window.boot = boot;
    window.frames = frames == 0 && !screenshot.empty() ? 60 : frames;
    window.screenshot = screenshot;
    window.autopilot = autopilot;
    window.guideDriver = guideDriver;
    window.script = script.empty() ? nullptr : &windowScript;
    window.screenshotShrink = shrink;
    if (!windowSize.empty()) {
        char x = 0;
        std::istringstream(windowSize) >> window.width >> x >> window.height;
    }
    const busgame::WindowResult played = busgame::RunWindow(window, std::cout, std::cerr);
    if (played.outcome == busgame::WindowOutcome::NoDisplay) {
        if (!script.empty()) {
            return busgame::RunScriptCommand(script, boot, std::cout, std::cerr);
        }
        return busgame::RunAutopilotCommand(autoplay, std::cout, std::cerr);
    }
    return played.exitCode;
}

} // namespace

int main(int argc, char** argv) {
    // A failure nothing below expected (no memory, a file system gone) still ends with one line and a
    // non-zero exit, never an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "busgame: " << e.what() << "\n";
        return 1;
    }
}
