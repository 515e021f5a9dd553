/*
 * Tests playtest scripts from text to outcome: parsing turns lines into commands or stops with an
 * error naming file and line, and running carries the commands out on a game world. The parse
 * tests need no world and compare error texts. The run tests share a fixture that builds a small
 * game by hand; its world lives on between the Run calls of one test, so later scripts see what
 * earlier ones clicked, moved or logged. The table tests build their lines from the rows of
 * ScriptCommands(), so a new row is covered without a new test. The last two run a script from
 * disk and check the exit code.
 */
#include "apps/script_runner.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_style.h"
#include "engine/input/input.h"
#include "engine/media/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/fake_ad_service.h"
#include "engine/store/memory_progress_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace {

// Logs the object that entered or left its trigger, as the game's triggers react to one.
class TriggerProbe final : public engine::Component {
public:
    static constexpr const char* kTypeName = "TriggerProbe";
    // The text is matched word for word by the trigger test's `expect log`, so a change here has
    // to be made there too.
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
    // The step is per frame and not scaled by the frame's duration, so the distance after N frames
    // is exactly N steps, which the `expect moved` test counts on.
    void Update() override { GetTransform().SetPosition(GetTransform().Position() + perFrame); }
    // Zero until a test sets it, so adding the component alone moves nothing.
    engine::Vec3 perFrame{0.0f};
};

// A GUI style as an editor field: members to reach by name.
class Styled final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Styled";
    // The name given here is the one a script writes after the component: `Styled.style.fontSize`
    // goes from component to this field and then to a member of the struct.
    static void Describe(engine::TypeBuilder<Styled>& t) { t.Field("style", &Styled::style); }
    engine::GuiStyle style;
};

// A game of one screen: a "Play" button whose click relabels it and hides the "Hint" panel, a
// trigger and a box that can enter it.
class ScriptRunnerTest : public ::testing::Test {
protected:
    // Builds the game by hand instead of booting it. No scene is loaded, which is why messages
    // that name the scene show it as "".
    ScriptRunnerTest() {
        m_game.world = std::make_unique<engine::World>();
        // Shared between the world's logger, which writes to it, and m_game, through which the
        // runner reaches the lines for `expect log` and `expect no-log`.
        m_game.log = std::make_shared<engine::CaptureSink>();
        engine::World& world = *m_game.world;
        world.Logger().AddSink(m_game.log);
        world.Provide<engine::Input>(std::make_unique<engine::Input>());
        world.Provide<engine::UiEvents>(std::make_unique<engine::UiEvents>(world));
        world.Provide<engine::Gui>(std::make_unique<engine::Gui>());
        world.Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>());
        // Registered under the base type, since that is the type the game asks for; the values are
        // kept in memory, so a test leaves no saved progress behind.
        world.Provide<engine::ProgressStore>(std::make_unique<engine::MemoryProgressStore>());
        world.Provide<engine::Audio>(std::make_unique<engine::Audio>());
        // The world takes ownership and returns the service by its base type. The cast is valid
        // because the object made here is a FakeAdService; the pointer lets a test put an ad on
        // screen and count the closings.
        ads = &static_cast<engine::FakeAdService&>(
            world.Provide<engine::AdService>(std::make_unique<engine::FakeAdService>()));

        engine::SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& play = world.CreateObject("Play", &canvas);
        auto& rect = play.AddComponent<engine::UiRect>();
        // Both anchors at the middle of the canvas keep the button centred: on a 1920 x 1080
        // screen it spans x 860 to 1060 and y 500 to 580. The click-at and touch tests aim at 960,
        // 540 because of this.
        rect.anchorMin = rect.anchorMax = engine::Vec2(0.5f);
        rect.size = engine::Vec2(200.0f, 80.0f);
        auto& button = play.AddComponent<engine::Button>();
        engine::SceneObject& label = world.CreateObject("Label", &play);
        auto& text = label.AddComponent<engine::Text>();
        text.text = "Play";
        engine::SceneObject& hint = world.CreateObject("Hint", &canvas);
        // The listener outlives this constructor, so it holds its own copies of these references
        // rather than references to the local variables.
        engine::Ref<engine::Text> textRef(&text);
        engine::Ref<engine::SceneObject> hintRef(&hint);
        // One click leaves three traces, each checked by a different command: the label's text by
        // `expect label`, the hidden panel by `expect active`, and the log line by `expect log`.
        button.AddListener([textRef, hintRef, &world] {
            textRef->text = "Pressed";
            hintRef->SetActive(false);
            world.Logger().Info("played");
        });

        // The trigger stays where objects are created while the box is set 50 units away along x,
        // so entering and leaving come from the `trigger` commands and not from the two being
        // placed on top of each other.
        engine::SceneObject& stop = world.CreateObject("Stop");
        stop.AddComponent<engine::BoxCollider>().isTrigger = true;
        stop.AddComponent<TriggerProbe>();
        engine::SceneObject& bus = world.CreateObject("Bus");
        bus.SetLayer(11);
        bus.GetTransform().SetPosition({50.0f, 0.0f, 0.0f});
        bus.AddComponent<engine::BoxCollider>();
    }

    // Parses and runs `text`; the error, or "" when it passed. What the run printed goes to `said`.
    std::string Run(const std::string& text) {
        // A script is parsed whole before its first command runs, so one with a bad line changes
        // nothing in the world. The "parse: " prefix keeps such an error apart from a failed
        // command; `said` then still holds the output of the previous run.
        busgame::Script script;
        std::string error;
        if (!busgame::ParseScript("test.playtest", text, script, error)) {
            return "parse: " + error;
        }
        std::ostringstream out;
        const bool passed = busgame::RunScript(script, m_game, out, error);
        said = out.str();
        return passed ? "" : error;
    }

    // GoogleTest makes a new fixture for each test, so this world is fresh at the start of a test
    // but shared by its Run calls.
    busgame::BootedGame m_game;
    // Not owned: it points into the world held by m_game and is valid as long as that is.
    engine::FakeAdService* ads = nullptr;
    std::string said;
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
    // Only the start of the message is compared, so the description of the accepted date format
    // can be reworded without touching this test.
    EXPECT_FALSE(busgame::ParseScript("test.playtest", "clock set yesterday", script, error));
    EXPECT_TRUE(error.starts_with("test.playtest:1: \"yesterday\" is not a local date and time")) << error;
}

TEST_F(ScriptRunnerTest, ClicksExpectationsAndStoreValuesPass) {
    // The order matters: the label and the panel are checked before the click and again after it,
    // and each key change is followed by a frame before its state is read. The doubled escapes
    // reach the script as \" inside a quoted text, so the stored name is Coach "Bus", quotes
    // included.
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
    // At least, not exactly: time advances by whole frames, so the wait may end a little past 0.5.
    EXPECT_GE(m_game.world->Clock().Time(), 0.5);
}

TEST_F(ScriptRunnerTest, ClickAtHitTestsTheScreen) {
    // The button is 200 x 80 in the middle of the 1920 x 1080 screen.
    EXPECT_EQ(Run("click-at 10 10"),
              "test.playtest:1: expected a click at (10, 10), found nothing shown there");
    // A hit reaches the same listener as a click by path, so the label tells whether the button
    // was found under the point.
    EXPECT_EQ(Run("click-at 960 540\nexpect label Canvas/Play/Label Pressed"), "");
}

TEST_F(ScriptRunnerTest, AFailedExpectationSaysWhatWasExpectedAndSeen) {
    // The steps build on one another. This click logs "played", which is the single line counted
    // in the "not among 1 lines" message below and the one `expect no-log played` then finds.
    EXPECT_EQ(Run("frames 2\nclick Canvas/Play\nexpect label Canvas/Play/Label \"Nope\""),
              "test.playtest:3: expected \"Canvas/Play/Label\" to read \"Nope\", found \"Pressed\"");
    // Nothing was stored under this name, and an integer that is not there reads as 0.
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
    // The receiver is the first object named and the one entering is the second: the probe on Stop
    // logs the name of Bus. Canvas, used below, has no collider, so the command fails instead of
    // reporting an entry.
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
        // Prefers a value with a fraction, to show that fractions are taken; a range without 1.5
        // gives its upper end instead, so 0 to 1 yields 1.
        return arg.range.Holds(1.5) ? "1.5" : fmt::format("{}", arg.range.highest);
    case busgame::ScriptArgKind::Integer:
        return arg.range.Holds(2) ? "2" : fmt::format("{}", arg.range.highest);
    case busgame::ScriptArgKind::Key:
        return "space";
    case busgame::ScriptArgKind::PadAxis:
        return "left-x";
    case busgame::ScriptArgKind::PadButton:
        return "a";
    case busgame::ScriptArgKind::Word:
        return "Menu";
    case busgame::ScriptArgKind::Text:
        // The same path as the mark the table tests put before a line, so an `expect moved` built
        // from this value finds its mark. No good value contains a space, which the cutting of the
        // last argument below relies on.
        return "\"Canvas/Play\"";
    case busgame::ScriptArgKind::Choice:
        return std::string(arg.choices.at(0));
    case busgame::ScriptArgKind::LocalTime:
        return "2026-03-01T09:30:00.0000000+01:00";
    }
    // Reached only by a kind without a case above; its argument comes out empty.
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
    // These kinds accept any word, so there is no bad value to try and the caller skips the
    // argument.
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
    std::string prefix;
    // Takes `prefix` by reference, so the lambda sees the value the loop sets for each row.
    const auto parse = [&](const std::string& line, std::string& error) {
        busgame::Script script;
        return busgame::ParseScript("t.playtest", prefix + line, script, error);
    };
    std::set<std::string_view> names;
    for (const busgame::ScriptCommandSpec& spec : busgame::ScriptCommands()) {
        // Names the row in any failure below, since the same checks repeat for each command.
        SCOPED_TRACE(spec.Usage());
        // `build` is the file's first command; the others follow the mark, on line 2.
        prefix = spec.name == "build" ? "" : mark;
        // The expected position follows the prefix: without the mark the line under test is the
        // first, with it the second.
        const std::string at = spec.name == "build" ? "t.playtest:1: " : "t.playtest:2: ";
        // insert reports false for a name already in the set, which is how a command listed twice
        // shows up.
        EXPECT_TRUE(names.insert(spec.name).second) << "each command has one row";
        EXPECT_NE(spec.run, nullptr);
        EXPECT_FALSE(spec.help.empty());
        std::string full(spec.name);
        std::string required(spec.name);
        std::size_t requiredCount = 0;
        // Builds two lines side by side. A row such as `pointer down [BUTTON]` is tried once with
        // a button and once as the bare command, so both forms have to parse.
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

        const std::string usage = at + "expected \"" + spec.Usage() + "\"";
        // One argument more than the row can take, counted with the optional ones present;
        // otherwise the extra word could pass as an optional argument.
        EXPECT_FALSE(parse(full + " extra", error));
        EXPECT_EQ(error, usage);
        // A row without required arguments is left out: cutting its last word would remove part of
        // the command's own name and give another error. For `frames`, the line "frames 2" becomes
        // "frames", which has to answer with the usage.
        if (requiredCount > 0) {
            const std::string missing = required.substr(0, required.rfind(' '));
            EXPECT_FALSE(parse(missing, error)) << missing;
            EXPECT_EQ(error, usage);
        }
        // Spoils one argument at a time and keeps the others good, so the error can only be about
        // the spoiled one. For `frames` the line is "frames 1.5", and the message has to open by
        // quoting "1.5".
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
            EXPECT_TRUE(error.starts_with(at + "\"" + *bad + "\" ")) << line << " -> " << error;
        }
    }
}

// Every number of every row: what is not finite is refused, and so is a value past either end of
// its range, naming the value on its line.
TEST(ScriptCommands, EveryNumberIsRefusedPastItsRange) {
    const std::string mark = "mark \"Canvas/Play\"\n";
    for (const busgame::ScriptCommandSpec& spec : busgame::ScriptCommands()) {
        const std::string prefix = spec.name == "build" ? "" : mark;
        const std::string at = spec.name == "build" ? "t.playtest:1: " : "t.playtest:2: ";
        for (std::size_t i = 0; i < spec.args.size(); ++i) {
            const busgame::ScriptArg& arg = spec.args[i];
            const bool integer = arg.kind == busgame::ScriptArgKind::Integer;
            if (!integer && arg.kind != busgame::ScriptArgKind::Number) {
                continue;
            }
            // One past each end: the next whole number, or twice as far out (a float's end: 1e39).
            const auto past = [&](double end, double way) {
                // `way` is 1 for the upper end and -1 for the lower. For whole numbers, 0 to 36000
                // gives 36001 and -1.
                if (integer) {
                    return fmt::format("{:.0f}", end + way);
                }
                // The step is the size of the end itself but at least 1: 600 gives 1200, and 0
                // gives -1. Without that minimum an end at 0 would stay at 0, inside the range,
                // and the line would rightly parse.
                return std::fabs(end) > 1e38 ? std::string(way > 0 ? "1e39" : "-1e39")
                                             : fmt::format("{}", end + way * std::max(1.0, std::fabs(end)));
            };
            std::vector<std::string> bad = {past(arg.range.highest, 1.0), past(arg.range.lowest, -1.0)};
            if (!integer) {
                // These read as floating-point values, and a comparison with NaN is false, so a
                // plain check against both ends could let it through. They are tried on each
                // number on top of the two range ends.
                bad.insert(bad.end(), {"nan", "inf", "-inf"});
            }
            for (const std::string& value : bad) {
                std::string line(spec.name);
                for (std::size_t j = 0; j < spec.args.size(); ++j) {
                    // The optional arguments are written out as well, so that an optional number
                    // is reached and tested like a required one.
                    line += " " + (j == i ? value : GoodValue(spec.args[j]));
                }
                SCOPED_TRACE(line);
                busgame::Script script;
                std::string error;
                EXPECT_FALSE(busgame::ParseScript("t.playtest", prefix + line, script, error));
                EXPECT_TRUE(error.starts_with(at + "\"" + value + "\" ")) << error;
            }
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
    // Collects the table from its header to the first line that does not start with a bar. The
    // flag is set before the line is added, so the header is part of the comparison; if the header
    // is not found, the table stays empty and the comparison fails.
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
    // The mark has to name the same object and come earlier in the file. Here one is for another
    // object, and below the right one comes a line too late; both are refused by the parser,
    // before any world is involved.
    EXPECT_FALSE(busgame::ParseScript("t.playtest", "mark Box\nexpect moved Bus 3", script, error));
    EXPECT_EQ(error, "t.playtest:2: \"expect moved Bus\" needs an earlier \"mark Bus\"");
    EXPECT_FALSE(busgame::ParseScript("t.playtest", "expect moved Bus 3\nmark Bus", script, error));
    EXPECT_EQ(error, "t.playtest:1: \"expect moved Bus\" needs an earlier \"mark Bus\"");
}

TEST_F(ScriptRunnerTest, MovedCountsAcrossTheGroundFromTheMark) {
    engine::World& world = *m_game.world;
    Mover& mover = world.FindObject("Bus")->AddComponent<Mover>();
    mover.perFrame = {3.0f, 0.0f, 4.0f}; // 5 m a frame across the ground
    // Two steps of (3, 0, 4) make (6, 0, 8), whose length is 10. The distance is a minimum, so 0
    // holds straight after the mark.
    EXPECT_EQ(Run("mark Bus\nexpect moved Bus 0\nframes 2\nexpect moved Bus 10"), "");
    // A new mark starts the count again: the 10 m of the previous run do not help, and one frame
    // gives 5.
    EXPECT_EQ(Run("mark Bus\nframes 1\nexpect moved Bus 6"),
              "test.playtest:3: expected \"Bus\" to have moved at least 6 m, found 5.00 m");
    mover.perFrame = {0.0f, 9.0f, 0.0f}; // a climb is no distance driven
    EXPECT_EQ(Run("mark Bus\nframes 1\nexpect moved Bus 0.5"),
              "test.playtest:3: expected \"Bus\" to have moved at least 0.5 m, found 0.00 m");
    // The parser accepts any name; whether the object exists is found out only when the command
    // runs.
    EXPECT_EQ(Run("mark Missing"), "test.playtest:1: no object \"Missing\" in scene \"\"");
}

TEST_F(ScriptRunnerTest, PadCommandsReachTheInput) {
    // The run ends on the frame that takes in the button press, so the "down" reading, which
    // belongs to a single frame, can still be seen by the checks below.
    EXPECT_EQ(Run("pad axis left-x -0.5\npad axis trigger-right 2\npad down a\nframes 1"), "");
    const engine::Input& input = m_game.world->Get<engine::Input>();
    EXPECT_EQ(input.GetPadAxis(engine::PadAxis::LeftX), -0.5f);
    EXPECT_EQ(input.GetPadAxis(engine::PadAxis::TriggerRight), 1.0f) << "a trigger reads at most 1";
    EXPECT_TRUE(input.GetPadButtonDown(engine::PadButton::A));
    EXPECT_EQ(Run("pad up a\nframes 1"), "");
    EXPECT_TRUE(input.GetPadButtonUp(engine::PadButton::A));
}

TEST_F(ScriptRunnerTest, ExpectationsReadFieldsPositionsVolumeClockColoursAndPressability) {
    engine::World& world = *m_game.world;
    engine::SceneObject& hint = *world.FindObject("Canvas/Hint");
    // A byte of 68 is 68 / 255 = 0.26666668, the value shown in the row where the colour is off by
    // one byte.
    hint.AddComponent<engine::Image>().color = engine::Color::FromBytes(255, 68, 68);
    world.FindObject("Bus")->GetTransform().SetPosition({50.0f, 0.5f, -3.25f});
    world.FindObject("Canvas/Play")->AddComponent<Styled>();
    world.Get<engine::Audio>().SetMasterVolume(0.25f);
    struct Row {
        const char* name;
        std::string line;
        std::string error; // after "test.playtest:1: "; "" when it holds
    };
    // The rows share one world and hold only expectations, with no frame or click between them. In
    // the tolerance row the differences are 0.4 and 0.3, both within 0.5. The onClick list reads 0
    // although the button has a listener: one added from code is not an element of that field.
    const Row rows[] = {
        {"an integer field", "expect field Canvas/Play/Label Text.fontSize 14", ""},
        {"a text field", "expect field Canvas/Play/Label Text.text Play", ""},
        {"a flag", "expect field Canvas/Play Button.interactable true", ""},
        {"a vector, commas between", "expect field Canvas/Play UiRect.size 200,80", ""},
        {"a vector within a tolerance", "expect field Canvas/Play UiRect.size \"200.4 79.7\" 0.5", ""},
        {"a colour field", "expect field Canvas/Play/Label Text.color 0,0,0,1", ""},
        {"a list by its length", "expect field Canvas/Play Button.onClick 0", ""},
        {"past a list's end", "expect field Canvas/Play Button.onClick[0] x",
         "\"Button.onClick[0]\": the list has 0 elements"},
        {"a struct's member", "expect field Canvas/Play Styled.style.fontSize 14", ""},
        {"an enumeration by name", "expect field Canvas/Play Styled.style.alignment Center", ""},
        {"a member of a member", "expect field Canvas/Play Styled.style.normal.textColor 1,1,1,1", ""},
        {"a struct whole", "expect field Canvas/Play Styled.style 1",
         "\"Styled.style\" is a plain struct, which a playtest does not compare (name one of its members)"},
        {"a field that differs", "expect field Canvas/Play/Label Text.fontSize 15",
         "expected \"Canvas/Play/Label\" Text.fontSize to be 15, found 14"},
        {"a component the object lacks", "expect field Canvas/Play Slider.value 1",
         "\"Canvas/Play\" has no Slider component"},
        {"a field the type lacks", "expect field Canvas/Play/Label Text.size 1",
         "Text has no field \"size\""},
        {"a value of another kind", "expect field Canvas/Play Button.interactable yes",
         "\"Button.interactable\" is a flag; \"yes\" is not true or false"},
        {"the position", "expect position Bus 50 0.5 -3.25 0.001", ""},
        {"the position, off", "expect position Bus 50 0 -3.25 0.1",
         "expected \"Bus\" at (50, 0, -3.25) within 0.1, found (50.000, 0.500, -3.250)"},
        {"the master volume", "expect volume 0.25", ""},
        {"the master volume, off", "expect volume 1", "expected the master volume 1, found 0.25"},
        {"the clock", "expect clock running", ""},
        {"the clock, off", "expect clock paused",
         "expected the clock paused, found it running (time scale 1)"},
        {"a text's colour", "expect colour Canvas/Play/Label \"#000000\"", ""},
        {"an image's colour", "expect colour Canvas/Hint \"#ff4444ff\"", ""},
        {"a colour, off", "expect colour Canvas/Hint \"#ff4445\"",
         "expected \"Canvas/Hint\" in #ff4445, found 1,0.26666668,0.26666668,1"},
        {"a colour where there is none", "expect colour Bus 1,1,1",
         "expected a text or an image on \"Bus\", found neither"},
        {"a button that can be pressed", "expect interactable Canvas/Play yes", ""},
        {"a button that can be pressed, expected not", "expect interactable Canvas/Play no",
         "expected \"Canvas/Play\" not to be pressable, found it pressable"},
        {"no button", "expect interactable Canvas/Hint yes",
         "expected a button or a slider on \"Canvas/Hint\", found neither"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Run(row.line), row.error.empty() ? "" : "test.playtest:1: " + row.error);
    }

    // The three reasons for a button not to be pressable are taken one by one, so the flag is set
    // back to true before the canvas is hidden; otherwise the message below could name the flag
    // instead.
    world.FindObject("Canvas/Play")->GetComponent<engine::Button>()->interactable = false;
    EXPECT_EQ(Run("expect interactable Canvas/Play no\nexpect field Canvas/Play Button.interactable false"),
              "");
    EXPECT_EQ(Run("expect interactable Canvas/Play yes"),
              "test.playtest:1: expected \"Canvas/Play\" to be pressable, found it not interactable");
    world.FindObject("Canvas/Play")->GetComponent<engine::Button>()->interactable = true;
    // Hides the parent and leaves the button's own active state alone: a button under an inactive
    // object counts as hidden too.
    world.FindObject("Canvas")->SetActive(false);
    EXPECT_EQ(Run("expect interactable Canvas/Play yes"),
              "test.playtest:1: expected \"Canvas/Play\" to be pressable, found it hidden (inactive)");
    // The scale is tiny but not zero, and still has to count as paused.
    world.Clock().SetTimeScale(0.0000001f);
    EXPECT_EQ(Run("expect clock paused"), "");
}

TEST_F(ScriptRunnerTest, ATapOfAFingerPressesAButtonAsInTheWindow) {
    // The button sits in the middle of the 1920 x 1080 screen; touches count from the bottom-left.
    EXPECT_EQ(Run("touch begin 0 960 540\nframes 1\ntouch end 0 960 540\nframes 2\n"
                  "expect label Canvas/Play/Label Pressed"),
              "");
}

TEST_F(ScriptRunnerTest, AdsOnScreenCloseAndARewardedOneIsToldApart) {
    using Shown = engine::AdService::ShownAd;
    // Without an ad the command fails rather than passing quietly, so a script notices when the ad
    // it waits for did not appear.
    EXPECT_EQ(Run("ad close"), "test.playtest:1: expected a full-screen ad on screen, found none");
    // `ad close` takes an ad of either format below, while `ad reward` insists on a rewarded one.
    // The close count adds up over the test: 0 after the refusal, then 1, then 2.
    ads->SetShowingAd(Shown{engine::AdFormat::Interstitial, "inter-unit"});
    EXPECT_EQ(Run("ad reward"),
              "test.playtest:1: expected a rewarded ad on screen, found an interstitial (\"inter-unit\")");
    EXPECT_EQ(ads->CloseCount(), 0) << "a refused command closes nothing";
    EXPECT_EQ(Run("ad close"), "");
    EXPECT_EQ(ads->CloseCount(), 1);
    ads->SetShowingAd(Shown{engine::AdFormat::Rewarded, "reward-unit"});
    EXPECT_EQ(Run("ad reward"), "");
    EXPECT_EQ(ads->CloseCount(), 2);
    EXPECT_FALSE(ads->ShowingAd());
}

TEST_F(ScriptRunnerTest, AGameThatQuitsEndsThePlaytestWithALineSayingSo) {
    engine::World& world = *m_game.world;
    // Added next to the listener from the constructor, so the click does its usual work and also
    // asks to quit.
    world.FindObject("Canvas/Play")->GetComponent<engine::Button>()->AddListener([&world] {
        world.RequestQuit();
    });
    const std::int64_t before = world.Clock().FrameCount();
    // Of the five commands two run: one frame, then the click that quits. The expectation of
    // "Nope" would fail if it were reached, so the empty result shows that the rest was skipped.
    EXPECT_EQ(Run("frames 1\nclick Canvas/Play\nframes 100\nexpect label Canvas/Play/Label Nope\nframes 1"),
              "");
    EXPECT_EQ(said, "playtest test.playtest:2: the game quit; the playtest ends here (3 commands not run)\n"
                    "playtest test.playtest: 2 commands, passed after 1 frames\n");
    EXPECT_EQ(world.Clock().FrameCount(), before + 1) << "no frame after the quit";

    // The world has already been told to quit by the run above, so the wait passes although no
    // such scene was loaded.
    EXPECT_EQ(Run("until scene Elsewhere"), "") << "a wait ends when the game has quit";
}

// A number a command cannot take is refused on its line, before the game boots: a wait that would
// never end (infinite, not a number, or far past what a playtest needs), a count below zero, a
// reading no device gives, a value no float holds.
TEST(ScriptParse, NumbersOutsideWhatTheCommandTakesAreRefusedOnTheirLine) {
    struct Case {
        const char* line;
        const char* error;
    };
    // A range error names the argument and both ends, then the usage; values that are not finite
    // get their own wording, since they lie on no range.
    const Case cases[] = {
        {"seconds inf", "t.playtest:1: \"inf\" is not a finite number (seconds S (game seconds))"},
        {"seconds nan", "t.playtest:1: \"nan\" is not a finite number (seconds S (game seconds))"},
        {"seconds 1e308",
         "t.playtest:1: \"1e308\" is out of range: S runs from 0 to 600 (seconds S (game seconds))"},
        {"seconds -1",
         "t.playtest:1: \"-1\" is out of range: S runs from 0 to 600 (seconds S (game seconds))"},
        {"until scene Menu nan",
         "t.playtest:1: \"nan\" is not a finite number (until scene NAME [REAL_SECONDS])"},
        {"until active Canvas 1e308",
         "t.playtest:1: \"1e308\" is out of range: REAL_SECONDS runs from 0 to 600 (until active PATH "
         "[REAL_SECONDS])"},
        {"until log \"x\" inf",
         "t.playtest:1: \"inf\" is not a finite number (until log \"TEXT\" [REAL_SECONDS])"},
        {"frames -5", "t.playtest:1: \"-5\" is out of range: N runs from 0 to 36000 (frames N)"},
        {"tilt nan nan nan", "t.playtest:1: \"nan\" is not a finite number (tilt X Y Z (g))"},
        {"tilt 0 0 -40", "t.playtest:1: \"-40\" is out of range: Z runs from -16 to 16 (tilt X Y Z (g))"},
        {"clock advance nan", "t.playtest:1: \"nan\" is not a finite number (clock advance SECONDS)"},
        {"clock advance 1e300",
         "t.playtest:1: \"1e300\" is out of range: SECONDS runs from -3155760000 to 3155760000 (clock "
         "advance SECONDS)"},
        // Past what the pad reads is its own to clamp; past a float is no reading at all.
        {"pad axis left-x 1e300",
         "t.playtest:1: \"1e300\" is out of range: VALUE runs from -3.4028234663852886e+38 to "
         "3.4028234663852886e+38 (pad axis NAME VALUE)"},
        {"screen 0 720",
         "t.playtest:1: \"0\" is out of range: WIDTH runs from 1 to 16384 (screen WIDTH HEIGHT)"},
        {"pointer down 7",
         "t.playtest:1: \"7\" is out of range: BUTTON runs from 0 to 2 (pointer down [BUTTON])"},
        {"touch begin -1 10 10",
         "t.playtest:1: \"-1\" is out of range: FINGER runs from 0 to 2147483647 (touch begin FINGER X Y)"},
        {"expect position Bus 0 0 0 -1",
         "t.playtest:1: \"-1\" is out of range: TOL runs from 0 to 3.4028234663852886e+38 (expect "
         "position PATH X Y Z TOL (metres))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        busgame::Script script;
        std::string error;
        EXPECT_FALSE(busgame::ParseScript("t.playtest", c.line, script, error));
        EXPECT_EQ(error, c.error);
    }
    // A float's own range, for a value that is stored as one.
    busgame::Script script;
    std::string error;
    EXPECT_FALSE(busgame::ParseScript("t.playtest", "store float Volume 1e39", script, error));
    EXPECT_TRUE(error.starts_with("t.playtest:1: \"1e39\" is out of range: X runs from ")) << error;
    // The ends belong to the range: 600 seconds and 0 frames are both accepted. The clock may also
    // be set back, here by 86400 seconds, one day.
    EXPECT_TRUE(
        busgame::ParseScript("t.playtest", "seconds 600\nframes 0\nclock advance -86400", script, error))
        << error;
}

// A paused game's clock crawls at 1e-7 of real time: a wait for game seconds there ends at the
// longest wait a command may take, rather than after months of frames. Run in a child with a
// deadline, so that an endless wait fails the test instead of stopping the test run.
TEST_F(ScriptRunnerTest, AWaitForGameTimeOnAPausedClockEndsAtItsBound) {
    // The child hands its result back as text and the checks are made here in the parent, since a
    // failure recorded inside the child would not count for this test.
    const enginetest::ChildResult child =
        enginetest::RunInChildWithin(std::chrono::seconds(60), [&](int report) {
            m_game.world->Clock().SetTimeScale(0.0000001f);
            // At this scale 660 s of real time add only 0.000066 game seconds, so the wait for one
            // second can end only at its bound. The bound is longer than the child's 60 s, so the
            // frames have to run faster than real time.
            enginetest::Report(report, Run("seconds 1"));
            return 0;
        });
    EXPECT_FALSE(child.timedOut) << "the wait did not end";
    EXPECT_EQ(child.report, "test.playtest:1: expected 1 game seconds to pass within 660 s, found it not so "
                            "(scene \"\")");
}

// A crafted playtest line is shown with its control bytes escaped: on a terminal, ESC ] 0 ; ... BEL
// retitles the window and ESC [ 2 J clears it.
TEST(ScriptParse, ControlBytesOfALineAreShownEscaped) {
    busgame::Script script;
    std::string error;
    // The compiler turns \x1b and \x07 into single control bytes, while the doubled backslashes of
    // the expected text stand for the visible characters the message has to show.
    EXPECT_FALSE(busgame::ParseScript("t.playtest", "fly \x1b]0;pwned\x07 \x1b[2J", script, error));
    EXPECT_EQ(error, "t.playtest:1: unknown command \"fly \\x1b]0;pwned\\x07 \\x1b[2J\"");
    EXPECT_FALSE(busgame::ParseScript("t.playtest", "key down \"\x1b[2J\"", script, error));
    // Checks only that no raw escape byte is left, whatever the wording of the message.
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
}

TEST_F(ScriptRunnerTest, ControlBytesInAFailedCommandAreShownEscaped) {
    // The path is valid to the parser and fails when the click runs, so this covers the messages
    // of the runner as the test above does those of the parser.
    EXPECT_EQ(Run("click \"Canvas/\x1b[2J\""),
              "test.playtest:1: expected a click on \"Canvas/\\x1b[2J\", found nothing shown there");
}

TEST(ScriptParse, TheBuildIsTheFirstCommand) {
    busgame::Script script;
    std::string error;
    EXPECT_TRUE(busgame::ParseScript("t.playtest", "# classic menus\nbuild classic\nframes 1", script, error))
        << error;
    EXPECT_FALSE(busgame::ParseScript("t.playtest", "frames 1\nbuild classic", script, error));
    EXPECT_EQ(error, "t.playtest:2: \"build\" must be the first command (the game boots on it)");
}

TEST(ScriptCommand, APlaytestChoosesItsBuild) {
    enginetest::TempFolder folder;
    const std::string file = (folder.Path() / "classic.playtest").string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the script is read.
    std::ofstream(file) << "build classic\nexpect scene ClassicMenu\n";
    std::ostringstream out;
    std::ostringstream err;
    busgame::BootOptions boot;
    // Keeps the saves of the booted game inside the temporary folder, away from the player's own.
    boot.saveDir = (folder.Path() / "save").string();
    EXPECT_EQ(busgame::RunScriptCommand(file, boot, out, err), 0) << err.str();
    // `build` counts as a command like the others, which makes two; neither runs a frame.
    EXPECT_EQ(out.str(), "playtest " + file + ": 2 commands, passed after 0 frames\n");
}

TEST(ScriptCommand, ABadScriptExitsTwoBeforeTheGameBoots) {
    enginetest::TempFolder folder;
    const std::string file = (folder.Path() / "bad.playtest").string();
    std::ofstream(file) << "frames 1\nexpect scene\n";
    std::ostringstream out;
    std::ostringstream err;
    busgame::BootOptions boot;
    boot.dataDir = (folder.Path() / "no-data").string(); // never read: the script is refused first
    // Exit code 2 stands for a script that could not be read as one. The message carries the path
    // as given and the second line, though the first is valid.
    EXPECT_EQ(busgame::RunScriptCommand(file, boot, out, err), 2);
    EXPECT_EQ(err.str(), file + ":2: expected \"expect scene NAME\"\n");
}

} // namespace
