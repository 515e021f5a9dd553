// Replays of the shipped game: a level run played by keys and clicks is written to the save folder
// and played back ends in the state it was recorded in; a replay that would go elsewhere says so,
// one recorded on other data is refused, playing one leaves the player's save as it was, and the
// newest twenty are kept.

#include "apps/replay_player.h"
#include "apps/replay_recorder.h"
#include "apps/script_runner.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/store/sqlite_progress_store.h"
#include "engine/ui/ui_layout.h"
#include "tests/apps/apps_content.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

busgame::BootOptions SeededBoot(const enginetest::TempFolder& save) {
    busgame::BootOptions boot;
    boot.saveDir = save.Path().string();
    boot.seed = 11;
    boot.deterministic = true;
    return boot;
}

// From a returning player's save into level 2 by clicks, then the bus driven by keys and the pad:
// the events, the clicks, the stored values and the driving input a replay keeps.
constexpr const char* kKeysAndClicks = R"(store int LevelUnlocked 1
store int TotalCoins 40
until scene Menu
click Canvas/MenuPanel/StartButton
frames 1
click Canvas/LevelSelectionPanel/Levels/Level2
frames 1
click Canvas/CarSelectionPanel/ActionButton
until scene MySceneMobile
until active bus0
frames 30
key down w
seconds 2
key down a
frames 20
key up a
pad axis left-x 0.6
seconds 1
pad axis left-x 0
pointer move 300 500
frames 10
key up w
seconds 1
)";

std::vector<fs::path> Replays(const fs::path& save) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(save / busgame::ReplayRecorder::kFolderName, ec)) {
        if (entry.path().extension() == ".replay") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Plays `script` in a game booted on `save`; the state hash it ended in.
std::string PlayScript(const busgame::BootOptions& boot, const std::string& script) {
    busgame::Script parsed;
    std::string error;
    EXPECT_TRUE(busgame::ParseScript("keys.playtest", script, parsed, error)) << error;
    std::optional<busgame::BootedGame> game = busgame::BootGame(boot, error);
    EXPECT_TRUE(game) << error;
    if (!game) {
        return "";
    }
    std::ostringstream out;
    EXPECT_TRUE(busgame::RunScript(parsed, *game, out, error)) << error;
    return busgame::ReplayStateHash(*game->world);
}

struct Played {
    int code = -1;
    std::string out;
    std::string err;
};

Played PlayBack(const fs::path& file) {
    busgame::BootOptions boot;
    std::ostringstream out;
    std::ostringstream err;
    Played played;
    played.code = busgame::RunReplayHeadless(file.string(), boot, out, err);
    played.out = out.str();
    played.err = err.str();
    return played;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `text` with one line changed and its check line written again: a well-formed replay of
// something that did not happen.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    const std::string body = text.substr(0, text.rfind("check "));
    return body + "check " + busgame::Hex64(busgame::Fnv1a64(body)) + "\n";
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_LEVEL_CONTENT();
        m_endHash = PlayScript(SeededBoot(m_save), kKeysAndClicks);
        const std::vector<fs::path> written = Replays(m_save.Path());
        ASSERT_EQ(written.size(), 1u) << "one level run, one replay";
        m_file = written[0];
    }

    enginetest::TempFolder m_save;
    std::string m_endHash;
    fs::path m_file;
};

TEST_F(ReplayTest, APlaytestsLevelRunPlaysBackToTheStateItEndedIn) {
    const std::string text = Read(m_file);
    EXPECT_NE(text.find("\nlevel 1\nbus 0\n"), std::string::npos) << "the level run's level and bus";
    EXPECT_NE(text.find("\na click Canvas/MenuPanel/StartButton\n"), std::string::npos);
    EXPECT_NE(text.find("\ne key-down w\n"), std::string::npos);
    EXPECT_NE(text.find("\ni 1 "), std::string::npos) << "the throttle of the driving input";
    EXPECT_NE(text.find("\nend "), std::string::npos);
    EXPECT_NE(text.find(" " + m_endHash + "\n"), std::string::npos)
        << "the end line holds the game's last state";

    for (int time = 1; time <= 2; ++time) {
        const Played played = PlayBack(m_file);
        EXPECT_EQ(played.code, 0) << "playback " << time << ": " << played.out << played.err;
        EXPECT_NE(played.out.find("state hash " + m_endHash + ", as recorded"), std::string::npos)
            << played.out;
    }
}

TEST_F(ReplayTest, PlayingBackLeavesThePlayersSaveAsItWas) {
    const std::string progress = Read(m_save.Path() / "progress.db");
    std::set<fs::path> before;
    for (const auto& entry : fs::recursive_directory_iterator(m_save.Path())) {
        before.insert(entry.path());
    }
    ASSERT_EQ(PlayBack(m_file).code, 0);
    std::set<fs::path> after;
    for (const auto& entry : fs::recursive_directory_iterator(m_save.Path())) {
        after.insert(entry.path());
    }
    EXPECT_EQ(after, before) << "a replay records nothing and writes nothing in the save it came from";
    EXPECT_EQ(Read(m_save.Path() / "progress.db"), progress);
}

TEST_F(ReplayTest, AReplayThatGoesAnotherWaySaysWhere) {
    enginetest::TempFolder edits;
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        std::string message;
    };
    const Case cases[] = {
        // The throttle let go earlier: the driving input leaves the recorded one at that frame.
        {"a key released too soon", "e key-down w\n", "e key-down w\ne key-up w\n",
         "went another way than its recording at frame"},
        // A click on a button that does not exist: the action finds nothing to act on.
        {"a click on nothing", "a click Canvas/MenuPanel/StartButton",
         "a click Canvas/MenuPanel/NoSuchButton",
         "expected a click on \"Canvas/MenuPanel/NoSuchButton\", found nothing shown there"},
        // Coins the recording did not start with end in another balance.
        {"another start", "store 0\n", "store 1\nint Coins 50\n",
         "ended in another state than its recording"},
    };
    for (const Case& c : cases) {
        const fs::path file = edits.Path() / (std::string(c.name) + ".replay");
        std::ofstream(file, std::ios::binary) << Edited(Read(m_file), c.from, c.to);
        const Played played = PlayBack(file);
        EXPECT_EQ(played.code, 1) << c.name << ": " << played.out << played.err;
        EXPECT_NE(played.err.find(c.message), std::string::npos) << c.name << ": " << played.err;
    }
}

TEST_F(ReplayTest, AReplayOfOtherDataOrAnotherProgramIsRefusedBeforeItBoots) {
    enginetest::TempFolder edits;
    const std::string text = Read(m_file);
    const std::string data = text.substr(text.find("\ndata ") + 6, 16);
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        std::string message;
    };
    const Case cases[] = {
        {"other data", "data " + data, "data 0000000000000000",
         "recorded on other data (fingerprint 0000000000000000; the data folder "},
        {"another program", "program " + std::string(BUSGAME_VERSION), "program 0.0.1",
         "recorded by busgame 0.0.1; this is busgame " + std::string(BUSGAME_VERSION)},
        {"an action no command takes", "a click Canvas/MenuPanel/StartButton",
         "a fly Canvas/MenuPanel/StartButton", "\"fly\" is no action a replay takes"},
        {"a command a replay does not take", "a click Canvas/MenuPanel/StartButton", "a expect scene Menu",
         "\"expect\" is no action a replay takes"},
    };
    for (const Case& c : cases) {
        const fs::path file = edits.Path() / (std::string(c.name) + ".replay");
        std::ofstream(file, std::ios::binary) << Edited(text, c.from, c.to);
        const Played played = PlayBack(file);
        EXPECT_EQ(played.code, 2) << c.name << ": " << played.out << played.err;
        EXPECT_NE(played.err.find(c.message), std::string::npos) << c.name << ": " << played.err;
        EXPECT_NE(played.err.find(file.string()), std::string::npos) << c.name << ": the file is named";
    }
}

// The mouse standing in for a finger, as the window's input makes it: touches marked as the mouse's.
class MouseFinger final : public engine::InputSource {
public:
    void Collect(std::vector<engine::InputEvent>& out) override {
        out.insert(out.end(), m_queued.begin(), m_queued.end());
        m_queued.clear();
    }
    void Push(const engine::InputEvent& touch) { m_queued.push_back(touch.FromMouse()); }

private:
    std::vector<engine::InputEvent> m_queued;
};

// Where the middle of the on-screen control `path` lies in input positions (y up), shown or not.
engine::Vec2 ControlCentre(engine::World& world, const std::string& path) {
    const engine::SceneObject* control = world.FindObject(path);
    engine::Rect rect;
    float scale = 1.0f;
    EXPECT_TRUE(control && engine::ResolveScreenRect(*control, world.Screen(), rect, scale)) << path;
    return {rect.x + rect.width * 0.5f,
            static_cast<float>(world.Screen().height) - (rect.y + rect.height * 0.5f)};
}

// A level run driven by the on-screen controls: first the mouse's touches, which leave them hidden
// (a press on the hidden gas drives nothing), then a touch screen's fingers on them, several at
// once. Played back, it ends in the state it was recorded in; with the mouse's mark taken off its
// touches, the first tap would have shown the controls and the second pressed the gas.
TEST(ReplayOfTouches, TheOnScreenControlsAndTheMousesTouchesPlayBackBitForBit) {
    ASSERT_LEVEL_CONTENT();
    enginetest::TempFolder save;
    std::string error;
    std::optional<busgame::BootedGame> game = busgame::BootGame(SeededBoot(save), error);
    ASSERT_TRUE(game) << error;
    engine::World& world = *game->world;
    auto mouseSource = std::make_unique<MouseFinger>();
    MouseFinger& mouse = *mouseSource;
    world.Get<engine::Input>().AddSource(std::move(mouseSource));
    const auto run = [&](const std::string& lines) {
        busgame::Script script;
        std::string problem;
        ASSERT_TRUE(busgame::ParseScript("touches.playtest", lines, script, problem)) << problem;
        std::ostringstream out;
        ASSERT_TRUE(busgame::RunScript(script, *game, out, problem)) << problem;
    };
    const std::string controls = "Canvas/GamePlayPanel/TouchControls";
    run("until scene Menu\nclick Canvas/MenuPanel/StartButton\nframes 1\n"
        "click Canvas/LevelSelectionPanel/Levels/Level1\nframes 1\n"
        "click Canvas/CarSelectionPanel/ActionButton\nuntil scene MySceneMobile\nuntil active bus0\nframes "
        "30\n");
    const engine::Vec2 gas = ControlCentre(world, controls + "/Gas");
    mouse.Push(engine::InputEvent::TouchDown(0, {960, 540}));
    run("frames 1\n");
    mouse.Push(engine::InputEvent::TouchUp(0, {960, 540}));
    run("frames 2\n");
    mouse.Push(engine::InputEvent::TouchDown(0, gas));
    run("seconds 1\nexpect active " + controls + " no\n");
    mouse.Push(engine::InputEvent::TouchUp(0, gas));
    run("frames 1\ntouch begin 5 960 540\nframes 1\ntouch end 5 960 540\nframes 2\n"
        "expect active " +
        controls +
        " yes\n"
        "touch begin-on 0 " +
        controls +
        "/Gas\nseconds 2\n"
        "touch begin-on 1 " +
        controls +
        "/SteerLeft\nseconds 1\n"
        "touch move-onto 1 " +
        controls +
        "/SteerRight\nseconds 1\n"
        "touch end 1 0 0\ntouch end 0 0 0\nseconds 1\n");
    const std::string endHash = busgame::ReplayStateHash(world);
    game.reset(); // the level run's replay is written as the game ends
    const std::vector<fs::path> written = Replays(save.Path());
    ASSERT_EQ(written.size(), 1u);
    const std::string text = Read(written[0]);
    const std::string gasDown =
        "e touch-down 0 " + busgame::ExactNumber(gas.x) + " " + busgame::ExactNumber(gas.y);
    ASSERT_NE(text.find("\n" + gasDown + " mouse\n"), std::string::npos) << "the mouse's press on the gas";
    EXPECT_NE(text.find("\ne touch-down 5 960 540\n"), std::string::npos) << "a finger's tap, unmarked";

    const Played played = PlayBack(written[0]);
    EXPECT_EQ(played.code, 0) << played.out << played.err;
    EXPECT_NE(played.out.find("state hash " + endHash + ", as recorded"), std::string::npos) << played.out;

    enginetest::TempFolder edits;
    const fs::path unmarked = edits.Path() / "unmarked.replay";
    std::ofstream(unmarked, std::ios::binary)
        << Edited(Edited(text, "960 540 mouse\n", "960 540\n"), gasDown + " mouse\n", gasDown + "\n");
    const Played astray = PlayBack(unmarked);
    EXPECT_EQ(astray.code, 1) << astray.out << astray.err;
    EXPECT_NE(astray.err.find("went another way than its recording"), std::string::npos) << astray.err;
}

// The ads chosen for one game (`--ads demo`) are not the player's setting, so the replay keeps the
// choice itself; the stand-in card that takes a tap plays back as it did.
TEST(ReplayOfAds, AGameWithTheStandInAdsPlaysBackWithThem) {
    ASSERT_LEVEL_CONTENT();
    // The second pause brings the stand-in card up (the first asked for an ad to load), which takes
    // the tap on Resume: with the stand-ins the game stays paused under it, without them it goes on.
    const std::string script = "until scene Menu\nclick Canvas/MenuPanel/StartButton\nframes 1\n"
                               "click Canvas/LevelSelectionPanel/Levels/Level1\nframes 1\n"
                               "click Canvas/CarSelectionPanel/ActionButton\nuntil active bus0\nframes 30\n"
                               "click Canvas/GamePlayPanel/PauseButton\nframes 2\n"
                               "click Canvas/PausePanel/Buttons/Resume\nframes 100\n"
                               "click Canvas/GamePlayPanel/PauseButton\nframes 2\n"
                               "touch begin-on 0 Canvas/PausePanel/Buttons/Resume\nframes 1\n"
                               "touch end-on 0 Canvas/PausePanel/Buttons/Resume\nframes 30\n";
    std::map<engine::DesktopAds, std::string> ended;
    for (const engine::DesktopAds ads : {engine::DesktopAds::Demo, engine::DesktopAds::None}) {
        enginetest::TempFolder save;
        busgame::BootOptions boot = SeededBoot(save);
        boot.ads = ads;
        ended[ads] = PlayScript(boot, script);
        const std::vector<fs::path> written = Replays(save.Path());
        ASSERT_EQ(written.size(), 1u);
        const bool demo = ads == engine::DesktopAds::Demo;
        EXPECT_NE(Read(written[0]).find(demo ? "\na ads demo\n" : "\na ads none\n"), std::string::npos);
        EXPECT_EQ(Read(written[0]).find("DemoAds"), std::string::npos) << "the setting was not touched";
        const Played played = PlayBack(written[0]);
        EXPECT_EQ(played.code, 0) << played.out << played.err;
        EXPECT_NE(played.out.find("state hash " + ended[ads] + ", as recorded"), std::string::npos)
            << played.out;
    }
    EXPECT_NE(ended[engine::DesktopAds::Demo], ended[engine::DesktopAds::None])
        << "the ads made a difference";
}

// A session longer than a replay holds stops being recorded, says so once, and writes no replay the
// reader would refuse.
TEST(ReplayKeeping, ASessionPastWhatAReplayHoldsIsSaidOnceAndNotKept) {
    ASSERT_LEVEL_CONTENT();
    enginetest::TempFolder save;
    busgame::BootOptions boot = SeededBoot(save);
    boot.replayLimits.frames = 40;
    busgame::Script parsed;
    std::string error;
    ASSERT_TRUE(
        busgame::ParseScript("long.playtest",
                             "until scene Menu\nclick Canvas/MenuPanel/StartButton\nframes 1\n"
                             "click Canvas/LevelSelectionPanel/Levels/Level1\nframes 1\n"
                             "click Canvas/CarSelectionPanel/ActionButton\nuntil scene MySceneMobile\n"
                             "frames 60\n",
                             parsed, error))
        << error;
    std::optional<busgame::BootedGame> game = busgame::BootGame(boot, error);
    ASSERT_TRUE(game) << error;
    std::ostringstream out;
    EXPECT_TRUE(busgame::RunScript(parsed, *game, out, error)) << error;
    const std::shared_ptr<engine::CaptureSink> log = game->log;
    game.reset(); // the level run ends with the game, where a replay would be written
    EXPECT_TRUE(Replays(save.Path()).empty());
    int said = 0;
    for (const std::string& line : log->Texts()) {
        said += line.starts_with("replays: this session has run past what a replay holds") ? 1 : 0;
    }
    EXPECT_EQ(said, 1);
}

// A replay carries the progress the game reads and nothing else: a key of the save that the game
// does not keep (a hand edit, another program's) is neither loaded nor copied into each replay.
TEST(ReplayKeeping, AReplayCarriesOnlyTheKeysTheGameKeeps) {
    ASSERT_LEVEL_CONTENT();
    enginetest::TempFolder save;
    {
        engine::Log log;
        auto store = engine::SqliteProgressStore::Open(save.Path(), log);
        store->SetString("Gems", std::string(1000, 'g'));
        store->SetInt("TotalCoins", 40);
    }
    PlayScript(SeededBoot(save),
               "until scene Menu\nclick Canvas/MenuPanel/StartButton\nframes 1\n"
               "click Canvas/LevelSelectionPanel/Levels/Level1\nframes 1\n"
               "click Canvas/CarSelectionPanel/ActionButton\nuntil scene MySceneMobile\nframes 2\n");
    const std::vector<fs::path> written = Replays(save.Path());
    ASSERT_EQ(written.size(), 1u);
    const std::string text = Read(written[0]);
    EXPECT_EQ(text.find("Gems"), std::string::npos);
    EXPECT_NE(text.find("int TotalCoins 40\n"), std::string::npos) << text.substr(0, 400);
    EXPECT_EQ(PlayBack(written[0]).code, 0);
}

// A write cut short by a kill leaves its part behind; the next replay written clears it.
TEST(ReplayKeeping, APartLeftByAKilledWriteIsCleared) {
    ASSERT_LEVEL_CONTENT();
    enginetest::TempFolder save;
    const fs::path folder = save.Path() / busgame::ReplayRecorder::kFolderName;
    fs::create_directories(folder);
    const fs::path part = folder / ".20200101T000010.000Z-level1-bus0.replay.part";
    std::ofstream(part) << "busgame-replay 1\nprogram";
    PlayScript(SeededBoot(save),
               "until scene Menu\nclick Canvas/MenuPanel/StartButton\nframes 1\n"
               "click Canvas/LevelSelectionPanel/Levels/Level1\nframes 1\n"
               "click Canvas/CarSelectionPanel/ActionButton\nuntil scene MySceneMobile\nframes 2\n");
    EXPECT_EQ(Replays(save.Path()).size(), 1u);
    EXPECT_FALSE(fs::exists(part));
}

TEST(ReplayKeeping, TheNewestTwentyAreKeptAndNothingElseIsTouched) {
    ASSERT_LEVEL_CONTENT();
    enginetest::TempFolder save;
    const fs::path folder = save.Path() / busgame::ReplayRecorder::kFolderName;
    fs::create_directories(folder);
    for (int i = 0; i < 25; ++i) {
        std::ofstream(folder / ("20200101T0000" + std::to_string(10 + i) + ".000Z-level1-bus0.replay"))
            << "old";
    }
    std::ofstream(folder / "my notes.txt") << "a player's own file";
    PlayScript(SeededBoot(save),
               "until scene Menu\nclick Canvas/MenuPanel/StartButton\nframes 1\n"
               "click Canvas/LevelSelectionPanel/Levels/Level1\nframes 1\n"
               "click Canvas/CarSelectionPanel/ActionButton\nuntil scene MySceneMobile\nframes 2\n");
    const std::vector<fs::path> kept = Replays(save.Path());
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept.front().filename(), "20200101T000016.000Z-level1-bus0.replay") << "the six oldest went";
    EXPECT_NE(Read(kept.back()).find("busgame-replay 1"), std::string::npos) << "the new one is the newest";
    EXPECT_TRUE(fs::exists(folder / "my notes.txt"));
}

} // namespace
