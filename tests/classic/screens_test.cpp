// The immediate-mode screens: the GUI scaling, the elements each pass draws, clicks and the scenes
// they lead to, the level slots and their keys, and the game-over restart by "Level".

#include "classic/GameOver.h"
#include "classic/Levels.h"
#include "classic/MainMenu.h"
#include "classic/levelcomp.h"
#include "tests/classic/classic_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using classictest::ClassicTest;

// Build list of the screen tests. UseBuild registers each name as an empty scene, so a click's
// target can be read from the active scene name alone. "Start" is the neutral scene the screens
// are built in: still being there after a click means that no switch happened.
const std::vector<std::string> kScreens = {"Start", "ClassicLevel", "MainMenu", "Levels", "GameOver",
                                           "vesk3", "vesk4",        "vesk6",    "vesk7",  "vesk8",
                                           "vesk9", "vesk10",       "vesk11",   "vesk12", "vesk13"};

// Builds one screen component by hand in the empty "Start" scene, clicks it in canvas coordinates
// and reads the result from the draw list, the store, the clock and the active scene.
class ScreensTest : public ClassicTest {
protected:
    // The build has to be registered first, because LoadNow finds "Start" among the registered
    // scenes.
    ScreensTest() {
        UseBuild(kScreens);
        world().Scenes().LoadNow("Start");
    }

    // A click at the centre of `rect` given in canvas units, where the stretched canvas puts it.
    void ClickCanvas(const engine::Rect& rect) {
        // The injected click is in screen pixels while the screens' rectangles are in 1280 x 800
        // canvas units, so each axis is scaled as the GUI matrix scales it. On a 1920 x 1080
        // screen the centre (1050, 50) of {1000, 20, 100, 60} becomes (1575, 67.5).
        const engine::Display& screen = world().Screen();
        const engine::Vec2 scale(static_cast<float>(screen.width) / 1280.0f,
                                 static_cast<float>(screen.height) / 800.0f);
        gui->InjectClick({(rect.x + rect.width / 2) * scale.x, (rect.y + rect.height / 2) * scale.y});
    }
    // Clicks and steps the frame whose pass takes the click; the switch happens at its end.
    std::string ClickAndStep(const engine::Rect& rect) {
        ClickCanvas(rect);
        StepFrames(1);
        // If the click hit nothing this is still the scene the test started in, which is why the
        // tests compare with "Start" to show that a click was ignored.
        return world().Scenes().ActiveName();
    }
    // Rectangles of the latest pass, either the buttons or the plain boxes, in canvas units:
    // `rect` is the element before the matrix, `screenRect` after it. The results can therefore be
    // compared directly with a component's fields.
    std::vector<engine::Rect> DrawnRects(bool buttons) const {
        std::vector<engine::Rect> rects;
        for (const engine::GuiDrawItem& item : gui->DrawList()) {
            if (item.isButton == buttons) {
                rects.push_back(item.rect);
            }
        }
        return rects;
    }
};

// Ten non-overlapping slots in a row, and their locks in the same places.
Levels& MakeLevels(engine::World& world) {
    auto& levels = world.CreateObject("Levels").AddComponent<Levels>();
    levels.BackR = {0, 0, 1280, 800};
    levels.BackBR = {20, 20, 100, 60};
    engine::Rect* slots[] = {&levels.Lev1, &levels.Lev2, &levels.Lev3, &levels.Lev4, &levels.Lev5,
                             &levels.Lev6, &levels.Lev7, &levels.Lev8, &levels.Lev9, &levels.Lev10};
    // The first entry is null because slot 1 has no lock; the index must stay in step with
    // `slots`.
    engine::Rect* locks[] = {nullptr,       &levels.Lock2, &levels.Lock3, &levels.Lock4, &levels.Lock5,
                             &levels.Lock6, &levels.Lock7, &levels.Lock8, &levels.Lock9, &levels.Lock10};
    // Slots are 100 wide at a pitch of 110, so 10 units separate neighbours and slot 10 spans x
    // 1090 to 1190, still on the canvas. Distinct rectangles matter: the tests identify a slot by
    // its rectangle.
    for (int i = 0; i < 10; ++i) {
        *slots[i] = {100.0f + 110.0f * static_cast<float>(i), 300, 100, 100};
        if (locks[i]) {
            *locks[i] = *slots[i];
        }
    }
    return levels;
}

// The 1280 x 800 canvas is stretched to the whole screen, each axis on its own (width / 1280,
// height / 800, no translation), and a click is taken back through the same matrix.
TEST_F(ScreensTest, TheCanvasIsStretchedToTheScreenEachAxisApart) {
    // 1920 x 1080 has another aspect than the canvas, so the two factors differ (1.5 and 1.35) and
    // a single uniform scale would fail the checks below.
    world().Screen() = {1920, 1080};
    auto& over = world().CreateObject("GameOver").AddComponent<GameOver>();
    // The box and the button share one rectangle, so the screen rectangle measured on the first
    // drawn element is also where the restart button can be hit.
    over.Background = {100, 100, 200, 80};
    over.RestartR = {100, 100, 200, 80};
    StepFrames(1);
    // The matrix is indexed by column first: [0][0] and [1][1] are the scales, and column 3 holds
    // the translation.
    const engine::Mat4& m = gui->Matrix();
    EXPECT_FLOAT_EQ(m[0][0], 1.5f);  // 1920 / 1280
    EXPECT_FLOAT_EQ(m[1][1], 1.35f); // 1080 / 800
    EXPECT_FLOAT_EQ(m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(m[3][1], 0.0f);
    // {100, 100, 200, 80} goes through the factors 1.5 and 1.35: x 150, y 135, width 300, height
    // 108.
    const engine::Rect screen = gui->DrawList().front().screenRect;
    EXPECT_FLOAT_EQ(screen.x, 150.0f);
    EXPECT_FLOAT_EQ(screen.y, 135.0f);
    EXPECT_FLOAT_EQ(screen.width, 300.0f);
    EXPECT_FLOAT_EQ(screen.height, 108.0f);

    // A click just inside that rectangle on the screen hits the button drawn there.
    SetInt("Level", 3);
    // One pixel inside the top left corner (150, 135). Taken back through the matrix it is about
    // (100.7, 100.7) on the canvas, just inside RestartR.
    gui->InjectClick({151.0f, 136.0f});
    StepFrames(1);
    // Levels count from 1 and the table from 0, so "Level" 3 is entry 2.
    EXPECT_EQ(world().Scenes().ActiveName(), Levels::kSlotScenes[2]);

    // The matrix follows the screen on every pass.
    world().Screen() = {1280, 800};
    StepFrames(1);
    EXPECT_FLOAT_EQ(gui->Matrix()[0][0], 1.0f);
    EXPECT_FLOAT_EQ(gui->Matrix()[1][1], 1.0f);
}

TEST_F(ScreensTest, EveryElementHasAnEmptyCaptionAndItsOwnStyle) {
    auto& comp = world().CreateObject("Complete").AddComponent<levelcomp>();
    comp.NextS.normal.background = engine::Color{0.1f, 0.6f, 0.2f, 1.0f};
    comp.MainS.normal.backgroundImage = "home";
    StepFrames(1);
    const auto& items = gui->DrawList();
    // An ASSERT, because the checks below index elements 2 and 3.
    ASSERT_EQ(items.size(), 4u);
    for (const auto& item : items) {
        EXPECT_EQ(item.caption, "");
    }
    // The draw list keeps the drawing order: the next button is the third element and the main
    // button the fourth. Only their own style can tell them apart here, as the captions are all
    // empty.
    EXPECT_EQ(items[2].look.background, comp.NextS.normal.background);
    EXPECT_EQ(items[3].look.backgroundImage, "home");
}

TEST_F(ScreensTest, MainMenuShowsSettingsFromTheNextPassOnAndKeepsThem) {
    // Starts at 1 so that the 0 read after the first frame proves that the menu wrote the key.
    SetInt("Next", 1);
    auto& menu = world().CreateObject("Menu").AddComponent<MainMenu>();
    menu.Settings = {1000, 20, 100, 60};
    menu.Steering = {400, 300, 200, 100};
    menu.touche = {700, 300, 200, 100};
    StepFrames(1);
    EXPECT_EQ(GetInt("Next"), 0);
    EXPECT_FALSE(menu.IsSettingsShown());
    EXPECT_EQ(DrawnRects(false).size(), 2u); // back and panel only

    // A click where the steering button will be does nothing while it is not drawn.
    EXPECT_EQ(ClickAndStep(menu.Steering), "Start");
    // This pass takes the click and sets the flag, but the panel's elements were decided earlier
    // in the same pass, so they first appear one frame later.
    EXPECT_EQ(ClickAndStep(menu.Settings), "Start");
    EXPECT_TRUE(menu.IsSettingsShown());
    EXPECT_EQ(DrawnRects(false).size(), 2u); // decided before the click on that pass
    StepFrames(1);
    EXPECT_EQ(DrawnRects(false).size(), 3u);
    EXPECT_EQ(ClickAndStep(menu.Settings), "Start"); // a second click changes nothing
    StepFrames(3);
    EXPECT_EQ(DrawnRects(false).size(), 3u);
    // The count includes the steering button, which is not drawn until the settings are shown.
    EXPECT_EQ(DrawnRects(true).size(), 7u);
    EXPECT_EQ(ClickAndStep(menu.touche), "Levels");
    // `touche` stores 2 where the Steering button stores 1; both lead on to "Levels".
    EXPECT_EQ(GetInt("Steering"), 2);
}

TEST_F(ScreensTest, MainMenuButtonsLeadToLevelsOrQuit) {
    struct Row {
        const char* button;
        const char* scene;
        int steering;
    };
    // Play, More and RateUS all lead to "Levels" and leave "Steering" as it was; Steering alone
    // writes 1. Exit stays in "Start" and is recognised by the quit count instead.
    const Row rows[] = {{"Steering", "Levels", 1},
                        {"Play", "Levels", 0},
                        {"More", "Levels", 0},
                        {"RateUS", "Levels", 0},
                        {"Exit", "Start", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        // A fresh scene for each row, so that the menu of the row before cannot take the click or
        // pass on its opened settings.
        ASSERT_TRUE(world().Scenes().LoadNow("Start"));
        // The store outlives the scene, and the first row leaves 1 in this key; without the reset
        // the "Play" row would read that 1.
        SetInt("Steering", 0);
        auto& menu = world().CreateObject("Menu").AddComponent<MainMenu>();
        engine::Rect* target = nullptr;
        const std::string name = row.button;
        // Laid side by side, 120 wide at a pitch of 150, so a click on one cannot land on another.
        engine::Rect* all[] = {&menu.Steering, &menu.Play, &menu.More,
                               &menu.RateUS,   &menu.Exit, &menu.Settings};
        for (int i = 0; i < 6; ++i) {
            *all[i] = {100.0f + 150.0f * static_cast<float>(i), 500, 120, 80};
        }
        // The last branch catches any other name as Exit, so a new row in the table needs its own
        // branch here.
        target = name == "Steering" ? &menu.Steering
                 : name == "Play"   ? &menu.Play
                 : name == "More"   ? &menu.More
                 : name == "RateUS" ? &menu.RateUS
                                    : &menu.Exit;
        // The steering button exists only once the settings are shown, so the panel is opened
        // first and given a frame to be drawn.
        if (name == "Steering") {
            EXPECT_EQ(ClickAndStep(menu.Settings), "Start");
            StepFrames(1);
        }
        // The fake application counts across all rows, so the check is on the difference.
        const int quits = app->QuitCount();
        EXPECT_EQ(ClickAndStep(*target), row.scene);
        EXPECT_EQ(GetInt("Steering"), row.steering);
        EXPECT_EQ(app->QuitCount(), quits + (name == "Exit" ? 1 : 0));
    }
}

TEST_F(ScreensTest, LevelSlotsOpenWithThePreviousLevelsFlag) {
    // {flags set, slots drawn as buttons}: only 1 unlocks, and each slot reads the level before it.
    struct Row {
        std::vector<std::pair<std::string, int>> flags;
        std::vector<int> open;
    };
    const Row rows[] = {
        {{}, {1}},                                // empty store: slot 1 only
        {{{"Level1", 1}}, {1, 2}},                // "Level1" opens slot 2
        {{{"Level1", 1}, {"Level2", 2}}, {1, 2}}, // 2 is not 1: slot 3 stays locked
        {{{"Level9", 1}}, {1, 10}},               // the last slot, without those before it
        {{{"Level10", 1}}, {1}},                  // no slot reads "Level10"
    };
    for (const Row& row : rows) {
        // Flags of one row must not open slots in the next, so each row gets a new world. Its
        // services have to be provided again, and `store` and `gui` must be pointed at the new
        // ones before they are used.
        ResetWorld();
        store = &world().Provide<engine::ProgressStore>(std::make_unique<engine::MemoryProgressStore>());
        gui = &world().Provide<engine::Gui>(std::make_unique<engine::Gui>());
        for (const auto& [key, value] : row.flags) {
            store->SetInt(key, value);
        }
        Levels& levels = MakeLevels(world());
        StepFrames(1);
        std::vector<int> open;
        const engine::Rect slots[] = {levels.Lev1, levels.Lev2, levels.Lev3, levels.Lev4, levels.Lev5,
                                      levels.Lev6, levels.Lev7, levels.Lev8, levels.Lev9, levels.Lev10};
        const auto buttons = DrawnRects(true);
        for (int s = 1; s <= 10; ++s) {
            // An open slot is drawn as a button with its own rectangle. A lock has the same
            // rectangle but is a plain box, so it is not in `buttons`, and the back button's
            // rectangle matches no slot.
            if (std::find(buttons.begin(), buttons.end(), slots[s - 1]) != buttons.end()) {
                open.push_back(s);
            }
        }
        EXPECT_EQ(open, row.open);
        // With an empty store one slot is open: 1 + (10 - 1) = 10 boxes. With two open there are
        // 9.
        EXPECT_EQ(DrawnRects(false).size(), 1u + (10u - row.open.size()))
            << "the back box and one lock per locked slot";
    }
}

TEST_F(ScreensTest, SlotsLeadToTheirScenesAndSetTheClock) {
    // Written out instead of read from Levels::kSlotScenes, so a wrong entry in that table shows
    // here. The names skip "vesk5": slot 2 leads to "vesk4" and slot 3 to "vesk6", so the scene
    // cannot be computed from the slot number.
    const char* scenes[] = {"vesk3", "vesk4",  "vesk6",  "vesk7",  "vesk8",
                            "vesk9", "vesk10", "vesk11", "vesk12", "vesk13"};
    // Flags 1 to 9 open slots 2 to 10; slot 1 needs none.
    for (int k = 1; k <= 9; ++k) {
        SetInt(("Level" + std::to_string(k)).c_str(), 1);
    }
    for (int s = 1; s <= 10; ++s) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(world().Scenes().LoadNow("Start"));
        Levels& levels = MakeLevels(world());
        // Nearly stopped, as in a paused game. It is lowered again for every slot because the
        // previous click has set it back to 1.
        world().Clock().SetTimeScale(0.0000001f);
        const engine::Rect slots[] = {levels.Lev1, levels.Lev2, levels.Lev3, levels.Lev4, levels.Lev5,
                                      levels.Lev6, levels.Lev7, levels.Lev8, levels.Lev9, levels.Lev10};
        EXPECT_EQ(ClickAndStep(slots[s - 1]), scenes[s - 1]);
        EXPECT_EQ(world().Clock().TimeScale(), 1.0f);
    }
    ASSERT_TRUE(world().Scenes().LoadNow("Start"));
    Levels& levels = MakeLevels(world());
    EXPECT_EQ(ClickAndStep(levels.BackBR), "MainMenu");
}

TEST_F(ScreensTest, ALockedSlotIgnoresTouches) {
    Levels& levels = MakeLevels(world());
    EXPECT_EQ(ClickAndStep(levels.Lev2), "Start");
    // An asynchronous switch would leave "Start" active for a while, so the name alone does not
    // prove that none was begun.
    EXPECT_FALSE(world().Scenes().IsSwitchPending());
}

TEST_F(ScreensTest, GameOverRestartsTheStoredLevel) {
    // {"Level", scene after restart}: 11 and 24 are outside the ten slots and restart nothing.
    const std::pair<int, const char*> rows[] = {{1, "vesk3"},  {3, "vesk6"},  {10, "vesk13"}, {0, "Start"},
                                                {11, "Start"}, {24, "Start"}, {-1, "Start"}};
    for (const auto& [level, scene] : rows) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(world().Scenes().LoadNow("Start"));
        SetInt("Level", level);
        auto& over = world().CreateObject("GameOver").AddComponent<GameOver>();
        over.RestartR = {500, 500, 200, 100};
        over.MainMenuR = {100, 500, 200, 100};
        // Neither stopped nor normal, so a restart that sets 1 can be told from a click that
        // leaves the clock alone.
        world().Clock().SetTimeScale(0.5f);
        EXPECT_EQ(ClickAndStep(over.RestartR), std::string(scene));
        // Both sides are turned into strings because comparing two `const char*` would compare
        // addresses.
        EXPECT_EQ(world().Clock().TimeScale(), std::string(scene) == "Start" ? 0.5f : 1.0f);
    }
    ASSERT_TRUE(world().Scenes().LoadNow("Start"));
    auto& over = world().CreateObject("GameOver").AddComponent<GameOver>();
    over.MainMenuR = {100, 500, 200, 100};
    world().Clock().SetTimeScale(0.5f);
    EXPECT_EQ(ClickAndStep(over.MainMenuR), "MainMenu");
    EXPECT_EQ(world().Clock().TimeScale(), 0.5f); // home leaves the clock alone
}

TEST_F(ScreensTest, LevelCompleteLeadsToTheGridOrHome) {
    auto& comp = world().CreateObject("Complete").AddComponent<levelcomp>();
    comp.NextR = {500, 500, 200, 100};
    comp.MainR = {100, 500, 200, 100};
    world().Clock().SetTimeScale(0.5f);
    EXPECT_EQ(ClickAndStep(comp.NextR), "Levels");
    // Unlike a level slot, the next button does not touch the clock.
    EXPECT_EQ(world().Clock().TimeScale(), 0.5f);
    ASSERT_TRUE(world().Scenes().LoadNow("Start"));
    auto& again = world().CreateObject("Complete").AddComponent<levelcomp>();
    again.MainR = {100, 500, 200, 100};
    EXPECT_EQ(ClickAndStep(again.MainR), "MainMenu");
    // Neither button writes progress, so a store that started empty is still empty after both
    // clicks.
    EXPECT_TRUE(store->ListEntries().empty());
}

TEST_F(ScreensTest, AWorldWithoutAGuiSaysSoOnce) {
    // A separate world, since the fixture's own already has a GUI. It gets a store, which leaves
    // the GUI as the service it lacks.
    engine::World bare;
    auto capture = std::make_shared<engine::CaptureSink>();
    bare.Logger().AddSink(capture);
    RegisterClassicComponents(bare.Types());
    bare.Provide<engine::ProgressStore>(std::make_unique<engine::MemoryProgressStore>());
    bare.CreateObject("Complete").AddComponent<levelcomp>();
    bare.StepFrames(3);
    // Three frames and one error: the missing GUI is reported once, not on every pass.
    EXPECT_EQ(capture->CountLevel(engine::LogLevel::Error), 1);
}

} // namespace
