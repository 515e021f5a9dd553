// The shipped menu scene from a fresh save, driven as a player drives it: presses at the centres
// of the buttons on a 1920 x 1080 screen, through the services scene at build index 0, the menu,
// the showroom and the loading screen into the gameplay scene.

#include "apps/all_components.h"
#include "engine/content/content_catalogue.h"
#include "engine/content/data_folder.h"
#include "engine/content/game_data.h"
#include "engine/input/input.h"
#include "engine/media/audio.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/platform/haptics.h"
#include "engine/platform/links.h"
#include "engine/platform/loading_screen.h"
#include "engine/platform/settings.h"
#include "engine/store/memory_progress_store.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "frontend/MainMenuScript.h"
#include "play/GameManager.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

// Runs the shipped menu against in-memory and fake services and checks what the player would see,
// hear and have saved. SetUp opens the real game data and fills the world with services; a test
// may then change the store or a fake before OpenMenu goes from build index 0 to the menu. From
// there Press turns an object's path into a click at a screen point, TextAt and IsShown read the
// scene back, and PlayGameplayScene steps frames until the chosen bus is in play. The world owns
// the services, while the menu and the game manager are reached through their static instances.
class MenuSceneTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        engine::TypeRegistry& types = world().Types();
        // The component types must be known before a scene is loaded, as the scenes are built from
        // data.
        busgame::RegisterAllComponents(types);
        const engine::DataFolder data;
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on pointers
        // that were never filled.
        ASSERT_TRUE(engine::OpenGameData(world(), data, "current", error)) << error;
        engine::Settings settings;
        ASSERT_TRUE(engine::LoadSettingsFile(data.SettingsFile(), settings, error)) << error;
        // Kept so that the opened link can be compared with the settings the game reads, not with
        // a second copy of the address.
        storePage = settings.links.storePage;

        // A new, empty store for each test is what makes the save a fresh one.
        store = &static_cast<engine::MemoryProgressStore&>(world().Provide<engine::ProgressStore>(
            std::make_unique<engine::MemoryProgressStore>(world().Logger())));
        audio = &world().Provide<engine::Audio>(std::make_unique<engine::Audio>());
        links = &static_cast<engine::FakeLinks&>(
            world().Provide<engine::Links>(std::make_unique<engine::FakeLinks>(world().Logger())));
        // The fake counts the calls to quit, so the Exit button can be pressed without ending the
        // test run.
        app = &static_cast<engine::FakeApplication&>(
            world().Provide<engine::Application>(std::make_unique<engine::FakeApplication>(settings)));
        loader = &world().Provide<engine::LoadingScreenLoader>(
            std::make_unique<engine::LoadingScreenLoader>(world()));
        ui = &world().Provide<engine::UiEvents>(std::make_unique<engine::UiEvents>(world()));
        world().Provide<engine::Haptics>(std::make_unique<engine::FakeHaptics>());
        world().Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>());
        // Button rectangles are in these pixels. The volume drag turns y over with the same 1080,
        // so the two must change together.
        world().Screen() = engine::Display{1920, 1080};
    }

    // Starts the game at build index 0 and steps into the menu.
    void OpenMenu() {
        ASSERT_TRUE(world().Scenes().LoadNow(0));
        EXPECT_EQ(world().Scenes().ActiveName(), "Services");
        // The services scene brings up the menu by itself as the world steps; the test only waits
        // for it.
        ASSERT_TRUE(StepUntil([&] { return world().Scenes().ActiveName() == "Menu"; }, 10));
        StepFrames(1); // the menu's start-up
        ASSERT_TRUE(MainMenuScript::instance);
    }

    // A press and release at the centre of the button at `path`, as the player makes it.
    engine::UiEvents::ClickResult Press(const std::string& path) {
        // The path serves only to find the rectangle. A wrong one is reported here by name, and
        // the NotFound that follows also fails the caller's own check.
        engine::SceneObject* object = world().FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        EXPECT_NE(button, nullptr) << path;
        engine::Rect rect;
        if (!button || !button->GetScreenRect(rect)) {
            return engine::UiEvents::ClickResult::NotFound;
        }
        // The click is given to a point and not to the button, so the UI decides what is hit. A
        // button at (100, 50), 200 wide and 80 high, is pressed at (200, 90).
        return ui->ClickAt({rect.x + rect.width / 2, rect.y + rect.height / 2});
    }

    std::string TextAt(const std::string& path) {
        engine::SceneObject* object = world().FindObject(path);
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        // Names the path instead of giving back an empty string, so that a check for "" cannot
        // pass on a text that is not there.
        return text ? text->text : "<no text at " + path + ">";
    }
    bool IsShown(const std::string& path) {
        engine::SceneObject* object = world().FindObject(path);
        // The object's parents count too: a button on a closed panel is not shown, even if it is
        // switched on itself. A path that finds nothing also counts as not shown.
        return object && object->ActiveInHierarchy();
    }
    void ExpectBusShown(int bus) {
        // Looks at every bus, so the others must be hidden as well: for bus 4, Bus4 is shown and
        // Bus0 to Bus3 are not.
        for (int k = 0; k < MainMenuScript::kBusCount; ++k) {
            EXPECT_EQ(IsShown("Showroom/Bus" + std::to_string(k)), k == bus) << "bus " << k;
        }
    }
    // Steps until the gameplay scene plays with its bus loaded and the loading screen down. Scene
    // files and content are read on worker threads, so frames are spaced out while they are read.
    // The name of the bus that plays, or "" when none came.
    std::string PlayGameplayScene() {
        // The limit turns a scene that never comes into a failure instead of a hang. With 1 ms of
        // sleep in each frame, 5000 frames give the worker threads at least 5 seconds.
        for (int frame = 0; frame < 5000; ++frame) {
            // All the conditions are needed, since the scene can be the active one before its bus
            // is loaded. The instance is tested before its bus model is read.
            if (world().Scenes().ActiveName() == "MySceneMobile" && !loader->IsLoading() &&
                GameManager::instance && GameManager::instance->busModel) {
                return GameManager::instance->busModel->Owner().Name();
            }
            world().Step();
            // Up to 50 ms for the reading to finish, so that the frames are not used up while the
            // content is still on its way.
            if (auto* catalogue = world().Find<engine::ContentCatalogue>()) {
                catalogue->WaitUntilIdle(std::chrono::milliseconds(50));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Running out of frames is no check in itself, so the failure is added by hand, with what
        // is needed to tell which part was late.
        ADD_FAILURE() << "still in \"" << world().Scenes().ActiveName() << "\", loading screen "
                      << (loader->IsLoading() ? "up" : "down") << ", log "
                      << ::testing::PrintToString(LogTexts());
        return "";
    }

    engine::MemoryProgressStore* store = nullptr;
    engine::Audio* audio = nullptr;
    engine::FakeLinks* links = nullptr;
    engine::FakeApplication* app = nullptr;
    engine::LoadingScreenLoader* loader = nullptr;
    engine::UiEvents* ui = nullptr;
    std::string storePage;
};

using Click = engine::UiEvents::ClickResult;

TEST_F(MenuSceneTest, FreshSaveStartsLevelOneWithBusZero) {
    OpenMenu();
    // Counted while the menu is open, to be held against the gameplay scene's levels at the end.
    const std::size_t levelButtons = MainMenuScript::instance->m_Levels.size();
    EXPECT_EQ(TextAt("Canvas/CoinBar/Coins"), "0");
    // Nothing is stored under "Volume" yet. A missing key reads as 0, as the drag test shows, so
    // using that number as it stands would start the game silent.
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
    const auto& started = audio->Started();
    EXPECT_TRUE(std::any_of(started.begin(), started.end(), [](const auto& s) {
        return s.clip == "music" && s.loop;
    })) << "the background music plays";

    EXPECT_EQ(Press("Canvas/MenuPanel/StartButton"), Click::Clicked);
    EXPECT_FALSE(IsShown("Canvas/MenuPanel"));
    // The locked button is hit but refuses the press, and the panel stays open for the Level1
    // press below.
    EXPECT_EQ(Press("Canvas/LevelSelectionPanel/Levels/Level2"), Click::NotInteractable)
        << "locked on a fresh save";
    EXPECT_TRUE(IsShown("Canvas/LevelSelectionPanel/Levels/Level2/Lock"));
    EXPECT_FALSE(IsShown("Canvas/LevelSelectionPanel/Levels/Level1/Lock"));
    EXPECT_EQ(Press("Canvas/LevelSelectionPanel/Levels/Level1"), Click::Clicked);

    EXPECT_TRUE(IsShown("Canvas/CarSelectionPanel"));
    ExpectBusShown(0);
    // Round the showroom and the panels once, back to the same choice.
    EXPECT_EQ(Press("Canvas/CarSelectionPanel/PreviousButton"), Click::Clicked);
    // Going back from bus 0 wraps round to the last one, 4. The Next press below leaves 4 again,
    // and bus 0 is back when the showroom is next looked at.
    ExpectBusShown(4);
    EXPECT_EQ(TextAt("Canvas/CarSelectionPanel/PriceLine"), "Need to Buy for price of 15000$");
    EXPECT_EQ(Press("Canvas/CarSelectionPanel/NextButton"), Click::Clicked);
    EXPECT_EQ(Press("Canvas/CarSelectionPanel/BackButton"), Click::Clicked);
    EXPECT_TRUE(IsShown("Canvas/LevelSelectionPanel"));
    EXPECT_EQ(Press("Canvas/LevelSelectionPanel/BackButton"), Click::Clicked);
    EXPECT_TRUE(IsShown("Canvas/MenuPanel"));
    EXPECT_EQ(Press("Canvas/MenuPanel/StartButton"), Click::Clicked);
    EXPECT_EQ(Press("Canvas/LevelSelectionPanel/Levels/Level1"), Click::Clicked);
    ExpectBusShown(0);
    // Bus 0 needs no buying: on an empty store it already offers "Select" and shows no price.
    EXPECT_EQ(TextAt("Canvas/CarSelectionPanel/ActionButton/Label"), "Select");
    EXPECT_EQ(TextAt("Canvas/CarSelectionPanel/PriceLine"), "");
    EXPECT_EQ(Press("Canvas/CarSelectionPanel/ActionButton"), Click::Clicked);
    // The press only starts the load; the frames that finish it are stepped in PlayGameplayScene.
    EXPECT_TRUE(loader->IsLoading());

    EXPECT_EQ(PlayGameplayScene(), "bus0");
    EXPECT_FALSE(loader->LastLoadFailed());
    // Levels count from 0 in the code and from 1 on the buttons, so Level1 is number 0.
    EXPECT_EQ(GameManager::LevelNumber, 0);
    EXPECT_EQ(GameManager::instance->levels.size(), levelButtons) << "one level button per level";
    EXPECT_EQ(store->GetInt("LevelSelected"), 0);
    EXPECT_EQ(store->GetInt("CarNo"), 0);
    // Checked last, so it covers the whole way from the services scene to the gameplay scene.
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(MenuSceneTest, BuyingBusTwoAndSelectingItPlaysThatBus) {
    // Written before the menu opens, because it shows the coins at start-up. 7500 pays the 7000
    // for bus 2 and leaves 500, and an unlocked level of 2 opens Level3, whose index is 2.
    store->SetInt("TotalCoins", 7500);
    store->SetInt("LevelUnlocked", 2);
    OpenMenu();
    EXPECT_EQ(TextAt("Canvas/CoinBar/Coins"), "7500");
    EXPECT_EQ(Press("Canvas/MenuPanel/StartButton"), Click::Clicked);
    EXPECT_EQ(Press("Canvas/LevelSelectionPanel/Levels/Level3"), Click::Clicked);
    EXPECT_EQ(store->GetInt("LevelSelected"), 2);

    EXPECT_EQ(Press("Canvas/CarSelectionPanel/NextButton"), Click::Clicked);
    EXPECT_EQ(Press("Canvas/CarSelectionPanel/NextButton"), Click::Clicked);
    ExpectBusShown(2);
    EXPECT_EQ(TextAt("Canvas/CarSelectionPanel/ActionButton/Label"), "Buy");
    EXPECT_EQ(TextAt("Canvas/CarSelectionPanel/PriceLine"), "Need to Buy for price of 7000$");

    // One button does two jobs. The first press buys: it takes the coins, sets "Buy2" and turns
    // its own label to "Select". Only the second press chooses the bus and starts the load.
    EXPECT_EQ(Press("Canvas/CarSelectionPanel/ActionButton"), Click::Clicked);
    EXPECT_EQ(store->GetInt("TotalCoins"), 500);
    EXPECT_EQ(store->GetInt("Buy2"), 1);
    EXPECT_EQ(TextAt("Canvas/CoinBar/Coins"), "500");
    EXPECT_EQ(TextAt("Canvas/CarSelectionPanel/ActionButton/Label"), "Select");
    EXPECT_FALSE(loader->IsLoading()) << "buying does not start the game";

    EXPECT_EQ(Press("Canvas/CarSelectionPanel/ActionButton"), Click::Clicked);
    EXPECT_EQ(PlayGameplayScene(), "bus2");
    EXPECT_EQ(GameManager::LevelNumber, 2);
    EXPECT_EQ(store->GetInt("CarNo"), 2);
    EXPECT_EQ(ErrorCount(), 0);
}

// The player's drag of the volume slider: the sound follows the pointer, and "Volume" is stored
// when the pointer lets go, not at each step.
TEST_F(MenuSceneTest, DraggingTheVolumeSliderStoresTheVolumeWhenReleased) {
    // Only this test needs the input service, since Press hands its clicks straight to the UI. A
    // drag has to come in as pointer moves over several frames.
    engine::Input& input = world().Provide<engine::Input>(std::make_unique<engine::Input>());
    OpenMenu();
    ASSERT_EQ(Press("Canvas/MenuPanel/SettingsButton"), Click::Clicked);
    engine::SceneObject* object = world().FindObject("Canvas/MenuPanel/SettingsPanel/VolumeSlider");
    ASSERT_NE(object, nullptr);
    engine::Rect rect;
    ASSERT_TRUE(object->GetComponent<engine::Slider>()->GetScreenRect(rect));
    // A slider whose centre lies 300 below the top edge is at y = 1080 - 300 = 780 for the input.
    const float y = 1080.0f - (rect.y + rect.height / 2); // the input counts y up from the bottom
    const auto at = [&](float fraction) { return engine::Vec2{rect.x + rect.width * fraction, y}; };

    // The pointer moves first and goes down second, so that the press lands on the slider.
    input.Script().PointerMove(at(0.9f));
    input.Script().PointerDown();
    StepFrames(1);
    // Runs 0.85, 0.80 and so on towards 0.3. Rounding in the repeated subtraction decides whether
    // 0.30 itself is still taken, so the last check allows 0.05 either way.
    for (float fraction = 0.85f; fraction > 0.3f; fraction -= 0.05f) {
        input.Script().PointerMove(at(fraction));
        StepFrames(1);
        // The fraction becomes a pixel position and is turned back into a value, hence the small
        // tolerance.
        EXPECT_NEAR(audio->MasterVolume(), fraction, 1e-4f);
        EXPECT_FLOAT_EQ(store->GetFloat("Volume"), 0.0f) << "not stored before the release";
    }
    input.Script().PointerUp();
    StepFrames(1);
    // What is stored must be the volume last heard, wherever exactly the drag ended.
    EXPECT_NEAR(store->GetFloat("Volume"), audio->MasterVolume(), 1e-6f);
    EXPECT_NEAR(store->GetFloat("Volume"), 0.3f, 0.05f);
}

TEST_F(MenuSceneTest, SettingsLinksAndExitAreWiredInTheScene) {
    OpenMenu();
    EXPECT_FALSE(IsShown("Canvas/MenuPanel/SettingsPanel"));
    EXPECT_EQ(Press("Canvas/MenuPanel/SettingsButton"), Click::Clicked);
    ASSERT_TRUE(IsShown("Canvas/MenuPanel/SettingsPanel"));
    // Set by path and not dragged, so there is no release to wait for: the volume is heard and
    // stored at once.
    EXPECT_TRUE(ui->SetSliderValue("Canvas/MenuPanel/SettingsPanel/VolumeSlider", 0.3f));
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(store->GetFloat("Volume"), 0.3f);

    EXPECT_EQ(Press("Canvas/MenuPanel/SettingsPanel/SoundOff"), Click::Clicked);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.0f);
    // Sound on means full volume, not the 0.3 set before it was turned off.
    EXPECT_EQ(Press("Canvas/MenuPanel/SettingsPanel/SoundOn"), Click::Clicked);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
    EXPECT_EQ(Press("Canvas/MenuPanel/SettingsPanel/MusicOff"), Click::Clicked);
    // The music is switched through its scene object, so whether BgMusic is shown tells whether it
    // is on.
    EXPECT_FALSE(IsShown("BgMusic"));
    EXPECT_EQ(Press("Canvas/MenuPanel/SettingsPanel/MusicOn"), Click::Clicked);
    EXPECT_TRUE(IsShown("BgMusic"));
    EXPECT_EQ(Press("Canvas/MenuPanel/SettingsPanel/CloseButton"), Click::Clicked);
    EXPECT_FALSE(IsShown("Canvas/MenuPanel/SettingsPanel"));

    EXPECT_EQ(Press("Canvas/MenuPanel/RateButton"), Click::Clicked);
    EXPECT_EQ(Press("Canvas/MenuPanel/MoreButton"), Click::Clicked);
    // The count is asserted before the first entry is read. Rate was pressed first, so its link is
    // entry 0.
    ASSERT_EQ(links->Opened().size(), 2u);
    EXPECT_EQ(links->Opened()[0], storePage);

    EXPECT_EQ(Press("Canvas/MenuPanel/ExitButton"), Click::Clicked);
    ASSERT_TRUE(IsShown("Canvas/MenuPanel/ExitDialog"));
    // "No" is tried first and must leave the count at 0, so that the 1 at the end can only come
    // from "Yes".
    EXPECT_EQ(Press("Canvas/MenuPanel/ExitDialog/NoButton"), Click::Clicked);
    EXPECT_FALSE(IsShown("Canvas/MenuPanel/ExitDialog"));
    EXPECT_EQ(app->QuitCount(), 0);
    EXPECT_EQ(Press("Canvas/MenuPanel/ExitButton"), Click::Clicked);
    EXPECT_EQ(Press("Canvas/MenuPanel/ExitDialog/YesButton"), Click::Clicked);
    EXPECT_EQ(app->QuitCount(), 1);
}

// In a page the browser closes the tab: the menu offers no Exit there, and the rest stays.
TEST_F(MenuSceneTest, NoExitWhereTheGameCannotEndItself) {
    // Set before the menu opens, because the Exit button has to be hidden by the time its start-up
    // is over.
    app->canQuit = false;
    OpenMenu();
    EXPECT_FALSE(IsShown("Canvas/MenuPanel/ExitButton"));
    EXPECT_TRUE(IsShown("Canvas/MenuPanel/StartButton"));
    EXPECT_TRUE(IsShown("Canvas/MenuPanel/SettingsButton"));
}

TEST_F(MenuSceneTest, EveryLevelOfTheGameplaySceneHasAButtonAndAllOpenAfterTheLast) {
    // In the buying test a stored 2 opened the level at index 2; 100 is meant to reach past the
    // end of the list, so that every button is open.
    store->SetInt("LevelUnlocked", 100);
    OpenMenu();
    const MainMenuScript& menu = *MainMenuScript::instance;
    // With an empty list the loop below would pass without checking anything.
    ASSERT_GE(menu.m_Levels.size(), 1u);
    EXPECT_EQ(Press("Canvas/MenuPanel/StartButton"), Click::Clicked);
    for (std::size_t j = 0; j < menu.m_Levels.size(); ++j) {
        // An entry may refer to nothing, so it is tested before it is followed.
        ASSERT_TRUE(menu.m_Levels[j]);
        const engine::SceneObject& level = *menu.m_Levels[j];
        EXPECT_EQ(level.Name(), "Level" + std::to_string(j + 1));
        EXPECT_TRUE(level.GetComponent<engine::Button>()->interactable) << j;
        // The child is taken by position and so has to stay first under its button. ActiveSelf
        // asks for its own switch, whatever the panels above it do.
        EXPECT_FALSE(level.ChildObject(0).ActiveSelf()) << j;
        // Each button passes its list position.
        const auto& onClick = level.GetComponent<engine::Button>()->onClick;
        // Exactly one action: a second would run on the same press, and with none there would be
        // no entry 0 to read.
        ASSERT_EQ(onClick.size(), 1u);
        EXPECT_EQ(onClick[0].operation, "MissionSelection");
        // The button named Level3 must pass 2, the number the buying test finds under
        // "LevelSelected". std::get throws if the argument holds anything but an int, which fails
        // the test as well.
        EXPECT_EQ(std::get<int>(onClick[0].argument), static_cast<int>(j));
    }
}

} // namespace
