// busgame: the program players and testers run.
// Reads top to bottom: parse the command line, initialise the world, loop, shut down.

#include "apps/notifications_command.h"
#include "apps/store_command.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/store/save_folder.h"
#include "engine/store/sqlite_progress_store.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

struct Options {
    bool headless = false;
    int frames = 0; // 0: until the game quits
    std::string dataDir = BUSGAME_DATA_DIR;
    std::string saveDir;
    std::string build = "current";
};

int RunHeadless(const Options& options) {
    engine::World world;
    world.Logger().AddSink(engine::Log::MakeConsoleSink());
    world.Provide<engine::ProgressStore>(
        engine::SqliteProgressStore::Open(engine::ResolveSaveFolder(options.saveDir), world.Logger()));
    for (int frame = 0; (options.frames == 0 || frame < options.frames) && !world.IsQuitRequested(); ++frame) {
        world.Step();
        if (options.frames == 0 && world.ActiveScene().Roots().empty() && frame > 0) {
            break; // nothing to play yet
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"busgame: a coach-bus driving game"};
    app.set_version_flag("--version", std::string("busgame ") + BUSGAME_VERSION);
    Options options;
    app.add_flag("--headless", options.headless, "Run without a window");
    app.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--data", options.dataDir, "The data folder to run on")->capture_default_str();
    app.add_option("--save-dir", options.saveDir, "The folder of the save file");
    app.add_option("--build", options.build, "The build to play: current or classic")->capture_default_str();
    const auto storeCommand = AddStoreCommand(app);
    busgame::NotificationsCommand notifications(app);
    CLI11_PARSE(app, argc, argv);
    if (storeCommand->IsChosen()) {
        return storeCommand->Run(options.saveDir, std::cout, std::cerr);
    }
    if (notifications.IsChosen()) {
        return notifications.Run(std::cout, std::cerr);
    }

    return RunHeadless(options);
}
