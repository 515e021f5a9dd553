// The replay file: what the recorder writes reads back to the same items and bits, and a file that
// is not a whole replay of this format is refused with the file, the line and what is wrong.

#include "apps/replay_file.h"
#include "apps/replay_player.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds one sample replay from a fixed header and body, then uses it in two ways. Parsed
// unchanged, it must give back every value checked, floats to the bit. Changed in one place, it
// must be refused with a particular message. Damage to the content goes through Replaced and then
// Rechecked, because a stale check line would be reported before the fault under test.
busgame::ReplayHeader Header() {
    busgame::ReplayHeader header;
    header.program = "0.1.0";
    header.build = "current";
    header.data = "0123456789abcdef";
    header.seed = 4'000'000'000u; // above the signed range: a seed is 32 bits unsigned
    header.level = 3;
    header.bus = 2;
    header.startFrame = 64;
    // One value each of int, float and string. The key with spaces needs quoting, and the string's
    // newline, quotes, backslash and tab must be escaped to stay within one line of the file.
    header.store = {{"TotalCoins", 505},
                    {"Volume", 0.1f},
                    {"Note with space", std::string("two words\n\"quoted\" \\ and a tab\t")}};
    return header;
}

std::vector<std::string> Body() {
    return {
        busgame::FormatDuration(1.0 / 60.0),
        busgame::FormatScreen(1280, 720),
        busgame::FormatEvent(engine::InputEvent::PointerDown(0, {640.5f, 0.1f})),
        busgame::FormatEvent(engine::InputEvent::KeyDown(engine::Key::LeftShift)),
        busgame::FormatEvent(engine::InputEvent::PadAxisMoved(engine::PadAxis::TriggerRight, 0.3f)),
        busgame::FormatAction({"click", "Canvas/Main Camera/Play"}),
        busgame::FormatClock(engine::MakeLocalMoment(2026, 3, 1, 9, 30, 0, 60, 1234567)),
        busgame::FormatFrames(120),
        busgame::FormatDriving({1.0f, -0.333333343f, 0.0f, 0.5f, true}),
        // The on-screen controls tell the mouse's touches from a finger's.
        busgame::FormatEvent(engine::InputEvent::TouchDown(3, {10.0f, 20.0f}).FromMouse()),
        busgame::FormatEvent(engine::InputEvent::TouchUp(4, {10.0f, 20.0f})),
    };
}

std::string File() {
    // The 120 must equal the sum of the frame lines in Body, since the parser compares the two.
    return busgame::WriteReplay(Header(), Body(), 120, "fedcba9876543210");
}

// The file with its check line written again, so that a line's own fault is what shows.
std::string Rechecked(const std::string& text) {
    // The last match is the check line itself; the hash covers everything before it, including the
    // preceding newline.
    const std::size_t at = text.rfind("check ");
    const std::string body = text.substr(0, at);
    return body + "check " + busgame::Hex64(busgame::Fnv1a64(body)) + "\n";
}

std::string CrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

// Works on its own copy and changes the first match only. A piece that is not found fails the
// expectation and then makes replace throw, so a case that no longer fits the sample cannot pass
// unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(ReplayFile, WhatIsWrittenReadsBackToTheSameBits) {
    busgame::Replay replay;
    std::string error;
    ASSERT_TRUE(busgame::ParseReplay("run.replay", File(), replay, error)) << error << "\n" << File();
    const busgame::ReplayHeader& h = replay.header;
    EXPECT_EQ(h.seed, 4'000'000'000u);
    EXPECT_EQ(h.level, 3);
    EXPECT_EQ(h.bus, 2);
    EXPECT_EQ(h.startFrame, 64);
    ASSERT_EQ(h.store.size(), 3u);
    // Comparing bits shows that the text keeps enough digits: 0.1 has no exact binary form, so a
    // shortened number could come back as a neighbouring float. std::get also throws if the value
    // came back as another type.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(h.store[1].value)),
              std::bit_cast<std::uint32_t>(0.1f));
    EXPECT_EQ(h.store[2].key, "Note with space");
    EXPECT_EQ(std::get<std::string>(h.store[2].value), "two words\n\"quoted\" \\ and a tab\t");

    // One item per line of Body; the test stops here on a mismatch because the indices below would
    // be out of range or point at other items.
    ASSERT_EQ(replay.items.size(), 11u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(replay.items[0].seconds),
              std::bit_cast<std::uint64_t>(1.0 / 60.0));
    EXPECT_EQ(replay.items[1].width, 1280);
    const engine::InputEvent& press = replay.items[2].event;
    EXPECT_EQ(press.type, engine::InputEvent::Type::PointerDown);
    EXPECT_EQ(press.position, engine::Vec2(640.5f, 0.1f));
    EXPECT_EQ(replay.items[3].event.key, engine::Key::LeftShift);
    EXPECT_EQ(replay.items[4].event.value, 0.3f);
    EXPECT_EQ(replay.items[5].words, (std::vector<std::string>{"click", "Canvas/Main Camera/Play"}));
    EXPECT_EQ(replay.items[6].moment, engine::MakeLocalMoment(2026, 3, 1, 9, 30, 0, 60, 1234567));
    EXPECT_EQ(replay.items[7].frames, 120);
    // -0.333333343 is the float nearest to -1/3 and needs all nine digits to read back exactly.
    EXPECT_TRUE(busgame::SameDrivingInput(replay.items[8].driving, {1.0f, -0.333333343f, 0.0f, 0.5f, true}));
    EXPECT_EQ(replay.items[9].event.type, engine::InputEvent::Type::TouchDown);
    EXPECT_TRUE(replay.items[9].event.fromMouse);
    EXPECT_EQ(replay.items[10].event.id, 4);
    EXPECT_FALSE(replay.items[10].event.fromMouse);
    EXPECT_EQ(replay.frames, 120);
    EXPECT_EQ(replay.endHash, "fedcba9876543210");
}

TEST(ReplayFile, AFileThatIsNotAWholeReplayIsRefusedSayingWhy) {
    const std::string good = File();
    struct Case {
        const char* name;
        std::string text;
        std::string message; // the part of the message that must be there
    };
    const Case cases[] = {
        {"another file altogether", "{\"objects\": []}\n", "run.replay: not a busgame replay (it begins \"{"},
        {"empty", "", "not a busgame replay"},
        {"a newer format", Replaced(good, "busgame-replay 1", "busgame-replay 2"),
         "a replay of format version 2; this busgame plays version 1"},
        {"cut short", good.substr(0, good.size() / 2), "damaged: it ends without its check line"},
        {"a byte changed", Replaced(good, "f 120", "f 121"), "damaged: its check line does not match"},
        // With the check line rewritten, the line itself is what the message names.
        {"frames that do not add up", Rechecked(Replaced(good, "f 120", "f 121")),
         "the end line counts 120 frames, the body holds 121"},
        {"an unknown body line", Rechecked(Replaced(good, "f 120", "x 120")),
         "run.replay:21: \"x\" begins no line"},
        {"a key that does not exist", Rechecked(Replaced(good, "key-down \"left shift\"", "key-down shift")),
         "run.replay:17: \"shift\" names no key"},
        {"a position that is not a number", Rechecked(Replaced(good, "640.5", "nan")),
         "\"pointer-down\": \"nan\" is not a finite number"},
        {"a stored value of the wrong type",
         Rechecked(Replaced(good, "int TotalCoins 505", "int TotalCoins 5.5")),
         "run.replay:10: \"TotalCoins\": \"5.5\" is not a 32-bit integer"},
        {"fewer stored values than counted", Rechecked(Replaced(good, "store 3", "store 4")),
         "run.replay:13: expected a stored value"},
        {"a seed beyond 32 bits", Rechecked(Replaced(good, "seed 4000000000", "seed 4294967296")),
         "more than a 32-bit seed"},
        {"an unclosed quote", Rechecked(Replaced(good, "\"Canvas/Main Camera/Play\"", "\"Canvas/Main")),
         "a quoted word is not closed"},
        // An editor that saved it with Windows line ends: said so, rather than "version 1\r".
        {"lines ending in CR LF", CrLf(good), "run.replay: its lines end in CR LF, a replay's in LF alone"},
        {"a touch marked by another word than the mouse's",
         Rechecked(Replaced(good, "touch-down 3 10 20 mouse", "touch-down 3 10 20 finger")),
         "\"touch-down\" takes 3 values, found 4"},
    };
    for (const Case& c : cases) {
        busgame::Replay replay;
        replay.frames = -7;
        std::string error;
        EXPECT_FALSE(busgame::ParseReplay("run.replay", c.text, replay, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(replay.frames, -7) << c.name << ": a refused file leaves the replay as it was";
    }
}

// What a refusal quotes of a file is shown with its control bytes escaped: a crafted replay's first
// line would otherwise retitle and clear the terminal it is played from.
TEST(ReplayFile, ControlBytesOfARefusedFileAreShownEscaped) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const std::string good = File();
    const Case cases[] = {
        {"a first line of escapes", "\x1b]0;pwned\x07\x1b[2J\n", "it begins \"\\x1b]0;pwned\\x07\\x1b[2J\""},
        {"a version of escapes", Replaced(good, "busgame-replay 1", "busgame-replay 1\x1b[2J"),
         "format version 1\\x1b[2J"},
        {"a stored key of escapes",
         Rechecked(Replaced(good, "int TotalCoins 505", "int \"Total\\x1b[2J\" x")),
         "\"Total\\x1b[2J\": \"x\" is not a 32-bit integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        busgame::Replay replay;
        std::string error;
        EXPECT_FALSE(busgame::ParseReplay("run.replay", c.text, replay, error));
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
        EXPECT_NE(error.find(c.shown), std::string::npos) << error;
    }
}

// A replay of `frames` (lines "f N"), with its end line and check line right: only its size is wrong.
std::string WithFrames(const std::vector<std::string>& frames, const std::string& endFrames) {
    const std::string good = File();
    const std::string head = good.substr(0, good.find("frames\n") + 7);
    std::string text = head;
    for (const std::string& f : frames) {
        text += "f " + f + "\n";
    }
    text += "end " + endFrames + " fedcba9876543210\n";
    return text + "check " + busgame::Hex64(busgame::Fnv1a64(text)) + "\n";
}

// A replay is bounded before it is played or held in memory: frames that would play for ever,
// counts that would overflow, and more lines than any session writes are refused, each naming
// the line and the bound, and nothing of the file is kept.
TEST(ReplayFile, AReplayPastWhatASessionHoldsIsRefusedBeforeItIsHeld) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::string nearTheEnd = "9223372036854775000"; // two of them pass the 64-bit limit
    const Case cases[] = {
        {"10^12 frames", WithFrames({"1000000000000"}, "1000000000000"),
         "run.replay:14: 1000000000000 frames in all, more than a replay holds (1296000)"},
        {"two counts near the 64-bit limit", WithFrames({nearTheEnd, nearTheEnd}, "1"),
         "run.replay:14: 9223372036854775000 frames in all, more than a replay holds (1296000)"},
        {"frames that add up past the bound", WithFrames({"1000000", "1000000"}, "2000000"),
         "run.replay:15: 2000000 frames in all, more than a replay holds (1296000)"},
        {"more lines than a session writes", WithFrames(std::vector<std::string>(1'000'001, "1"), "1000001"),
         "run.replay: 1000016 lines, more than a replay holds (1000000); not a busgame replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        busgame::Replay replay;
        replay.frames = -7;
        std::string error;
        EXPECT_FALSE(busgame::ParseReplay("run.replay", c.text, replay, error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(replay.frames, -7);
    }
}

// Played headless, such a replay exits 2 at once, as every refused file does; before, it booted and
// played 10^12 frames. Run with a deadline, so that a replay that plays on fails the test.
TEST(ReplayFile, AReplayOfEndlessFramesExitsTwoAtOnce) {
    enginetest::TempFolder folder;
    busgame::ReplayHeader header = Header();
    header.program = BUSGAME_VERSION;
    header.data = busgame::DataFingerprint(BUSGAME_DATA_DIR);
    header.store.clear();
    const fs::path file = folder.Path() / "endless.replay";
    // Readings enough for every time the menu looks at the clock, so that nothing but the count of
    // frames stops it.
    std::vector<std::string> body(1000,
                                  busgame::FormatClock(engine::MakeLocalMoment(2026, 3, 1, 9, 30, 0, 60)));
    body.push_back(busgame::FormatFrames(1'000'000'000'000));
    std::ofstream(file) << busgame::WriteReplay(header, body, 1'000'000'000'000, "fedcba9876543210");
    const enginetest::ChildResult child =
        enginetest::RunInChildWithin(std::chrono::seconds(30), [&](int report) {
            std::ostringstream out;
            std::ostringstream err;
            busgame::BootOptions boot;
            boot.saveDir = (folder.Path() / "save").string();
            const int code = busgame::RunReplayHeadless(file.string(), boot, out, err);
            enginetest::Report(report, err.str());
            return code;
        });
    EXPECT_FALSE(child.timedOut) << "the replay played on";
    EXPECT_EQ(child.code, 2);
    EXPECT_NE(child.report.find("more than a replay holds"), std::string::npos) << child.report;
}

TEST(ReplayFile, AnEventTheGameCannotReadIsNotKept) {
    // A key without a name could not be read back, so the formatter returns empty text instead of
    // a line that would get the whole file refused.
    EXPECT_EQ(busgame::FormatEvent(engine::InputEvent::KeyDown(engine::Key::Unknown)), "");
}

} // namespace
