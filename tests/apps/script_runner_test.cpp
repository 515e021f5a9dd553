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
#include <optional>
#include <set>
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

// Moves its object by `perFrame` every frame.
class Mover final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Mover";
    void Update() override { GetTransform().SetPosition(GetTransform().Position() + perFrame); }
    engine::Vec3 perFrame{0.0f};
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

// A value each kind of argument takes, and one it refuses (nothing for the kinds that take any word).
std::string GoodValue(const busgame::ScriptArg& arg) {
    switch (arg.kind) {
    case busgame::ScriptArgKind::Number:
        return "1.5";
    case busgame::ScriptArgKind::Integer:
        return "2";
    case busgame::ScriptArgKind::Key:
        return "space";
    case busgame::ScriptArgKind::PadAxis:
        return "left-x";
    case busgame::ScriptArgKind::PadButton:
        return "a";
    case busgame::ScriptArgKind::Word:
        return "Menu";
    case busgame::ScriptArgKind::Text:
        return "\"Canvas/Play\"";
    case busgame::ScriptArgKind::Choice:
        return std::string(arg.choices.at(0));
    case busgame::ScriptArgKind::LocalTime:
        return "2026-03-01T09:30:00.0000000+01:00";
    }
    return "";
}

std::optional<std::string> BadValue(const busgame::ScriptArg& arg) {
    switch (arg.kind) {
    case busgame::ScriptArgKind::Number:
        return "fast";
    case busgame::ScriptArgKind::Integer:
        return "1.5"; // a number, but not a whole one
    case busgame::ScriptArgKind::Key:
    case busgame::ScriptArgKind::PadAxis:
    case busgame::ScriptArgKind::PadButton:
    case busgame::ScriptArgKind::Choice:
        return "banana";
    case busgame::ScriptArgKind::LocalTime:
        return "yesterday";
    case busgame::ScriptArgKind::Word:
    case busgame::ScriptArgKind::Text:
        return std::nullopt;
    }
    return std::nullopt;
}

// Every row of the table: a line with every argument (and one with the optional ones left out)
// parses; one with an argument too many, too few, or a bad value is refused on its line, naming
// the usage or the value.
TEST(ScriptCommands, EveryRowParsesAGoodLineAndRefusesABadOne) {
    // `expect moved` counts from a mark: every line gets one first, so errors are on line 2.
    const std::string mark = "mark \"Canvas/Play\"\n";
    const auto parse = [&](const std::string& line, std::string& error) {
        busgame::Script script;
        return busgame::ParseScript("t.playtest", mark + line, script, error);
    };
    std::set<std::string_view> names;
    for (const busgame::ScriptCommandSpec& spec : busgame::ScriptCommands()) {
        SCOPED_TRACE(spec.Usage());
        EXPECT_TRUE(names.insert(spec.name).second) << "each command has one row";
        EXPECT_NE(spec.run, nullptr);
        EXPECT_FALSE(spec.help.empty());
        std::string full(spec.name);
        std::string required(spec.name);
        std::size_t requiredCount = 0;
        for (const busgame::ScriptArg& arg : spec.args) {
            full += " " + GoodValue(arg);
            if (!arg.optional) {
                required += " " + GoodValue(arg);
                ++requiredCount;
            }
        }
        std::string error;
        EXPECT_TRUE(parse(full, error)) << error;
        EXPECT_TRUE(parse(required, error)) << error;

        const std::string usage = "t.playtest:2: expected \"" + spec.Usage() + "\"";
        EXPECT_FALSE(parse(full + " extra", error));
        EXPECT_EQ(error, usage);
        if (requiredCount > 0) {
            const std::string missing = required.substr(0, required.rfind(' '));
            EXPECT_FALSE(parse(missing, error)) << missing;
            EXPECT_EQ(error, usage);
        }
        for (std::size_t i = 0; i < spec.args.size(); ++i) {
            const std::optional<std::string> bad = BadValue(spec.args[i]);
            if (!bad) {
                continue;
            }
            std::string line(spec.name);
            for (std::size_t j = 0; j < spec.args.size(); ++j) {
                line += " " + (j == i ? *bad : GoodValue(spec.args[j]));
            }
            EXPECT_FALSE(parse(line, error)) << line;
            EXPECT_TRUE(error.starts_with("t.playtest:2: \"" + *bad + "\" ")) << line << " -> " << error;
        }
    }
}

// The README's table of commands is the program's own (`busgame --help-script`).
TEST(ScriptCommands, TheReadmeShowsTheTable) {
    std::ifstream in(std::string(BUSGAME_DATA_DIR) + "/../README.md");
    ASSERT_TRUE(in) << "README.md beside the data folder";
    std::string line;
    std::string table;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line == "| command | |") {
            inTable = true;
        }
        if (inTable && !line.starts_with("|")) {
            break;
        }
        if (inTable) {
            table += line + "\n";
        }
    }
    EXPECT_EQ(table, busgame::ScriptCommandsMarkdown())
        << "README.md's playtest table is out of date: paste the output of `busgame --help-script` over it";
}

TEST(ScriptParse, AMovedExpectationNeedsAMarkBeforeIt) {
    busgame::Script script;
    std::string error;
    EXPECT_FALSE(busgame::ParseScript("t.playtest", "mark Box\nexpect moved Bus 3", script, error));
    EXPECT_EQ(error, "t.playtest:2: \"expect moved Bus\" needs an earlier \"mark Bus\"");
    EXPECT_FALSE(busgame::ParseScript("t.playtest", "expect moved Bus 3\nmark Bus", script, error));
    EXPECT_EQ(error, "t.playtest:1: \"expect moved Bus\" needs an earlier \"mark Bus\"");
}

TEST_F(ScriptRunnerTest, MovedCountsAcrossTheGroundFromTheMark) {
    engine::World& world = *m_game.world;
    Mover& mover = world.FindObject("Bus")->AddComponent<Mover>();
    mover.perFrame = {3.0f, 0.0f, 4.0f}; // 5 m a frame across the ground
    EXPECT_EQ(Run("mark Bus\nexpect moved Bus 0\nframes 2\nexpect moved Bus 10"), "");
    EXPECT_EQ(Run("mark Bus\nframes 1\nexpect moved Bus 6"),
              "test.playtest:3: expected \"Bus\" to have moved at least 6 m, found 5.00 m");
    mover.perFrame = {0.0f, 9.0f, 0.0f}; // a climb is no distance driven
    EXPECT_EQ(Run("mark Bus\nframes 1\nexpect moved Bus 0.5"),
              "test.playtest:3: expected \"Bus\" to have moved at least 0.5 m, found 0.00 m");
    EXPECT_EQ(Run("mark Missing"), "test.playtest:1: no object \"Missing\" in scene \"\"");
}

TEST_F(ScriptRunnerTest, PadCommandsReachTheInput) {
    EXPECT_EQ(Run("pad axis left-x -0.5\npad axis trigger-right 2\npad down a\nframes 1"), "");
    const engine::Input& input = m_game.world->Get<engine::Input>();
    EXPECT_EQ(input.GetPadAxis(engine::PadAxis::LeftX), -0.5f);
    EXPECT_EQ(input.GetPadAxis(engine::PadAxis::TriggerRight), 1.0f) << "a trigger reads at most 1";
    EXPECT_TRUE(input.GetPadButtonDown(engine::PadButton::A));
    EXPECT_EQ(Run("pad up a\nframes 1"), "");
    EXPECT_TRUE(input.GetPadButtonUp(engine::PadButton::A));
}

TEST(ScriptCommand, ABadScriptExitsTwoBeforeTheGameBoots) {
    enginetest::TempFolder folder;
    const std::string file = (folder.Path() / "bad.playtest").string();
    std::ofstream(file) << "frames 1\nexpect scene\n";
    std::ostringstream out;
    std::ostringstream err;
    busgame::BootOptions boot;
    boot.dataDir = (folder.Path() / "no-data").string(); // never read: the script is refused first
    EXPECT_EQ(busgame::RunScriptCommand(file, boot, out, err), 2);
    EXPECT_EQ(err.str(), file + ":2: expected \"expect scene NAME\"\n");
}

} // namespace
