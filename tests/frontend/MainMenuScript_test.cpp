// The menu controller and the showroom on a menu built in code, as the menu scene has it.

#include "engine/media/audio.h"
#include "engine/media/audio_source.h"
#include "engine/platform/application.h"
#include "engine/platform/links.h"
#include "engine/platform/loading_screen.h"
#include "engine/store/memory_progress_store.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "frontend/MainMenuScript.h"
#include "progress/progress_keys.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::SceneObject;

// The label colour the tests expect while the offer is Buy; Select is white. It is compared with
// EXPECT_EQ and no tolerance, so a rounded decimal in place of 235/255 could fail the match.
constexpr engine::Color kYellow = {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

// The objects of a menu scene, as its editor data sets them up.
struct Menu {
    // These are plain pointers into the test's world and own nothing. A Menu can be copied freely,
    // but it goes stale when the world is reset or the objects are destroyed.
    MainMenuScript* script = nullptr;
    SceneObject* menuPanel = nullptr;
    SceneObject* levelPanel = nullptr;
    SceneObject* carPanel = nullptr;
    std::vector<SceneObject*> levels; // buttons; child 0 is the lock marker
    // The index is the bus number that the script keeps in m_currentCar.
    std::vector<SceneObject*> cars;
    engine::Slider* slider = nullptr;
    engine::Text* btnText = nullptr;
    engine::Button* actionButton = nullptr;
    engine::Text* price = nullptr;
    engine::Text* coins = nullptr;
    // In each On/Off pair one object is active at a time, and it names what a press will do:
    // soundOn is up while the sound is off, soundOff while it is on. The music pair works the same
    // way.
    SceneObject* soundOn = nullptr;
    SceneObject* soundOff = nullptr;
    SceneObject* musicOn = nullptr;
    SceneObject* musicOff = nullptr;
    SceneObject* bgMusic = nullptr;

    // j is the position counted from 0, so position 0 is "Level 1". Neither the index nor the
    // component is checked; j must be below the levelCount given to BuildMenu.
    engine::Button& LevelButton(int j) const { return *levels[j]->GetComponent<engine::Button>(); }
    // Reads the marker's own flag, so the answer holds even while the level panel around it is
    // closed, as it is right after start-up.
    bool LockShown(int j) const { return levels[j]->ChildObject(0).ActiveSelf(); }
    // Gives the number of the active bus, or -1 when none is active. The scan goes on after a hit
    // so that a second active bus fails the test; in that case the last one found is returned.
    int ShownCar() const {
        int shown = -1;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            if (cars[i]->ActiveSelf()) {
                EXPECT_EQ(shown, -1) << "two buses on show";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }
};

// The fixture fills a world with the services, then each test builds a menu in it and calls the
// script's methods as buttons would. The order matters: stored keys go in first, because the
// script reads them in its first frame; then the menu is built; then one frame is stepped to run
// its Start. Tests that must change the menu before Start use BuildMenu and step the frame
// themselves, while the others use StartMenu.
class MainMenuTest : public enginetest::EngineTest {
protected:
    MainMenuTest() { ProvideServices(); }

    // The services a menu reaches through its world, and a stand-in gameplay scene.
    void ProvideServices() {
        // Provide hands back the service under its base type. The unchecked cast is valid because
        // the object made in the same statement has exactly that type; change one and the other
        // must follow.
        store = &static_cast<engine::MemoryProgressStore&>(world().Provide<engine::ProgressStore>(
            std::make_unique<engine::MemoryProgressStore>(world().Logger())));
        audio = &world().Provide<engine::Audio>(std::make_unique<engine::Audio>());
        links = &static_cast<engine::FakeLinks&>(
            world().Provide<engine::Links>(std::make_unique<engine::FakeLinks>(world().Logger())));
        // The two pages differ, so the links test can tell from the opened list which button
        // opened which.
        engine::Settings settings;
        settings.links.storePage = "https://play.example.com/coachbus";
        settings.links.makerPage = "https://www.example.com/";
        app = &static_cast<engine::FakeApplication&>(
            world().Provide<engine::Application>(std::make_unique<engine::FakeApplication>(settings)));
        loader = &world().Provide<engine::LoadingScreenLoader>(
            std::make_unique<engine::LoadingScreenLoader>(world()));
        // The name must match the scene the menu loads on Select. The object it creates serves as
        // proof that the scene was built: the Select test looks it up by name.
        world().Scenes().RegisterScene("MySceneMobile", [](engine::World& w) { w.CreateObject("Gameplay"); });
    }
    // Gives each row of a table test an empty store and new services. The reset leaves the
    // fixture's service pointers stale, so ProvideServices has to follow at once, and a Menu from
    // an earlier row must not be used again.
    void FreshWorld() {
        ResetWorld();
        ProvideServices();
    }

    // A menu with `levelCount` level buttons (0 playable, the others locked), five buses, the
    // slider at its editor value 0.5, music and sound on. Its Start runs in the next frame.
    Menu BuildMenu(int levelCount = 10) {
        Menu m;
        engine::World& w = world();
        m.menuPanel = &w.CreateObject("MenuPanel");
        m.levelPanel = &w.CreateObject("LevelSelectionPanel");
        m.levelPanel->SetActive(false);
        m.carPanel = &w.CreateObject("CarSelectionPanel");
        m.carPanel->SetActive(false);
        for (int j = 0; j < levelCount; ++j) {
            SceneObject& level = w.CreateObject("Level" + std::to_string(j + 1), m.levelPanel);
            level.AddComponent<engine::Button>().interactable = j == 0;
            // Created before the label so that it becomes child 0, which is where LockShown and
            // the level tests look for the marker.
            w.CreateObject("Lock", &level).SetActive(j != 0);
            w.CreateObject("Label", &level).AddComponent<engine::Text>().text =
                "Level " + std::to_string(j + 1);
            m.levels.push_back(&level);
        }
        for (int k = 0; k < MainMenuScript::kBusCount; ++k) {
            SceneObject& car = w.CreateObject("Bus" + std::to_string(k));
            // No bus is active until the showroom opens, so ShownCar gives -1 on a menu that has
            // just started.
            car.SetActive(false);
            m.cars.push_back(&car);
        }
        SceneObject& sliderObject = w.CreateObject("VolumeSlider", m.menuPanel);
        m.slider = &sliderObject.AddComponent<engine::Slider>();
        // Half way differs from the full volume a fresh start sets, so a test can tell a slider
        // left alone from one that was moved to match the sound.
        m.slider->SetValueWithoutNotify(0.5f);
        m.actionButton = &w.CreateObject("ActionButton", m.carPanel).AddComponent<engine::Button>();
        m.btnText = &w.CreateObject("ActionLabel", &m.actionButton->Owner()).AddComponent<engine::Text>();
        m.btnText->text = "Select";
        m.price = &w.CreateObject("PriceLine", m.carPanel).AddComponent<engine::Text>();
        m.coins = &w.CreateObject("Coins").AddComponent<engine::Text>();
        m.soundOn = &w.CreateObject("SoundOn", m.menuPanel);
        m.soundOn->SetActive(false);
        m.soundOff = &w.CreateObject("SoundOff", m.menuPanel);
        m.musicOn = &w.CreateObject("MusicOn", m.menuPanel);
        m.musicOn->SetActive(false);
        m.musicOff = &w.CreateObject("MusicOff", m.menuPanel);
        m.bgMusic = &w.CreateObject("BgMusic");
        auto& music = m.bgMusic->AddComponent<engine::AudioSource>();
        music.clip = "music";
        music.loop = true;

        SceneObject& controller = w.CreateObject("MenuController");
        auto& click = controller.AddComponent<engine::AudioSource>();
        // The clip name differs from the music's, which lets Clicks pick the button sounds out of
        // everything the audio service has started.
        click.clip = "click";
        click.clipSeconds = 0.2f;
        // The component is added first and wired afterwards. This works because its Start waits
        // for the next frame, so no frame may be stepped before the fields below are filled.
        MainMenuScript& s = controller.AddComponent<MainMenuScript>();
        s.menuPanel = m.menuPanel;
        s.levelSelectionPanel = m.levelPanel;
        s.carSelectionPanel = m.carPanel;
        for (SceneObject* car : m.cars) {
            s.m_Cars.emplace_back(car);
        }
        for (SceneObject* level : m.levels) {
            s.m_Levels.emplace_back(level);
        }
        s.m_CLick = &click;
        s.m_VolumeSlider = m.slider;
        s.m_BtnText = m.btnText;
        s.actionButton = m.actionButton;
        s.m_Price = m.price;
        s.m_Coins = m.coins;
        s.soundOn = m.soundOn;
        s.soundOff = m.soundOff;
        s.musicOn = m.musicOn;
        s.musicOff = m.musicOff;
        s.bgMusic = m.bgMusic;
        // The slider's change listener, bound as in the scene file.
        m.slider->onValueChanged.push_back(
            engine::Binding{engine::Ref<engine::Component>(&s), "OnVolumeChange", {}});
        m.script = &s;
        return m;
    }

    // The one frame runs the script's Start, which reads the balance, the volume and the unlocked
    // level. Keys set after this call are too late for that reading.
    Menu StartMenu(int levelCount = 10) {
        Menu m = BuildMenu(levelCount);
        StepFrames(1);
        return m;
    }

    // Counts since the audio service was provided, not since the last call, so a test takes the
    // number before and after a press and compares the difference.
    int Clicks() const {
        const auto& started = audio->Started();
        return static_cast<int>(std::count_if(
            started.begin(), started.end(), [](const engine::StartedSound& s) { return s.clip == "click"; }));
    }

    // Opens the showroom on `bus` as the player would: pick the first level, step to the bus.
    void ShowBus(Menu& m, int bus) {
        // MissionSelection keeps the bus last on show, so the steps count from there: `bus` is the
        // number reached on a menu whose showroom still stands at bus 0. The call also stores
        // LevelSelected as 0 and plays clicks, so click counts are to be taken after it.
        m.script->MissionSelection(0);
        for (int i = 0; i < bus; ++i) {
            m.script->CarNext();
        }
    }

    // The world owns the services; these pointers are good until it is reset and are filled again
    // by ProvideServices.
    engine::MemoryProgressStore* store = nullptr;
    engine::Audio* audio = nullptr;
    engine::FakeLinks* links = nullptr;
    engine::FakeApplication* app = nullptr;
    engine::LoadingScreenLoader* loader = nullptr;
};

// ---- Start-up -------------------------------------------------------------------------------

TEST_F(MainMenuTest, FreshInstallShowsNoCoinsOnlyTheFirstLevelAndFullVolume) {
    world().Clock().SetTimeScale(0.0000001f); // a paused level went home
    // The volume here and the panel number below start away from the expected results, so the
    // checks can pass only if Start itself sets them.
    audio->SetMasterVolume(0.3f);
    // BuildMenu rather than StartMenu, because m_currentPanel has to be changed before the first
    // frame runs Start.
    Menu m = BuildMenu();
    m.script->m_currentPanel = 2;
    StepFrames(1);

    EXPECT_EQ(world().Clock().TimeScale(), 1.0f);
    EXPECT_EQ(MainMenuScript::instance.Get(), m.script);
    EXPECT_EQ(m.script->m_currentPanel, 0);
    EXPECT_EQ(m.script->m_currentMode, ModeSelect::CareerMode);
    EXPECT_EQ(m.coins->text, "0");
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(m.slider->Value(), 0.5f) << "the slider keeps its editor value";
    EXPECT_TRUE(m.LevelButton(0).interactable);
    for (int j = 1; j < 10; ++j) {
        EXPECT_FALSE(m.LevelButton(j).interactable) << j;
        EXPECT_TRUE(m.LockShown(j)) << j;
    }
    EXPECT_TRUE(store->ListEntries().empty()) << "starting the menu writes no key";
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(MainMenuTest, ShowsTheStoredBalance) {
    store->SetInt("TotalCoins", 12345);
    Menu m = StartMenu();
    EXPECT_EQ(m.coins->text, "12345");
}

TEST_F(MainMenuTest, LevelLockingUnlocksUpToTheStoredLevelAndLogsEachRead) {
    struct Row {
        int buttons;
        int unlocked;
        int lastUnlocked; // highest position made playable; 0: none
        const char* why;
    };
    // With at least one button, lastUnlocked is the stored number held between 0 and the last
    // position. For ten buttons, 12 becomes 9 and -2 becomes 0; for one button, 5 becomes 0
    // because there is no position after the first.
    const Row rows[] = {
        {10, 3, 3, "positions 1 to 3 open, 4 to 9 keep their editor look"},
        {10, 9, 9, "the last position itself"},
        {10, 12, 9, "above the last position: every button"},
        {10, 0, 0, "a fresh install opens nothing"},
        {10, -2, 0, "a negative value opens nothing"},
        {1, 5, 0, "one button: only the debug line \"obj\""},
        {0, 5, 0, "no buttons: only the debug line \"obj\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        FreshWorld();
        store->SetInt("LevelUnlocked", row.unlocked);
        Menu m = BuildMenu(row.buttons);
        if (row.buttons > 0) {
            // Position 0 is never touched: an editor look of locked stays locked.
            m.LevelButton(0).interactable = false;
            m.levels[0]->ChildObject(0).SetActive(true);
        }
        StepFrames(1);

        // The log is compared whole: "obj" once, then the stored number once for each position
        // from 1 on, whether or not that position opens. Ten buttons with 3 unlocked give "obj"
        // and nine times "3".
        std::vector<std::string> expectedLog = {"obj"};
        for (int j = 1; j < row.buttons; ++j) {
            expectedLog.push_back(std::to_string(row.unlocked));
        }
        EXPECT_EQ(LogTexts(), expectedLog);
        if (row.buttons > 0) {
            EXPECT_FALSE(m.LevelButton(0).interactable);
            EXPECT_TRUE(m.LockShown(0));
        }
        for (int j = 1; j < row.buttons; ++j) {
            // Locked positions need no separate check: BuildMenu left them not interactable with
            // the marker shown, so the same value tells both the opened ones and those left alone.
            const bool open = j <= row.lastUnlocked;
            EXPECT_EQ(m.LevelButton(j).interactable, open) << "position " << j;
            EXPECT_EQ(m.LockShown(j), !open) << "position " << j;
        }
    }
}

TEST_F(MainMenuTest, StoredVolumeIsRestoredExceptZeroWhichMeansNeverSet) {
    struct Row {
        float stored;
        float master;
        float slider;
        const char* why;
    };
    const Row rows[] = {
        {0.25f, 0.25f, 0.25f, "a stored volume sets both"},
        {1.0f, 1.0f, 1.0f, "full volume"},
        {0.0f, 1.0f, 0.5f, "0.0 reads as never set: full volume, the slider keeps its editor value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        FreshWorld();
        store->SetFloat("Volume", row.stored);
        // None of the rows expects 0.6, so a menu that left the volume as it found it would fail
        // in each of them.
        audio->SetMasterVolume(0.6f);
        Menu m = StartMenu();
        EXPECT_FLOAT_EQ(audio->MasterVolume(), row.master);
        EXPECT_FLOAT_EQ(m.slider->Value(), row.slider);
        // The 0.0 row gives this check its weight: a start that wrote the full volume back would
        // leave 1.0 here. A rewrite of 0.25 with the same value would go unnoticed.
        EXPECT_FLOAT_EQ(store->GetFloat("Volume"), row.stored) << "starting writes no volume";
    }
}

TEST_F(MainMenuTest, TheSliderSetsAndStoresTheVolumeAndZeroComesBackAsFull) {
    Menu m = StartMenu();
    // Without a BeginDrag before it, a change of value is stored straight away. Inside a drag the
    // store waits for the end, as the drag test further down checks.
    m.slider->SetValue(0.4f); // as a drag does: the bound listener runs
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.4f);
    EXPECT_FLOAT_EQ(store->GetFloat("Volume"), 0.4f);
    m.slider->SetValue(0.0f);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(store->GetFloat("Volume"), 0.0f);

    // The next start of the menu: a stored 0.0 cannot be told from a missing key.
    world().Destroy(m.script->Owner());
    // The new menu has its own slider, built at 0.5. That is why 0.5 is expected below and not the
    // 0.0 the first slider was left at.
    Menu again = StartMenu();
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(again.slider->Value(), 0.5f);
}

// Counts the writes of each key into a tally the test keeps, so that it can be read after the
// world (and the store with it) has gone.
class CountingStore final : public engine::ProgressStore {
public:
    // The values live here along with the counts, so both the number of writes and the final
    // volume can be read once the store is gone.
    struct Tally {
        // Reading a key that was never written through operator[] adds it with a count of 0, so
        // the tests can ask for "Volume" without looking it up first.
        std::map<std::string, int, std::less<>> writes;
        engine::MemoryProgressStore values;
    };
    explicit CountingStore(std::shared_ptr<Tally> tally) : m_tally(std::move(tally)) {}
    int GetInt(std::string_view key) override { return m_tally->values.GetInt(key); }
    // A write counts even when the value is the one already stored. The drag that ends where it
    // began depends on this, since comparing values could not show that a write took place. Reads
    // are passed on uncounted.
    void SetInt(std::string_view key, int value) override {
        Count(key);
        m_tally->values.SetInt(key, value);
    }
    float GetFloat(std::string_view key) override { return m_tally->values.GetFloat(key); }
    void SetFloat(std::string_view key, float value) override {
        Count(key);
        m_tally->values.SetFloat(key, value);
    }
    std::string GetString(std::string_view key) override { return m_tally->values.GetString(key); }
    void SetString(std::string_view key, std::string_view value) override {
        Count(key);
        m_tally->values.SetString(key, value);
    }
    std::vector<engine::ProgressEntry> ListEntries() const override { return m_tally->values.ListEntries(); }

private:
    void Count(std::string_view key) { ++m_tally->writes[std::string(key)]; }
    // Shared with the test, which holds its own pointer; the world destroying the store therefore
    // does not take the tally with it.
    std::shared_ptr<Tally> m_tally;
};

// "Volume" is a durable commit: written once per drag, when the drag ends however it ends, while
// the sound follows every step.
TEST_F(MainMenuTest, ADragOfTheVolumeSliderStoresTheVolumeOnce) {
    // Two of these end with EndDrag on a live menu; the other three take the menu away before the
    // slider is released, so the pending volume must be stored on the way out.
    enum class End { Release, ReleaseAfterADragBack, SceneSwitch, Quit, MenuGoesFirst };
    struct Case {
        End end;
        const char* why;
    };
    const Case cases[] = {
        {End::Release, "the pointer lets go"},
        {End::ReleaseAfterADragBack, "a drag back to where it began still stores once"},
        {End::SceneSwitch, "the menu is unloaded mid-drag"},
        {End::Quit, "the game quits mid-drag"},
        {End::MenuGoesFirst, "the menu controller goes before the slider it listens to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FreshWorld();
        auto tally = std::make_shared<CountingStore::Tally>();
        // Has to come before StartMenu so that the menu writes to the counting store. From here on
        // the test reads the tally and leaves the fixture's `store` pointer alone.
        world().Provide<engine::ProgressStore>(std::make_unique<CountingStore>(tally));
        Menu m = StartMenu();
        // Drops whatever the start may have written, so the counts below belong to the drag.
        tally->writes.clear();

        m.slider->BeginDrag(); // as the pointer's press on it does
        // The value that must be in the store at the end. The loop below finishes at 0.5 - 0.3 =
        // 0.2; the drag back then returns to 0.5.
        const float last = c.end == End::ReleaseAfterADragBack ? 0.5f : 0.2f;
        for (int step = 1; step <= 30; ++step) {
            // Thirty steps of 0.01, from 0.49 down to 0.2. A store on each step would show up as
            // 30 writes instead of one.
            m.slider->SetValue(0.5f - 0.3f * static_cast<float>(step) / 30.0f);
            EXPECT_FLOAT_EQ(audio->MasterVolume(), m.slider->Value()) << "the sound follows step " << step;
        }
        if (c.end == End::ReleaseAfterADragBack) {
            // Back at the starting value, so a menu that stored only when the value differs from
            // the one at the press would fail this case.
            m.slider->SetValue(last);
        }
        EXPECT_EQ(tally->writes["Volume"], 0) << "nothing stored during the drag";
        switch (c.end) {
        case End::Release:
        case End::ReleaseAfterADragBack:
            m.slider->EndDrag();
            break;
        case End::SceneSwitch:
            world().Scenes().LoadScene("MySceneMobile");
            // The frame lets the scene switch take the menu down before the writes are counted.
            StepFrames(1);
            break;
        case End::Quit:
            // Takes the world, the menu and the services with it. After this only the tally and
            // `last` may be read; the next row begins with FreshWorld.
            ResetWorld();
            break;
        case End::MenuGoesFirst:
            // The menu's going and the slider's release may both try to store the volume. Together
            // they must come to one write, and the release must cope with a listener whose object
            // has been destroyed.
            world().Destroy(m.script->Owner());
            m.slider->EndDrag();
            break;
        }
        EXPECT_EQ(tally->writes["Volume"], 1);
        EXPECT_FLOAT_EQ(tally->values.GetFloat("Volume"), last);
    }
}

TEST_F(MainMenuTest, SoundToggleTwiceGivesFullVolumeAndLeavesTheSliderAndTheStoredVolume) {
    // A stored 0.25 keeps the two possible results of switching back on apart: the old volume
    // would be 0.25, full volume is 1.0.
    store->SetFloat("Volume", 0.25f);
    Menu m = StartMenu();
    ASSERT_FLOAT_EQ(audio->MasterVolume(), 0.25f);

    m.script->AudioOnOff();
    EXPECT_TRUE(m.script->IsSoundOff());
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.0f);
    EXPECT_TRUE(m.soundOn->ActiveSelf()) << "the button shown switches the sound back on";
    EXPECT_FALSE(m.soundOff->ActiveSelf());

    m.script->AudioOnOff();
    EXPECT_FALSE(m.script->IsSoundOff());
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f) << "back on is full volume, not the slider's";
    EXPECT_FLOAT_EQ(m.slider->Value(), 0.25f);
    EXPECT_FLOAT_EQ(store->GetFloat("Volume"), 0.25f);
    EXPECT_FALSE(m.soundOn->ActiveSelf());
    EXPECT_TRUE(m.soundOff->ActiveSelf());
}

TEST_F(MainMenuTest, MusicToggleStopsAndRestartsTheBackgroundMusic) {
    Menu m = StartMenu();
    m.script->MusioOnOff();
    EXPECT_TRUE(m.script->IsMusicOff());
    // The music is stopped by switching its object off, not through the volume, so the two toggles
    // do not disturb each other.
    EXPECT_FALSE(m.bgMusic->ActiveSelf());
    EXPECT_TRUE(m.musicOn->ActiveSelf());
    EXPECT_FALSE(m.musicOff->ActiveSelf());

    m.script->MusioOnOff();
    EXPECT_FALSE(m.script->IsMusicOff());
    EXPECT_TRUE(m.bgMusic->ActiveSelf());
    EXPECT_FALSE(m.musicOn->ActiveSelf());
    EXPECT_TRUE(m.musicOff->ActiveSelf());
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f) << "the music toggle leaves the volume alone";
}

// ---- Panels, links, exit --------------------------------------------------------------------

TEST_F(MainMenuTest, PanelsFollowTheButtonsAndALevelChoiceIsStored) {
    Menu m = StartMenu();
    m.script->MainStartBtn();
    EXPECT_FALSE(m.menuPanel->ActiveSelf());
    EXPECT_TRUE(m.levelPanel->ActiveSelf());

    // The stored number is the position counted from 0, so 4 is the button named "Level5". That
    // button is still locked here; the call goes to the script directly and does not pass through
    // the button.
    m.script->MissionSelection(4);
    EXPECT_EQ(store->GetInt("LevelSelected"), 4);
    EXPECT_FALSE(m.levelPanel->ActiveSelf());
    EXPECT_TRUE(m.carPanel->ActiveSelf());
    EXPECT_EQ(m.ShownCar(), 0);

    // The bus on show survives closing and reopening the showroom.
    m.script->CarNext();
    // Two steps from bus 0 lead to bus 2, the bus expected when the showroom opens again below.
    m.script->CarNext();
    m.script->BackCar();
    EXPECT_TRUE(m.levelPanel->ActiveSelf());
    EXPECT_FALSE(m.carPanel->ActiveSelf());
    m.script->MissionSelection(1);
    EXPECT_EQ(store->GetInt("LevelSelected"), 1);
    EXPECT_EQ(m.ShownCar(), 2);

    m.script->BackCar();
    m.script->BackLevel();
    EXPECT_FALSE(m.levelPanel->ActiveSelf());
    EXPECT_TRUE(m.menuPanel->ActiveSelf());
}

TEST_F(MainMenuTest, LinksOpenTheirSettingsAndExitYesQuits) {
    Menu m = StartMenu();
    m.script->RateUsButton();
    m.script->MoreAppsButton();
    EXPECT_EQ(links->Opened(),
              (std::vector<std::string>{"https://play.example.com/coachbus", "https://www.example.com/"}));

    // Opening the exit question and answering no must leave the quit count at 0; the yes button
    // alone raises it.
    m.script->ExitBtn();
    m.script->ExitNoBtn();
    EXPECT_EQ(app->QuitCount(), 0);
    m.script->ExitYesBtn();
    EXPECT_EQ(app->QuitCount(), 1);
}

TEST_F(MainMenuTest, ClickSoundPlaysForPanelShowroomAndExitButtonsOnly) {
    struct Row {
        const char* operation;
        engine::OpArg argument;
        bool clicks;
    };
    const Row rows[] = {
        {"MainStartBtn", {}, true},    {"BackLevel", {}, true},     {"BackCar", {}, true},
        {"MissionSelection", 2, true}, {"SettingButton", {}, true}, {"ExitBtn", {}, true},
        {"ExitNoBtn", {}, true},       {"ExitYesBtn", {}, true},    {"CarNext", {}, true},
        {"CarPre", {}, true},          {"SelectOrBuy", {}, true},   {"OnVolumeChange", {}, false},
        {"MusioOnOff", {}, false},     {"AudioOnOff", {}, false},   {"RateUsButton", {}, false},
        {"MoreAppsButton", {}, false}, {"UpdateCoins", {}, false},
    };
    // One menu serves all the rows, so each row starts from the state the rows before it left.
    // CarNext and CarPre cancel out, which means SelectOrBuy selects the free bus 0 and starts a
    // load. No frame is stepped in the loop, so the menu is still there for the rows after it.
    Menu m = StartMenu();
    const engine::TypeInfo& type = m.script->Type();
    for (const Row& row : rows) {
        // Run as the scene's buttons do: by name.
        const engine::OperationInfo* op = type.FindOperation(row.operation);
        // An assert, because the pointer is used just below and a misspelt operation name would
        // otherwise crash the test.
        ASSERT_NE(op, nullptr) << row.operation;
        const int before = Clicks();
        op->invoke(*m.script, row.argument);
        EXPECT_EQ(Clicks() - before, row.clicks ? 1 : 0) << row.operation;
    }
}

TEST_F(MainMenuTest, TheSharedInstanceIsTakenOnlyWhileNoneIsAlive) {
    Menu first = StartMenu();
    ASSERT_EQ(MainMenuScript::instance.Get(), first.script);
    Menu second = StartMenu();
    EXPECT_EQ(MainMenuScript::instance.Get(), first.script);

    world().Destroy(first.script->Owner());
    StepFrames(1);
    // The second menu is still alive but does not step in: the instance is taken when a menu
    // starts, so it stays empty until the third one does.
    EXPECT_FALSE(MainMenuScript::instance);
    Menu third = StartMenu();
    EXPECT_EQ(MainMenuScript::instance.Get(), third.script);
}

// ---- The showroom ---------------------------------------------------------------------------

TEST_F(MainMenuTest, PriceTableKeepsTheRowOfBusFive) {
    // Bus 5 has a price although browsing goes from bus 4 back to 0. Numbers outside the table,
    // here 6 and -1, give price 0 and an empty line, the same as the free bus.
    const struct {
        int bus;
        int price;
        const char* line;
    } rows[] = {
        {0, 0, ""},
        {1, 5000, "Need to Buy for price of 5000$"},
        {2, 7000, "Need to Buy for price of 7000$"},
        {3, 12000, "Need to Buy for price of 12000$"},
        {4, 15000, "Need to Buy for price of 15000$"},
        {5, 20000, "Need to Buy for price of 20000$"},
        {6, 0, ""},
        {-1, 0, ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(MainMenuScript::BusPrice(row.bus), row.price) << row.bus;
        EXPECT_EQ(MainMenuScript::PriceLine(row.bus), row.line) << row.bus;
    }
}

TEST_F(MainMenuTest, FirstOpeningShowsBusZeroReadyToSelect) {
    Menu m = StartMenu();
    m.btnText->text = "Buy"; // whatever the editor left, ActivateCar sets it
    m.price->text = "stale";
    m.script->MissionSelection(0);
    EXPECT_EQ(m.ShownCar(), 0);
    EXPECT_EQ(m.btnText->text, "Select");
    EXPECT_EQ(m.btnText->color, engine::Color::White());
    EXPECT_EQ(m.price->text, "");
}

TEST_F(MainMenuTest, BrowsingWrapsBothWaysAndShowsEachBusState) {
    store->SetInt("Buy2", 2); // any value but 0 counts as bought
    Menu m = StartMenu();
    m.script->MissionSelection(0);

    const struct {
        int bus;
        const char* label;
        const char* line;
    } forward[] = {
        {1, "Buy", "Need to Buy for price of 5000$"},
        {2, "Select", ""},
        {3, "Buy", "Need to Buy for price of 12000$"},
        {4, "Buy", "Need to Buy for price of 15000$"},
        {0, "Select", ""}, // CarNext from bus 4 shows bus 0
    };
    for (const auto& row : forward) {
        // The press comes before the checks, so the first row is bus 1, and bus 0 is checked last,
        // after five presses have gone all the way round.
        m.script->CarNext();
        EXPECT_EQ(m.script->m_currentCar, row.bus);
        EXPECT_EQ(m.ShownCar(), row.bus);
        EXPECT_EQ(m.btnText->text, row.label) << row.bus;
        EXPECT_EQ(m.script->Offer(),
                  std::string(row.label) == "Select" ? ShowroomOffer::Select : ShowroomOffer::Buy)
            << row.bus;
        EXPECT_EQ(m.btnText->color, std::string(row.label) == "Select" ? engine::Color::White() : kYellow)
            << row.bus;
        EXPECT_EQ(m.price->text, row.line) << row.bus;
    }
    const int backward[] = {4, 3, 2, 1, 0, 4}; // CarPre from bus 0 shows bus 4
    for (int bus : backward) {
        m.script->CarPre();
        EXPECT_EQ(m.script->m_currentCar, bus);
        EXPECT_EQ(m.ShownCar(), bus);
    }
    EXPECT_EQ(store->ListEntries().size(), 2u) << "browsing writes nothing (Buy2 and LevelSelected only)";
}

// The Buy button looks unavailable while the balance is short of the price, yet a press still
// answers as before: the click, the price line kept up, nothing bought.
TEST_F(MainMenuTest, BuyLooksUnavailableWhileTheCoinsAreShort) {
    // `unavailable` is expected when the bus is for sale and the balance is below its price. Bus 0
    // with no coins is not for sale, so its button looks normal.
    struct Row {
        int bus;
        int balance;
        bool unavailable;
        const char* why;
    };
    const Row rows[] = {
        {1, 4999, true, "one coin short"},
        {1, 5000, false, "exactly the price"},
        {4, 0, true, "a fresh balance"},
        {0, 0, false, "the free bus offers Select"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        FreshWorld();
        store->SetInt("TotalCoins", row.balance);
        Menu m = StartMenu();
        ShowBus(m, row.bus);
        EXPECT_EQ(m.actionButton->unavailable, row.unavailable);
        std::vector<engine::UiDrawItem> look;
        // Checks what is really drawn, not just the flag: the last item's colour must be the
        // unavailable face in the rows that expect it and a different one in the others.
        m.actionButton->AppendDrawItems({0, 0, 400, 130}, 1.0f, look);
        // Must be an assert, since calling back() on an empty list is undefined.
        ASSERT_FALSE(look.empty());
        EXPECT_EQ(look.back().color == engine::theme::ButtonFace(m.actionButton->color,
                                                                 engine::theme::ButtonState::Unavailable),
                  row.unavailable);

        const int clicks = Clicks();
        EXPECT_TRUE(m.actionButton->interactable) << "presses still reach it";
        m.script->SelectOrBuy();
        EXPECT_EQ(Clicks() - clicks, 1);
        if (row.unavailable) {
            EXPECT_EQ(m.price->text, MainMenuScript::PriceLine(row.bus)) << "the price line stays up";
            EXPECT_TRUE(m.actionButton->unavailable);
        } else {
            // Bus 1 bought with 5000 leaves a balance of 0, yet the button looks normal, because
            // the offer is now Select and no longer depends on the coins.
            EXPECT_FALSE(m.actionButton->unavailable) << "bought, or the free bus: Select";
        }
    }
}

TEST_F(MainMenuTest, BuyingTakesThePriceWhenTheBalanceReachesIt) {
    struct Row {
        int bus;
        int balance;
        bool bought;
        int balanceAfter;
        const char* why;
    };
    // Equality is enough to buy, so 5000 buys bus 1 and 4999 does not. When the balance is larger
    // the rest is kept: 20000 less 12000 for bus 3 leaves 8000.
    const Row rows[] = {
        {1, 5000, true, 0, "exactly the price"},    {1, 4999, false, 4999, "one coin short: nothing changes"},
        {3, 20000, true, 8000, "bus 3 from 20000"}, {4, 15000, true, 0, "the last bus"},
        {2, 0, false, 0, "a fresh balance"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        FreshWorld();
        store->SetInt("TotalCoins", row.balance);
        Menu m = StartMenu();
        ShowBus(m, row.bus);
        ASSERT_EQ(m.btnText->text, "Buy");
        const int clicks = Clicks();

        m.script->SelectOrBuy();
        EXPECT_EQ(Clicks() - clicks, 1);
        EXPECT_EQ(store->GetInt("TotalCoins"), row.balanceAfter);
        EXPECT_EQ(store->GetInt(progress::BuyKey(row.bus)), row.bought ? 1 : 0);
        EXPECT_EQ(m.coins->text, std::to_string(row.balanceAfter)) << "the coin label follows at once";
        if (row.bought) {
            EXPECT_EQ(m.btnText->text, "Select");
            EXPECT_EQ(m.btnText->color, engine::Color::White()) << "a purchase turns the label white";
            EXPECT_EQ(m.price->text, "");
        } else {
            EXPECT_EQ(m.btnText->text, "Buy");
            EXPECT_EQ(m.btnText->color, kYellow);
            EXPECT_EQ(m.price->text, MainMenuScript::PriceLine(row.bus));
        }
        EXPECT_FALSE(loader->IsLoading()) << "buying does not start the game";
        // No row uses bus 0, so a 0 here means that no choice was stored. Buying and selecting
        // take two separate presses.
        EXPECT_EQ(store->GetInt("CarNo"), 0);
    }
}

TEST_F(MainMenuTest, ABusBoughtEarlierShowsSelectAndIsNotSoldAgain) {
    store->SetInt("Buy3", 1);
    // More than the 12000 that bus 3 costs, so an unchanged balance afterwards cannot be put down
    // to a lack of coins.
    store->SetInt("TotalCoins", 50000);
    Menu m = StartMenu();
    ShowBus(m, 3);
    EXPECT_EQ(m.btnText->text, "Select");
    EXPECT_EQ(m.price->text, "");

    // A label left at "Buy" by hand must still not charge for a bus already owned (the offer, not
    // the label, decides: the press selects it).
    m.btnText->text = "Buy";
    m.script->SelectOrBuy();
    EXPECT_EQ(store->GetInt("TotalCoins"), 50000);
    // Nor is bus 0 ever sold.
    ShowBus(m, 0);
    m.btnText->text = "Buy";
    m.script->SelectOrBuy();
    EXPECT_EQ(store->GetInt("TotalCoins"), 50000);
    EXPECT_EQ(store->GetInt("Buy0"), 0);
}

// What the action button does is the showroom's state, whatever its label reads: a label in other
// words (a translation, an edited scene) buys and selects as before.
TEST_F(MainMenuTest, TheOfferNotTheCaptionDecidesWhatAPressDoes) {
    // Enough for bus 1 at 5000, so the first press can buy. The second press then has to select,
    // although the label again reads neither "Buy" nor "Select".
    store->SetInt("TotalCoins", 6000);
    Menu m = StartMenu();
    ShowBus(m, 1);
    ASSERT_EQ(m.script->Offer(), ShowroomOffer::Buy);
    m.btnText->text = "Kaufen";
    m.script->SelectOrBuy();
    EXPECT_EQ(store->GetInt(progress::BuyKey(1)), 1) << "bought";
    EXPECT_EQ(m.script->Offer(), ShowroomOffer::Select);
    EXPECT_EQ(m.btnText->text, "Select") << "the label shows the new offer";
    EXPECT_FALSE(loader->IsLoading());
    m.btnText->text = "Auswählen";
    m.script->SelectOrBuy();
    EXPECT_TRUE(loader->IsLoading()) << "selected";
    EXPECT_EQ(store->GetInt("CarNo"), 1);
}

TEST_F(MainMenuTest, SelectStoresTheBusOnShowAndLoadsTheGameplaySceneBehindTheLoadingScreen) {
    store->SetInt("Buy2", 1);
    Menu m = StartMenu();
    ShowBus(m, 2);
    m.script->SelectOrBuy();
    EXPECT_EQ(store->GetInt("CarNo"), 2) << "written before the gameplay scene loads";
    EXPECT_TRUE(loader->IsLoading());
    EXPECT_EQ(loader->SceneName(), "MySceneMobile");

    // The load runs over several frames, up to 600 being allowed. Once the gameplay scene is
    // active the menu's objects are gone, and `m` must not be used any more.
    ASSERT_TRUE(StepUntil([&] { return world().Scenes().ActiveName() == "MySceneMobile"; }, 600));
    EXPECT_NE(world().FindObject("Gameplay"), nullptr);
    EXPECT_FALSE(MainMenuScript::instance) << "the menu went with its scene";
    // The scene can be active before the loader has finished, so it gets a few more frames before
    // its result is read.
    StepUntil([&] { return !loader->IsLoading(); }, 10);
    EXPECT_FALSE(loader->LastLoadFailed());
    // Only the level choice and the bus are keys of the road so far.
    std::vector<std::string> keys;
    for (const auto& entry : store->ListEntries()) {
        keys.push_back(entry.key);
    }
    // The whole list is compared, in order, so any further key written on the way would fail here.
    // LevelSelected comes from ShowBus, CarNo from the press, and Buy2 was set by the test.
    EXPECT_EQ(keys, (std::vector<std::string>{"Buy2", "CarNo", "LevelSelected"}));
}

TEST_F(MainMenuTest, EditorListsThatAreTooShortAreAnErrorOfThatCallOnly) {
    Menu m = BuildMenu(3);
    // The lists are damaged between building and the first frame, so that Start already meets the
    // empty entry. Position 1 comes before it and must still open.
    m.script->m_Levels[2] = nullptr; // a list entry that names nothing
    m.script->m_Cars.resize(2);
    store->SetInt("LevelUnlocked", 5);
    StepFrames(1);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(m.LevelButton(1).interactable);

    m.script->MissionSelection(0);
    m.script->CarNext();
    // The first step reaches bus 1, which is still in the shortened list; the second goes past its
    // end and adds the one new error to the running count.
    m.script->CarNext(); // bus 2 has no display object here
    EXPECT_EQ(ErrorCount(), 2);
    EXPECT_EQ(m.btnText->text, "Buy") << "the labels still follow the bus number";
    // `m.cars` still holds all five objects, so -1 shows that bus 1 was switched off even though
    // there was nothing to show in its place.
    EXPECT_EQ(m.ShownCar(), -1);
}

} // namespace
