#include "apps/game_boot.h"

#include "apps/ad_card.h"
#include "apps/all_components.h"
#include "apps/replay_recorder.h"
#include "engine/content/content_catalogue.h"
#include "engine/content/game_data.h"
#include "engine/content/scene_file.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/media/audio.h"
#include "engine/media/screen_effects.h"
#include "engine/media/sound_bank.h"
#include "engine/model/model_library.h"
#include "engine/model/model_renderer.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/banner_insets.h"
#include "engine/platform/desktop_ad_service.h"
#include "engine/platform/desktop_platform.h"
#include "engine/platform/haptics.h"
#include "engine/platform/local_time.h"
#include "engine/platform/settings.h"
#include "engine/store/save_folder.h"
#include "engine/store/sqlite_progress_store.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_focus.h"
#include "engine/vehicle/driving_controls.h"
#include "play/level_flow.h"
#include "play/road_networks.h"
#include "progress/progress_keys.h"
#include "services/player_settings.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

namespace busgame {

namespace {

// How long a deterministic frame waits for worker threads before it goes on regardless; a load
// takes milliseconds, so reaching this means a stuck worker, which the run then reports.
constexpr auto kWorkerPatience = std::chrono::seconds(10);

} // namespace

namespace {

bool Boot(BootedGame& game, const BootOptions& options, std::string& error);

} // namespace

std::optional<BootedGame> BootGame(const BootOptions& options, std::string& error) {
    BootedGame game;
    game.world = std::make_unique<engine::World>();
    game.log = std::make_shared<engine::CaptureSink>();
    game.world->Logger().AddSink(game.log);
    if (options.log) {
        for (const auto& sink : options.log->Sinks()) {
            game.world->Logger().AddSink(sink);
        }
    }
    if (!Boot(game, options, error)) {
        // Said once, as the game's own error line; the world goes with it.
        game.world->Logger().Error(error);
        return std::nullopt;
    }
    return game;
}

namespace {

bool Boot(BootedGame& game, const BootOptions& options, std::string& error) {
    engine::World& world = *game.world;

    // Every scene of the build and every template is checked before the first frame: a bad file
    // stops the program here with its one message, never half way through a game.
    // The models the files name are read with them, so a missing or damaged model stops the
    // program here too.
    RegisterAllComponents(world.Types());
    const engine::DataFolder folder(options.dataDir);
    std::unique_ptr<engine::ModelLibrary> models = engine::ModelLibrary::Open(folder.ModelsFolder(), error);
    if (!models) {
        return false;
    }
    const auto checkModels = [&models](const engine::SceneDescription& description, std::string& message) {
        for (const engine::StringFieldUse& use :
             engine::FindStringFields(description, engine::ModelRenderer::kTypeName, "model")) {
            if (!models->HasAddress(use.value)) {
                message = use.where + ": expected a model of " + models->TableLabel() + ", found \"" +
                          use.value + "\"";
                return false;
            }
            if (!models->Load(use.value, message)) {
                return false;
            }
        }
        return true;
    };
    if (!engine::OpenGameData(world, folder, options.build, error, checkModels)) {
        return false;
    }
    world.Provide<engine::ModelLibrary>(std::move(models));
    // The districts' roads, which the route guidance plans over: the game's own data, checked
    // like the scenes.
    auto roads = std::make_unique<RoadNetworks>();
    if (!roads->ReadFolder(folder.Root() + "/districts", error)) {
        return false;
    }
    world.Provide<RoadNetworks>(std::move(roads));
    // The sound table and every sound it names, checked like the scenes: a missing or broken sound
    // file stops the start with its name.
    auto sounds = std::make_unique<engine::SoundBank>();
    if (!engine::LoadSoundBank(engine::SoundTableFile(folder.Root()), *sounds, error)) {
        return false;
    }
    engine::DesktopPlatformOptions platform;
    if (std::filesystem::exists(folder.SettingsFile()) &&
        !engine::LoadSettingsFile(folder.SettingsFile(), platform.settings, error)) {
        return false;
    }
    const std::filesystem::path saveFolder = engine::ResolveSaveFolder(options.saveDir);
    engine::SaveFolderLock::Result lock = engine::SaveFolderLock::Acquire(saveFolder);
    if (lock.status == engine::SaveFolderLock::Status::InUse ||
        lock.status == engine::SaveFolderLock::Status::Refused) {
        error = "busgame: " + lock.message;
        return false;
    }
    // NotLocked: the folder cannot be written at all, and the store says so when it opens.
    game.saveLock = std::move(lock.lock);
    if (options.log) {
        options.log->OnSaveFolderTaken();
    }
    platform.saveFolder = saveFolder.string();
    // A seed is always chosen here, so that a replay can give the same one again.
    game.seed = options.seed ? *options.seed : std::random_device{}();
    platform.randomSeed = game.seed;
    if (options.deterministic) {
        platform.ads.loadDelaySeconds = 0.0;
        platform.ads.initDelaySeconds = 0.0;
    }

    // Input comes before the services that read it (the driving controls, UI events, the GUI);
    // the driving controls and the screen effects before any scene, whose components find them
    // when they are enabled.
    world.Provide<engine::Input>(std::make_unique<engine::Input>());
    world.Provide<engine::DrivingControls>(std::make_unique<engine::DrivingControls>());
    world.Provide<engine::UiEvents>(std::make_unique<engine::UiEvents>(world));
    world.Provide<engine::UiFocus>(std::make_unique<engine::UiFocus>(world));
    world.Provide<engine::Gui>(std::make_unique<engine::Gui>());
    world.Provide<engine::Audio>(std::make_unique<engine::Audio>(&world.Logger()));
    world.Provide<engine::ScreenEffects>(std::make_unique<engine::ScreenEffects>());
    world.Provide<engine::SoundBank>(std::move(sounds));
    world.Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>());
    // The keys the game reads, and no others: a stranger in the save (a hand edit, another
    // program's row) costs the game nothing and goes into no replay.
    world.Provide<engine::ProgressStore>(engine::SqliteProgressStore::Open(
        saveFolder, world.Logger(), [](std::string_view key) { return progress::KeyType(key).has_value(); }));
    platform.ads.ads = options.ads.value_or(engine::DesktopAds::None); // the setting's below
    engine::ProvideDesktopPlatform(world, platform);
    // After the ad service: the UI keeps clear of the banners it shows.
    world.Provide<engine::BannerInsets>(std::make_unique<engine::BannerInsets>());
    // The game's haptics are felt on the game pad, wherever the input has one (the window's).
    world.Get<engine::Haptics>().SetRumbleOutput([&world](float strength, float seconds) {
        if (auto* input = world.Find<engine::Input>()) {
            input->RumblePad(strength, seconds);
        }
    });
    // Deterministic runs load in line: a worker would only be waited for, at the cost of a
    // hand-off between threads for every load.
    world.Scenes().SetWaitForAsyncLoads(options.deterministic);
    world.Get<engine::ContentCatalogue>().SetReadInLine(options.deterministic);
    world.Provide<DesktopAdCard>(std::make_unique<DesktopAdCard>(world));
    // Before the recorder and every scene: what listens to the level's flow hears it from the start.
    world.Provide<LevelFlow>(std::make_unique<LevelFlow>());
    if (options.recordReplays) {
        ReplayHeader header;
        header.program = BUSGAME_VERSION;
        header.build = options.build;
        header.data = DataFingerprint(options.dataDir);
        header.seed = game.seed;
        header.store = world.Get<engine::ProgressStore>().ListEntries();
        // Last, so that it sees each frame end after every other service.
        auto recorder =
            std::make_unique<ReplayRecorder>(world, saveFolder, std::move(header), options.replayLimits);
        game.recorder = recorder.get();
        world.Provide<engine::LocalClock>(std::make_unique<RecordingLocalClock>(
            std::make_unique<engine::SystemLocalClock>(), *game.recorder));
        world.Provide<ReplayRecorder>(std::move(recorder));
        if (options.ads) {
            // Chosen for this game alone, not kept in the progress: the replay takes the choice
            // before its first frame, as the playtest command of the same words.
            game.recorder->RecordAction({"ads", *options.ads == engine::DesktopAds::Demo ? "demo" : "none"});
        }
    }
    if (options.beforeFirstScene) {
        options.beforeFirstScene(game);
    }
    // The player's settings from the store (a replay's own, put in place just above).
    player_settings::Apply(world);
    if (!options.ads) {
        auto& ads = static_cast<engine::DesktopAdService&>(world.Get<engine::AdService>());
        ads.SetAds(progress::DemoAds(world.Get<engine::ProgressStore>()) ? engine::DesktopAds::Demo
                                                                         : engine::DesktopAds::None);
    }

    if (world.Scenes().Build().empty()) {
        error = "busgame: [" + folder.BuildFile(options.build) + "] the build lists no scene to play";
        return false;
    }
    if (!world.Scenes().LoadNow(0)) {
        error = "busgame: [" + folder.BuildFile(options.build) + "] build index 0 (\"" +
                world.Scenes().Build().front() + "\") cannot be loaded";
        return false;
    }
    return true;
}

} // namespace

void StepHeadless(engine::World& world, bool deterministic, std::optional<double> realSeconds) {
    if (deterministic) {
        // Nothing to wait for when the catalogue reads in line (a deterministic boot); a world set
        // up otherwise still gets its loads at the same frames.
        if (auto* catalogue = world.Find<engine::ContentCatalogue>();
            catalogue && catalogue->PendingCount() > 0) {
            catalogue->WaitUntilIdle(std::chrono::duration_cast<std::chrono::milliseconds>(kWorkerPatience));
        }
        if (auto* ads = world.Find<engine::AdService>()) {
            const auto giveUp = std::chrono::steady_clock::now() + kWorkerPatience;
            for (;;) {
                ads->RunDueWork(); // the work itself, where the build has no worker threads
                if (ads->PendingWork() == 0 || std::chrono::steady_clock::now() >= giveUp) {
                    break;
                }
                std::this_thread::yield();
            }
        }
    }
    if (realSeconds) {
        world.Step(*realSeconds);
    } else {
        world.Step();
    }
}

} // namespace busgame
