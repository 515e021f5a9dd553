// The classic list menu and its small companions: button flags, the opening overlays by "Next",
// the level operations, the panel and link operations, and the pass-through loading scenes.

#include "classic/Loading.h"
#include "classic/LoadingAd.h"
#include "classic/MenuManager.h"
#include "classic/mains.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "progress/progress_keys.h"
#include "tests/classic/classic_test.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using classictest::ClassicTest;

// Runs the list menu against a hand-built scene and checks what it writes to the progress store,
// the log and its panels. A test sets its progress keys, calls MakeMenu and steps a frame, on
// which the menu reads "Next" and picks an opening overlay. Level operations are then called
// directly, as a button would call them. Overlay times are checked from both sides, just before
// and just after the expected end. The remaining tests put a single component into a world and
// check where it leads or what it stores.
class MenuManagerTest : public ClassicTest {
protected:
    // The order of the build matters: ClassicLevel has index 1, which is the index the level
    // operations load. The menu itself is not made here, so a test can still set keys before the
    // menu's first frame.
    MenuManagerTest() {
        UseBuild({"ClassicMenu", "ClassicLevel"});
        world().Scenes().LoadNow("ClassicMenu");
    }

    // The menu as its scene wires it: both panels, the overlay (off), the caption, 23 buttons.
    MenuManager& MakeMenu() {
        engine::World& w = world();
        engine::SceneObject& canvas = w.CreateObject("Canvas");
        mainPanel = &w.CreateObject("MainPanel", &canvas);
        selection = &w.CreateObject("LevelSelection", &canvas);
        selection->SetActive(false);
        overlay = &w.CreateObject("Loading", &canvas);
        overlay->SetActive(false);
        // The caption is a child of the overlay, so it is visible only while the overlay is on.
        engine::SceneObject& caption = w.CreateObject("Levelstext", overlay);
        captionText = &caption.AddComponent<engine::Text>();
        menu = &w.CreateObject("MenuManager").AddComponent<MenuManager>();
        menu->MainPanel = engine::Ref<engine::SceneObject>(mainPanel);
        menu->LevelSelection = engine::Ref<engine::SceneObject>(selection);
        menu->Loading = engine::Ref<engine::SceneObject>(overlay);
        menu->Levelstext = engine::Ref<engine::SceneObject>(&caption);
        // The array begins with BL2, so level n is at n - 2: level 2 at 0 and level 24 at 22. The
        // buttons array is indexed by the level itself, and its entries 0 and 1 stay null.
        engine::Ref<engine::Button>* fields[] = {
            &menu->BL2,  &menu->BL3,  &menu->BL4,  &menu->BL5,  &menu->BL6,  &menu->BL7,
            &menu->BL8,  &menu->BL9,  &menu->BL10, &menu->BL11, &menu->BL12, &menu->BL13,
            &menu->BL14, &menu->BL15, &menu->BL16, &menu->BL17, &menu->BL18, &menu->BL19,
            &menu->BL20, &menu->BL21, &menu->BL22, &menu->BL23, &menu->BL24};
        for (int level = 2; level <= 24; ++level) {
            auto& button =
                w.CreateObject("Level" + std::to_string(level), selection).AddComponent<engine::Button>();
            buttons[level] = &button;
            *fields[level - 2] = engine::Ref<engine::Button>(&button);
        }
        return *menu;
    }

    engine::SceneObject* mainPanel = nullptr;
    engine::SceneObject* selection = nullptr;
    engine::SceneObject* overlay = nullptr;
    engine::Text* captionText = nullptr;
    MenuManager* menu = nullptr;
    engine::Button* buttons[25] = {};
};

TEST_F(MenuManagerTest, ButtonsFollowTheirFlagsEveryFrame) {
    SetInt("Level7", 2); // only 1 unlocks
    SetInt("Level12", -1);
    SetInt("Level24", 1);
    MakeMenu();
    StepFrames(1);
    // Keys that were never stored read as 0 and count as locked, like the 2 and the -1 above. The
    // buttons lie under the selection panel, which is still off, and are updated all the same.
    for (int level = 2; level <= 24; ++level) {
        EXPECT_EQ(buttons[level]->interactable, level == 24) << "BL" << level;
    }
    // A flag changed while the menu is open shows on the next frame, both ways.
    SetInt("Level9", 1);
    SetInt("Level24", 0);
    StepFrames(1);
    EXPECT_TRUE(buttons[9]->interactable);
    EXPECT_FALSE(buttons[24]->interactable);
    // Rewritten every frame: a button switched on by code is put back by the flag.
    buttons[7]->interactable = true;
    StepFrames(1);
    EXPECT_FALSE(buttons[7]->interactable);
}

// No "Next" is stored here, which reads as 0. The steps of 3.9 and 0.2 s place the overlay's end
// at about four seconds. The clock is slowed first to show that the menu sets it back to 1.
TEST_F(MenuManagerTest, NextZeroShowsTheLongOverlay) {
    world().Clock().SetTimeScale(0.5f);
    MakeMenu();
    StepFrames(1);
    EXPECT_EQ(world().Clock().TimeScale(), 1.0f);
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_TRUE(mainPanel->ActiveSelf());
    StepSeconds(3.9);
    EXPECT_TRUE(overlay->ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_EQ(GetInt("Next"), 0);
}

TEST_F(MenuManagerTest, NextOneHidesTheMainPanelBehindTheShortOverlayOnce) {
    SetInt("Next", 1);
    MakeMenu();
    StepFrames(1);
    EXPECT_FALSE(mainPanel->ActiveSelf());
    EXPECT_TRUE(overlay->ActiveSelf());
    // The 1 is used up on the first frame, so the next opening gets the long overlay again unless
    // something stores it anew.
    EXPECT_EQ(GetInt("Next"), 0);
    StepSeconds(0.9);
    EXPECT_TRUE(overlay->ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_FALSE(mainPanel->ActiveSelf()); // the overlay's end does not bring it back
}

// Only 0 and 1 have an opening of their own. A 5 leaves the panels alone and is not reset, unlike
// the 1.
TEST_F(MenuManagerTest, OtherNextValuesStartNoOverlayAndStayStored) {
    SetInt("Next", 5);
    MakeMenu();
    StepFrames(2);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_TRUE(mainPanel->ActiveSelf());
    EXPECT_EQ(GetInt("Next"), 5);
}

TEST_F(MenuManagerTest, LevelOneStoresTheLevelShowsTheCaptionAndLoadsBuildIndexOne) {
    MakeMenu();
    StepFrames(1);
    // Nothing is stored under "Level1", and the level starts all the same: the first level needs
    // no flag.
    menu->Level1();
    EXPECT_EQ(GetInt("Level"), 1); // stored before the scene request, so the level scene sees it
    EXPECT_EQ(captionText->text, "Level 1");
    EXPECT_TRUE(overlay->ActiveSelf());
    // The operation only requests the scene, so the test steps until the switch has happened, up
    // to a limit.
    ASSERT_TRUE(StepUntil([&] { return world().Scenes().ActiveName() == "ClassicLevel"; }, 30));
    EXPECT_EQ(world().Scenes().ActiveBuildIndex(), 1);
}

TEST_F(MenuManagerTest, OverlayOfALevelEndsAfterEightSecondsWhenTheSceneStays) {
    // A build whose index 1 cannot load: the menu stays, and so does its overlay for 8 s.
    world().Scenes().SetBuild({"ClassicMenu"});
    // Without this flag Level5 would do nothing and there would be no overlay to time.
    SetInt("Level5", 1);
    MakeMenu();
    // The opening overlay uses the same object and ends after about four seconds. Waiting past it
    // makes sure that the overlay seen below belongs to the level.
    StepSeconds(4.5); // past the opening overlay
    menu->Level5();
    EXPECT_EQ(GetInt("Level"), 5);
    EXPECT_EQ(captionText->text, "Level 5");
    StepSeconds(7.9);
    EXPECT_TRUE(overlay->ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(overlay->ActiveSelf());
}

TEST_F(MenuManagerTest, LockedLevelsDoNothing) {
    SetInt("Level7", 2);
    MakeMenu();
    StepSeconds(4.5);
    // Drops what the opening may have logged, so the check below covers only the two locked calls.
    log().Clear();
    menu->Level7();
    menu->Level24();
    EXPECT_EQ(GetInt("Level"), 0);
    EXPECT_EQ(captionText->text, "");
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_TRUE(LogTexts().empty());
    // A request made late would show up only after some frames, so a few are stepped before
    // asking.
    StepFrames(3);
    EXPECT_FALSE(world().Scenes().IsSwitchPending());
}

TEST_F(MenuManagerTest, LevelThirteenLogsWhynLockedOrNot) {
    MakeMenu();
    StepSeconds(4.5);
    log().Clear();
    menu->Level13();
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"whyn"});
    EXPECT_EQ(GetInt("Level"), 0);
    EXPECT_FALSE(overlay->ActiveSelf());

    // No frame is stepped between this and the call, so the operation must read the flag from the
    // store and not rely on the button, which is still switched off.
    SetInt("Level13", 1);
    menu->Level13();
    EXPECT_TRUE(LogContains("whyn"));
    EXPECT_EQ(GetInt("Level"), 13);
    EXPECT_EQ(captionText->text, "Level 13");
}

TEST_F(MenuManagerTest, PlayAndBackSwitchPanels) {
    MakeMenu();
    StepFrames(1);
    menu->Play();
    EXPECT_FALSE(mainPanel->ActiveSelf());
    EXPECT_TRUE(selection->ActiveSelf());
    EXPECT_TRUE(LogContains("yeaj"));

    // Set to 1 so that the reset by Back can be seen; the opening has already left a 0 here.
    SetInt("Next", 1);
    menu->Back();
    // Shown without asking whether one is ready, then the next is loaded.
    EXPECT_EQ(ads->Calls(), (std::vector<std::string>{"show", "load"}));
    EXPECT_EQ(GetInt("Next"), 0);
    EXPECT_FALSE(selection->ActiveSelf());
    EXPECT_TRUE(mainPanel->ActiveSelf());
}

TEST_F(MenuManagerTest, LinksAndExit) {
    MakeMenu();
    StepFrames(1);
    menu->RateUs();
    menu->More();
    EXPECT_EQ(links->Opened(),
              (std::vector<std::string>{"https://example.com/other-game", "https://example.com/developer"}));
    SetInt("Next", 1);
    menu->Exit();
    EXPECT_EQ(GetInt("Next"), 0);
    // The quit request is counted by the fixture's app object, so the test process goes on and can
    // check it.
    EXPECT_EQ(app->QuitCount(), 1);
}

TEST_F(MenuManagerTest, UnsetFieldsAreReportedAndSkipped) {
    MakeMenu();
    // Both fields are cleared before the first frame, so the menu never sees them set.
    menu->BL5 = {};
    menu->Levelstext = {};
    StepFrames(1);
    EXPECT_TRUE(LogHas("MenuManager on \"MenuManager\": BL5 is not set; level 5's button stays as it is"));
    SetInt("Level5", 1);
    StepFrames(1);
    menu->Level5(); // no caption to write: reported, and the level still starts
    EXPECT_EQ(GetInt("Level"), 5);
    // One error is for BL5 and one for the caption. Two frames were stepped with BL5 unset, so a
    // missing button is reported once and not on each frame.
    EXPECT_EQ(ErrorCount(), 2);
}

// The lookups go by the spelled name, so a member renamed or left out at registration fails here
// even though the C++ code still compiles.
TEST_F(MenuManagerTest, OperationsAreBoundByName) {
    const engine::TypeInfo* type = world().Types().Find("MenuManager");
    ASSERT_NE(type, nullptr);
    for (const char* name : {"Play", "Back", "RateUs", "More", "Exit", "Level1", "Level13", "Level24"}) {
        EXPECT_NE(type->FindOperation(name), nullptr) << name;
    }
    for (const char* name : {"MainPanel", "LevelSelection", "BL2", "BL24", "Loading", "Levelstext"}) {
        EXPECT_NE(type->FindField(name), nullptr) << name;
    }
    EXPECT_EQ(type->FindField("BL1"), nullptr); // level 1's button is never disabled by code
}

// Adds nothing to its base. It gives these tests a suite name of their own, and each test sets up
// the world it needs.
class PassThroughTest : public ClassicTest {};

TEST_F(PassThroughTest, LoadingMovesOnToBuildIndexOneAfterTwoSeconds) {
    UseBuild({"Start", "ClassicLevel"});
    // The function builds the scene when it is loaded, so the loader's two seconds begin with the
    // load below.
    world().Scenes().RegisterScene(
        "Start", [](engine::World& w) { w.CreateObject("Loader").AddComponent<Loading>(); });
    ASSERT_TRUE(world().Scenes().LoadNow("Start"));
    StepSeconds(1.9);
    EXPECT_EQ(world().Scenes().ActiveName(), "Start");
    // Shows that not even a request has been made at 1.9 s, which the scene name alone would not
    // tell.
    EXPECT_FALSE(world().Scenes().IsSwitchPending());
    ASSERT_TRUE(StepUntil([&] { return world().Scenes().ActiveName() == "ClassicLevel"; }, 30));
}

TEST_F(PassThroughTest, LoadingAdLeavesForBuildIndexZeroAtOnce) {
    // The scene under test has index 1 here, so arriving at index 0 is a real change of scene.
    UseBuild({"Home", "Ad"});
    world().Scenes().RegisterScene("Ad",
                                   [](engine::World& w) { w.CreateObject("Ad").AddComponent<LoadingAd>(); });
    ASSERT_TRUE(world().Scenes().LoadNow("Ad"));
    StepFrames(1);
    EXPECT_EQ(world().Scenes().ActiveName(), "Home");
}

TEST_F(PassThroughTest, MainsClearsNext) {
    SetInt("Next", 1);
    world().CreateObject("Start").AddComponent<mains>();
    StepFrames(1);
    EXPECT_EQ(GetInt("Next"), 0);
}

} // namespace
