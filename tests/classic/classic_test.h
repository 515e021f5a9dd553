#pragma once
// The fixture of the classic level set's tests: a fresh world with an in-memory progress store,
// the immediate-mode GUI, and test doubles of the second ad network, the links and the app.
// `destroyer::RemBox` lives for the process, so every test starts it at 0.

#include "classic/classic_module.h"
#include "classic/destroyer.h"
#include "engine/content/data_folder.h"
#include "engine/engine_components.h"
#include "engine/gui/gui.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/platform/links.h"
#include "engine/platform/second_ad_network.h"
#include "engine/store/memory_progress_store.h"
#include "tests/support/engine_test.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace classictest {

class ClassicTest : public enginetest::EngineTest {
protected:
    ClassicTest() {
        RegisterClassicComponents(world().Types());
        store = &world().Provide<engine::ProgressStore>(
            std::make_unique<engine::MemoryProgressStore>(world().Logger()));
        gui = &world().Provide<engine::Gui>(std::make_unique<engine::Gui>());
        auto fakeAds = std::make_unique<engine::FakeSecondAdNetwork>();
        ads = fakeAds.get();
        world().Provide<engine::SecondAdNetwork>(std::move(fakeAds));
        auto fakeLinks = std::make_unique<engine::FakeLinks>(world().Logger());
        links = fakeLinks.get();
        world().Provide<engine::Links>(std::move(fakeLinks));
        engine::Settings settings;
        settings.links.developerPage = "https://example.com/developer";
        settings.links.otherGameStorePage = "https://example.com/other-game";
        auto fakeApp = std::make_unique<engine::FakeApplication>(settings);
        app = fakeApp.get();
        world().Provide<engine::Application>(std::move(fakeApp));
        destroyer::RemBox = 0;
    }

    // A build of empty code scenes under `names` (the tests add content to the one they start in).
    void UseBuild(const std::vector<std::string>& names) {
        world().Scenes().SetBuild(names);
        for (const std::string& name : names) {
            world().Scenes().RegisterScene(name, [](engine::World&) {});
        }
    }

    // Whether a log line holds `text` anywhere in it.
    bool LogHas(const std::string& text) const {
        for (const std::string& line : LogTexts()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Steps frames until `condition` holds, letting a scene file that loads on a worker thread
    // finish in real time (at most 10 s): frame counts alone would race the worker.
    template <class F>
    bool StepUntilReal(F condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            StepFrames(1);
            if (world().Scenes().IsSwitchPending()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }

    int GetInt(const char* key) { return store->GetInt(key); }
    void SetInt(const char* key, int value) { store->SetInt(key, value); }

    engine::ProgressStore* store = nullptr;
    engine::Gui* gui = nullptr;
    engine::FakeSecondAdNetwork* ads = nullptr;
    engine::FakeLinks* links = nullptr;
    engine::FakeApplication* app = nullptr;
};

// The classic build as shipped in data/: its scene list and its scene files, with physics.
class ClassicDataTest : public ClassicTest {
protected:
    ClassicDataTest() {
        engine::RegisterEngineComponents(world().Types());
        world().Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>());
        // The classic scenes only: the catalogue's templates belong to the current game.
        engine::DataFolder folder;
        std::vector<std::string> scenes;
        std::string error;
        opened = engine::ReadBuildList(folder, "classic", scenes, error);
        EXPECT_TRUE(opened) << error;
        world().Scenes().SetBuild(scenes);
        world().Scenes().SetSource(engine::MakeSceneFileSource(folder, world().Types()));
    }
    bool opened = false;
};

} // namespace classictest
