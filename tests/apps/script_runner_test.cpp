#include "apps/script_runner.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/store/memory_progress_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Logs the object that entered or left its trigger, as the game's triggers react to one.
class TriggerProbe final : public engine::Component {
public:
    static constexpr const char* kTypeName = "TriggerProbe";
    void OnTriggerEnter(engine::Collider& other) override {
        GetWorld().Logger().Info("entered by " + other.Owner().Name());
    }
    void OnTriggerExit(engine::Collider& other) override {
        GetWorld().Logger().Info("left by " + other.Owner().Name());
    }
};

// A game of one screen: a "Play" button whose click relabels it and hides the "Hint" panel, a
// trigger and a box that can enter it.
class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() {
        m_game.world = std::make_unique<engine::World>();
        m_game.log = std::make_shared<engine::CaptureSink>();
        engine::World& world = *m_game.world;
        world.Logger().AddSink(m_game.log);
        world.Provide<engine::Input>(std::make_unique<engine::Input>());
        world.Provide<engine::UiEvents>(std::make_unique<engine::UiEvents>(world));
        world.Provide<engine::Gui>(std::make_unique<engine::Gui>());
        world.Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>());
        world.Provide<engine::ProgressStore>(std::make_unique<engine::MemoryProgressStore>());

        engine::SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& play = world.CreateObject("Play", &canvas);
        auto& rect = play.AddComponent<engine::UiRect>();
        rect.anchorMin = rect.anchorMax = engine::Vec2(0.5f);
        rect.size = engine::Vec2(200.0f, 80.0f);
        auto& button = play.AddComponent<engine::Button>();
        engine::SceneObject& label = world.CreateObject("Label", &play);
        auto& text = label.AddComponent<engine::Text>();
        text.text = "Play";
        engine::SceneObject& hint = world.CreateObject("Hint", &canvas);
        engine::Ref<engine::Text> textRef(&text);
        engine::Ref<engine::SceneObject> hintRef(&hint);
        button.AddListener([textRef, hintRef, &world] {
            textRef->text = "Pressed";
            hintRef->SetActive(false);
            world.Logger().Info("played");
        });

        engine::SceneObject& stop = world.CreateObject("Stop");
        stop.AddComponent<engine::BoxCollider>().isTrigger = true;
        stop.AddComponent<TriggerProbe>();
        engine::SceneObject& bus = world.CreateObject("Bus");
        bus.SetLayer(11);
        bus.GetTransform().SetPosition({50.0f, 0.0f, 0.0f});
        bus.AddComponent<engine::BoxCollider>();
    }

    // Parses and runs `text`; the error, or "" when it passed.
    std::string Run(const std::string& text) {
        busgame::Script script;
        std::string error;
        if (!busgame::ParseScript("test.playtest", text, script, error)) {
            return "parse: " + error;
        }
        std::ostringstream out;
        if (!busgame::RunScript(script, m_game, out, error)) {
            return error;
        }
        return "";
    }

    busgame::BootedGame m_game;
};

TEST(ScriptParse, BadLinesNameTheirLineAndWhatIsWrong) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"frames x", "test.playtest:1: \"x\" is not an integer (frames N)"},
        // Comments and blank lines still count as lines.
        {"# a comment\n\nfly 3", "test.playtest:3: unknown command \"fly 3\""},
        {"frames", "test.playtest:1: expected \"frames N\""},
        {"frames 1 2", "test.playtest:1: expected \"frames N\""},
        {"expect active Canvas maybe",
         "test.playtest:1: \"maybe\" is neither yes nor no (expect active PATH yes|no)"},
        {"key down banana",
         "test.playtest:1: \"banana\" names no key (keys read \"a\", \"space\", \"left\", ...)"},
        {"expect label Canvas \"open", "test.playtest:1: a quoted text is not closed"},
        {"tilt 0 0", "test.playtest:1: expected \"tilt X Y Z (g)\""},
        {"expect key space down",
         "test.playtest:1: \"down\" is neither held nor free (expect key NAME held|free)"},
    };
    for (const Case& c : cases) {
        busgame::Script script;
        std::string error;
        EXPECT_FALSE(busgame::ParseScript("test.playtest", c.text, script, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    busgame::Script script;
    std::string error;
    EXPECT_FALSE(busgame::ParseScript("test.playtest", "clock set yesterday", script, error));
    EXPECT_TRUE(error.starts_with("test.playtest:1: \"yesterday\" is not a local date and time")) << error;
}

TEST_F(ScriptRunnerTest, ClicksExpectationsAndStoreValuesPass) {
    EXPECT_EQ(Run("store int TotalCoins 505\n"
                  "store string Name \"Coach \\\"Bus\\\"\"\n"
                  "expect store int TotalCoins 505\n"
                  "expect store string Name \"Coach \\\"Bus\\\"\"\n"
                  "expect label Canvas/Play/Label Play\n"
                  "expect active Canvas/Hint yes\n"
                  "click Canvas/Play\n"
                  "expect label Canvas/Play/Label \"Pressed\"\n"
                  "expect active Canvas/Hint no\n"
                  "expect log played\n"
                  "expect no-log crashed\n"
                  "seconds 0.5\n"
                  "key down space\n"
                  "frames 1\n"
                  "expect key space held\n"
                  "key up space\n"
                  "frames 1\n"
                  "expect key space free\n"),
              "");
    EXPECT_GE(m_game.world->Clock().Time(), 0.5);
}

TEST_F(ScriptRunnerTest, ClickAtHitTestsTheScreen) {
    // The button is 200 x 80 in the middle of the 1920 x 1080 screen.
    EXPECT_EQ(Run("click-at 10 10"),
              "test.playtest:1: expected a click at (10, 10), found nothing shown there");
    EXPECT_EQ(Run("click-at 960 540\nexpect label Canvas/Play/Label Pressed"), "");
}

TEST_F(ScriptRunnerTest, AFailedExpectationSaysWhatWasExpectedAndSeen) {
    EXPECT_EQ(Run("frames 2\nclick Canvas/Play\nexpect label Canvas/Play/Label \"Nope\""),
              "test.playtest:3: expected \"Canvas/Play/Label\" to read \"Nope\", found \"Pressed\"");
    EXPECT_EQ(Run("expect store int TotalCoins 5"),
              "test.playtest:1: expected \"TotalCoins\" to hold 5, found 0");
    EXPECT_EQ(Run("expect active Canvas/Missing yes"),
              "test.playtest:1: expected \"Canvas/Missing\" to be active, found it missing");
    EXPECT_EQ(Run("expect log \"never written\""),
              "test.playtest:1: expected the log line \"never written\", found it not among 1 lines");
    EXPECT_EQ(Run("expect no-log played"), "test.playtest:1: expected no log line \"played\", found it");
    EXPECT_EQ(Run("\nclick Canvas/Nothing"),
              "test.playtest:2: expected a click on \"Canvas/Nothing\", found nothing shown there");
}

TEST_F(ScriptRunnerTest, TriggerEntryAndExitReachTheReceiver) {
    EXPECT_EQ(Run("trigger enter Stop Bus\nexpect log \"entered by Bus\"\n"
                  "trigger exit Stop Bus\nexpect log \"left by Bus\""),
              "");
    EXPECT_EQ(Run("trigger enter Stop Canvas"),
              "test.playtest:1: expected a collider on \"Canvas\", found none");
}

TEST(ScriptCommand, ABadScriptExitsTwoBeforeTheGameBoots) {
    enginetest::TempFolder folder;
    const std::string file = (folder.Path() / "bad.playtest").string();
    std::ofstream(file) << "frames 1\nexpect scene\n";
    std::ostringstream out;
    std::ostringstream err;
    busgame::BootOptions boot;
    boot.dataDir = (folder.Path() / "no-data").string(); // never read: the script is refused first
    boot.consoleLog = false;
    EXPECT_EQ(busgame::RunScriptCommand(file, boot, out, err), 2);
    EXPECT_EQ(err.str(), file + ":2: expected \"expect scene NAME\"\n");
}

} // namespace
