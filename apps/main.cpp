// busgame: the program players and testers run.
// Reads top to bottom: parse the command line, initialise the world, loop, shut down.

#include "ambient/ambient_module.h"
#include "apps/notifications_command.h"
#include "apps/store_command.h"
#include "classic/classic_module.h"
#include "controls/controls_module.h"
#include "engine/content/engine_components.h"
#include "engine/content/game_data.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/store/save_folder.h"
#include "engine/store/sqlite_progress_store.h"
#include "frontend/frontend_module.h"
#include "play/play_module.h"
#include "progress/progress_module.h"
#include "services/services_module.h"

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

void RegisterComponents(engine::TypeRegistry& types) {
    engine::RegisterEngineComponents(types);
    RegisterProgressComponents(types);
    RegisterServicesComponents(types);
    RegisterPlayComponents(types);
    RegisterFrontendComponents(types);
    RegisterControlsComponents(types);
    RegisterAmbientComponents(types);
    RegisterClassicComponents(types);
}

// Every scene of the build and every template is checked before the first frame: a bad file
// stops the program here with its one message, never half way through a game.
bool OpenData(engine::World& world, const Options& options) {
    RegisterComponents(world.Types());
    std::string error;
    if (!engine::OpenGameData(world, engine::DataFolder(options.dataDir), options.build, error)) {
        world.Logger().Error(error);
        return false;
    }
    return true;
}

int RunHeadless(const Options& options) {
    engine::World world;
    world.Logger().AddSink(engine::Log::MakeConsoleSink());
    if (!OpenData(world, options)) {
        return 1;
    }
    world.Provide<engine::ProgressStore>(
        engine::SqliteProgressStore::Open(engine::ResolveSaveFolder(options.saveDir), world.Logger()));
    if (!world.Scenes().LoadNow(0)) {
        return 1;
    }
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
