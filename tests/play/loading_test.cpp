// The loading chain: the environment, then the bus of "CarNo", the handles, and the ways a load
// can fail without leaving the loading panel up.

#include "controls/controls_module.h"
#include "engine/content/content_catalogue.h"
#include "engine/engine_components.h"
#include "engine/scene/world.h"
#include "play/AddressAbleLoad.h"
#include "play/play_module.h"
#include "progress/progress_keys.h"
#include "tests/play/play_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace playtest {
namespace {

// Puts `name` into the JSON unescaped, so it must hold no quotes or backslashes. It becomes the
// root object's name, which is how the tests tell afterwards which template was loaded.
std::string BusTemplate(const std::string& name) {
    return R"({"object": {"name": ")" + name + R"(", "components": [{"type": "BusProperties"}],
               "children": [{"name": "Door"}]}})";
}

// Adds to the play scene what a real load needs: the component types the templates name, a menu to
// fall back to, and a catalogue over a temporary folder. Tests set the store's values first, then
// call Open, then Settle.
class LoadingTest : public PlayTest {
protected:
    // Two levels are enough: one test selects level index 1, the others stay on the first.
    LoadingTest() : PlayTest(2) {
        engine::RegisterEngineComponents(world().Types());
        RegisterPlayComponents(world().Types());
        RegisterControlsComponents(world().Types());
        world().Scenes().RegisterScene("Services", [](engine::World&) {});
        world().Scenes().RegisterScene("Menu", [](engine::World& w) { w.CreateObject("MenuController"); });
        // The order fixes the build indices: "Menu" is 1, the index the tests for a failed load
        // expect to be active.
        world().Scenes().SetBuild({"Services", "Menu", "MySceneMobile"});
    }

    // Opens a catalogue of the given address -> template text, then the loader component.
    void Open(const std::map<std::string, std::string>& templates) {
        engine::ContentIndex index;
        index.folder = folder.Path().string();
        // Only a label, no such file is written; the expected log texts quote it in "no address
        // ... in catalogue.json".
        index.label = "catalogue.json";
        for (const auto& [address, text] : templates) {
            std::ofstream(folder.Path() / (address + ".json")) << text;
            // Files are named relative to the folder: address "bus0" is written to, and looked up
            // as, "bus0.json".
            index.files[address] = address + ".json";
        }
        catalogue = &world().Provide<engine::ContentCatalogue>(
            std::make_unique<engine::ContentCatalogue>(world(), std::move(index)));
        // Comes last because the loader asks for the environment as soon as it is added: the first
        // test finds one request pending straight after Open. The templates and the catalogue have
        // to be in place by then.
        loader = &world().CreateObject("AddressAbleLoad").AddComponent<AddressAbleLoad>();
    }
    // Steps until the catalogue has delivered everything asked for.
    void Settle() {
        // One wait is not enough, since the bus is requested only after the town has been
        // delivered. Each round lets the worker finish and then steps a frame in which results
        // arrive and the next request can go out; twenty rounds leave room for the fallbacks too.
        for (int i = 0; i < 20; ++i) {
            catalogue->WaitUntilIdle(std::chrono::seconds(5));
            StepFrames(1);
        }
    }

    enginetest::TempFolder folder;
    // Owned by the world, and null until Open has run.
    engine::ContentCatalogue* catalogue = nullptr;
    AddressAbleLoad* loader = nullptr;
};

const char* kTown = R"({"object": {"name": "Town", "children": [{"name": "Road"}]}})";

TEST_F(LoadingTest, TheEnvironmentThenBusZeroAndTheLevelStarts) {
    // The fixture's own coach is called "bus0" as well, so the name check below could not tell the
    // two apart. Starting from null shows that the loader set the model.
    manager->busModel = nullptr;
    Open({{"environment", kTown}, {"bus0", BusTemplate("bus0")}});
    EXPECT_EQ(AddressAbleLoad::instance.Get(), loader);
    EXPECT_EQ(catalogue->PendingCount(), 1u); // the bus is asked for only once the town stands
    Settle();
    ASSERT_TRUE(world().FindObject("Town"));
    ASSERT_TRUE(manager->busModel);
    EXPECT_EQ(manager->busModel->Owner().Name(), "bus0");
    EXPECT_TRUE(manager->busModel->Owner().ActiveSelf()); // shown by the level
    EXPECT_TRUE(levels[0].properties->Owner().ActiveSelf());
    EXPECT_FALSE(loadingPanel->ActiveSelf());
    EXPECT_TRUE(loader->EnvironmentHandle().IsValid());
    EXPECT_TRUE(loader->BusHandle().IsValid());
    EXPECT_EQ(catalogue->LiveHandleCount(), 2u);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(LoadingTest, CarNoNamesTheBus) {
    store->SetInt(progress::kCarNo, 3);
    // "bus0" is offered too, so a loader that ignored "CarNo" would end with the wrong name
    // instead of with no bus.
    Open({{"environment", kTown}, {"bus0", BusTemplate("bus0")}, {"bus3", BusTemplate("bus3")}});
    Settle();
    ASSERT_TRUE(manager->busModel);
    EXPECT_EQ(manager->busModel->Owner().Name(), "bus3");
}

TEST_F(LoadingTest, ABusMissingFromTheCatalogueLoadsBusZeroWithAnError) {
    store->SetInt(progress::kCarNo, 7);
    Open({{"environment", kTown}, {"bus0", BusTemplate("bus0")}});
    Settle();
    ASSERT_TRUE(manager->busModel);
    EXPECT_EQ(manager->busModel->Owner().Name(), "bus0");
    // Exactly one error: the missing address is reported once and the load of "bus0" then goes
    // through without another.
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(
        LogContains("AddressAbleLoad: the catalogue has no bus \"bus7\" (\"CarNo\" is 7); loading \"bus0\""));
    EXPECT_FALSE(loadingPanel->ActiveSelf());
}

TEST_F(LoadingTest, ABrokenBusTemplateFallsBackToBusZero) {
    store->SetInt(progress::kCarNo, 2);
    // The address exists but its JSON breaks off after the first key, so the failure comes when
    // the template is read, not when the address is looked up as with "bus7" above.
    Open({{"environment", kTown}, {"bus0", BusTemplate("bus0")}, {"bus2", "{\"object\": "}});
    Settle();
    ASSERT_TRUE(manager->busModel);
    EXPECT_EQ(manager->busModel->Owner().Name(), "bus0");
    EXPECT_FALSE(loadingPanel->ActiveSelf());
}

TEST_F(LoadingTest, AMissingEnvironmentReturnsToTheMenu) {
    Open({{"bus0", BusTemplate("bus0")}});
    Settle();
    EXPECT_EQ(world().Scenes().ActiveBuildIndex(), 1);
    EXPECT_TRUE(
        LogContains("AddressAbleLoad: \"environment\" could not be loaded: no address \"environment\" in "
                    "catalogue.json; returning to the menu"))
        << ::testing::PrintToString(LogTexts());
}

TEST_F(LoadingTest, AMissingBusZeroReturnsToTheMenu) {
    // "bus0" is itself the fallback, so when it is missing there is nothing left to try and the
    // load ends in the menu.
    Open({{"environment", kTown}});
    Settle();
    EXPECT_EQ(world().Scenes().ActiveBuildIndex(), 1);
    EXPECT_TRUE(
        LogContains("AddressAbleLoad: \"bus0\" could not be loaded: no address \"bus0\" in catalogue.json; "
                    "returning to the menu"))
        << ::testing::PrintToString(LogTexts());
}

// The root object's name decides, not the address it was requested under. "busStop" arrives as the
// environment, yet its handle ends up as the bus handle and the environment handle stays invalid.
TEST_F(LoadingTest, AnEnvironmentNamedLikeABusIsTakenForTheBus) {
    Open({{"environment", BusTemplate("busStop")}, {"bus0", BusTemplate("bus0")}});
    Settle();
    ASSERT_TRUE(manager->busModel);
    EXPECT_EQ(manager->busModel->Owner().Name(), "busStop");
    EXPECT_EQ(catalogue->LiveHandleCount(), 1u); // no bus was asked for
    EXPECT_FALSE(loader->EnvironmentHandle().IsValid());
    EXPECT_TRUE(loader->BusHandle().IsValid());
}

TEST_F(LoadingTest, TheBusStaysHiddenUntilTheLevelShowsIt) {
    store->SetInt(progress::kLevelSelected, 1);
    levels[1].properties->SetEnabled(false); // the level's activation places nothing
    Open({{"environment", kTown}, {"bus0", BusTemplate("bus0")}});
    Settle();
    ASSERT_TRUE(manager->busModel);
    EXPECT_FALSE(manager->busModel->Owner().ActiveSelf());
    // Enabling the level's properties shows the bus within the call; no frame is stepped before
    // the check.
    levels[1].properties->SetEnabled(true);
    EXPECT_TRUE(manager->busModel->Owner().ActiveSelf());
}

TEST_F(LoadingTest, LeavingTheSceneReleasesBothHandlesOnce) {
    Open({{"environment", kTown}, {"bus0", BusTemplate("bus0")}});
    Settle();
    ASSERT_EQ(catalogue->LiveHandleCount(), 2u);
    // Deactivating the loader is enough to release both handles, at once and without a frame in
    // between.
    loader->Owner().SetActive(false);
    EXPECT_EQ(catalogue->LiveHandleCount(), 0u);
    EXPECT_FALSE(loader->EnvironmentHandle().IsValid());
    loader->Owner().SetActive(true); // no second release of anything
    loader->Owner().SetActive(false);
    EXPECT_EQ(catalogue->LiveHandleCount(), 0u);
}

TEST_F(LoadingTest, LeavingDuringTheLoadReleasesNothingAndLoadsNothing) {
    Open({{"environment", kTown}, {"bus0", BusTemplate("bus0")}});
    // The environment is still pending here. Settle then lets the worker finish, so the checks
    // cover a result that arrives after its requester has gone.
    world().Destroy(loader->Owner());
    Settle();
    EXPECT_EQ(catalogue->LiveHandleCount(), 0u);
    EXPECT_FALSE(world().FindObject("Town"));
}

} // namespace
} // namespace playtest
