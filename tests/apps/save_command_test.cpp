// `busgame save export` and `import`: a round trip leaves the store as it was to the bit; a file
// that is not a whole, valid save of the game is refused and nothing is written; an import under
// a game that holds the folder writes nothing; the progress an import replaces is kept.

#include "apps/level_list.h"
#include "apps/save_command.h"
#include "engine/log/log.h"
#include "engine/store/sqlite_progress_store.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Every entry, with floats compared by their bits.
std::string Listing(const fs::path& folder) {
    // The store is opened afresh for each listing and is a local that goes at the return, so what
    // two listings compare has been read back from the folder and not from a store a test still
    // holds.
    engine::Log log;
    auto store = engine::SqliteProgressStore::Open(folder, log);
    std::string text;
    for (const engine::ProgressEntry& entry : store->ListEntries()) {
        text += entry.key + " ";
        if (const float* f = std::get_if<float>(&entry.value)) {
            // Decimal text from to_string has six places and would hide a change in a float's last
            // bits. The bit pattern shows it: 0.1f lists as 1036831949, and its nearest neighbour
            // differs by one.
            text += "float " + std::to_string(std::bit_cast<std::uint32_t>(*f));
        } else if (const int* i = std::get_if<int>(&entry.value)) {
            text += "int " + std::to_string(*i);
        } else {
            // std::get throws when the entry holds anything but a string, so a further kind of
            // value would stop the test here instead of being listed wrongly.
            text += "string " + std::get<std::string>(entry.value);
        }
        text += "\n";
    }
    return text;
}

// Callers pass a folder that nothing has made yet, so Open has to cope with a missing one. Besides
// plain values, the set holds ones that are easy to damage on the way through text: a largest int,
// floats without an exact decimal twin, and a moment with seven decimals and an offset.
void Fill(const fs::path& folder) {
    engine::Log log;
    auto store = engine::SqliteProgressStore::Open(folder, log);
    // The largest 32-bit int, one below the 2147483648 that the refusal cases expect to be turned
    // away, so both sides of the limit are covered.
    store->SetInt("TotalCoins", 2147483647);
    store->SetInt("LevelUnlocked", 3);
    store->SetInt("Buy3", 1);
    store->SetFloat("Volume", 0.1f);
    store->SetFloat("BestTime2", 61.337f);
    store->SetInt("Stars2", 3);
    store->SetInt("RelaxedTimer", 1);
    store->SetFloat("CameraDistance", 1.25f);
    store->SetString("NotificationTime", "2026-03-01T09:30:00.1234567+01:00");
}

// Binary mode keeps line ends as they are on every platform. A file that can't be opened reads as
// "", so two missing files would compare equal; callers check the exit code first.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Stands for a folder no game holds. ImportSave takes an empty pointer as a refusal, so this has
// to return a non-empty one; the int behind it has no meaning.
std::shared_ptr<void> Free(const fs::path&, std::string&) {
    return std::make_shared<int>(0);
}

struct Ran {
    // No test expects -1, so a result that was never filled in can't pass for a real exit code.
    int code = -1;
    std::string out;
    std::string err;
};

// The levels of the shipped game, as its level list has them.
int LevelCount() {
    std::string error;
    const std::optional<int> count = busgame::GameplayLevelCount(BUSGAME_DATA_DIR, error);
    EXPECT_TRUE(count) << error;
    return count.value_or(0);
}

Ran Import(const fs::path& save, const fs::path& file, const busgame::SaveFolderHold& hold = Free) {
    std::ostringstream out;
    std::ostringstream err;
    Ran ran;
    ran.code = busgame::ImportSave(save, file, LevelCount(), hold, out, err);
    ran.out = out.str();
    ran.err = err.str();
    return ran;
}

Ran Export(const fs::path& save, const fs::path& file, bool force = false) {
    std::ostringstream out;
    std::ostringstream err;
    Ran ran;
    ran.code = busgame::ExportSave(save, file, force, out, err);
    ran.out = out.str();
    ran.err = err.str();
    return ran;
}

TEST(SaveTransfer, ARoundTripLeavesTheStoreAsItWas) {
    enginetest::TempFolder tmp;
    const fs::path from = tmp.Path() / "from";
    const fs::path to = tmp.Path() / "to";
    Fill(from);
    // ASSERT and not EXPECT: without the exported file, the import and the comparisons below would
    // only add misleading failures.
    ASSERT_EQ(Export(from, tmp.Path() / "save.json").code, 0);
    const Ran imported = Import(to, tmp.Path() / "save.json");
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(Listing(to), Listing(from));
    // Exported again it is the same file: nothing was rounded on the way.
    ASSERT_EQ(Export(to, tmp.Path() / "again.json").code, 0);
    EXPECT_EQ(Read(tmp.Path() / "again.json"), Read(tmp.Path() / "save.json"));
    // The line break in the searched text matters: a longer form such as 0.10000000149 would not
    // match. It also leaves no room for a comma, so this finds Volume only as the last value of
    // its object.
    EXPECT_NE(Read(tmp.Path() / "save.json").find("\"Volume\": 0.1\n"), std::string::npos)
        << "a float as its shortest text:\n"
        << Read(tmp.Path() / "save.json");
}

TEST(SaveTransfer, AnImportReplacesTheWholeProgressAndKeepsTheOldAsABackup) {
    enginetest::TempFolder tmp;
    const fs::path save = tmp.Path() / "save";
    Fill(save);
    const std::string before = Listing(save);
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // Import reads it.
    std::ofstream(tmp.Path() / "new.json")
        << R"({"format": "busgame-save", "version": 1, "progress": {"TotalCoins": 5, "Volume": 1}})";
    const Ran ran = Import(save, tmp.Path() / "new.json");
    ASSERT_EQ(ran.code, 0) << ran.err;
    // An int written as a whole number reads as the key's float.
    EXPECT_EQ(Listing(save),
              "TotalCoins int 5\nVolume float " + std::to_string(std::bit_cast<std::uint32_t>(1.0f)) + "\n");
    // Iterating a folder that doesn't exist throws, so an import that made no backup fails the
    // test here.
    std::vector<fs::path> backups;
    for (const auto& entry : fs::directory_iterator(save / "backups")) {
        backups.push_back(entry.path());
    }
    // Has to be an ASSERT, because backups[0] is read right after it.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_NE(ran.out.find(backups[0].string()), std::string::npos) << "it says where the old progress is";
    // The backup is a save of its own: importing it brings the old progress back.
    ASSERT_EQ(Import(save, backups[0]).code, 0);
    EXPECT_EQ(Listing(save), before);
}

TEST(SaveTransfer, AFileThatIsNotAValidSaveIsRefusedAndNothingIsWritten) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"not JSON", "TotalCoins=5", "not JSON: "},
        {"another program's JSON", R"({"objects": []})", "not a busgame save"},
        {"a newer format", R"({"format": "busgame-save", "version": 2, "progress": {}})",
         "a save of format version 2; this busgame reads version 1"},
        {"no values", R"({"format": "busgame-save", "version": 1})", "\"progress\": expected an object"},
        {"an unknown part", R"({"format": "busgame-save", "version": 1, "progress": {}, "cheats": 1})",
         "\"cheats\": not a part of a busgame save"},
        {"an unknown key", R"({"format": "busgame-save", "version": 1, "progress": {"Gems": 5}})",
         "\"progress\".\"Gems\": not a key the game keeps"},
        // A purchase flag of a bus the showroom never sells.
        {"a bus that does not exist", R"({"format": "busgame-save", "version": 1, "progress": {"Buy9": 1}})",
         "\"progress\".\"Buy9\": not a key the game keeps"},
        {"text for a number",
         R"({"format": "busgame-save", "version": 1, "progress": {"TotalCoins": "many"}})",
         "\"progress\".\"TotalCoins\": expected a 32-bit integer, found \"many\""},
        {"a fraction for an int",
         R"({"format": "busgame-save", "version": 1, "progress": {"LevelUnlocked": 2.5}})",
         "expected a 32-bit integer, found 2.5"},
        {"beyond 32 bits",
         R"({"format": "busgame-save", "version": 1, "progress": {"TotalCoins": 2147483648}})",
         "expected a 32-bit integer, found 2147483648"},
        {"negative coins", R"({"format": "busgame-save", "version": 1, "progress": {"TotalCoins": -5}})",
         "\"TotalCoins\": expected at least 0, found -5"},
        {"a bus out of the showroom", R"({"format": "busgame-save", "version": 1, "progress": {"CarNo": 9}})",
         "\"CarNo\": expected 0 to 4, found 9"},
        {"too loud", R"({"format": "busgame-save", "version": 1, "progress": {"Volume": 1.5}})",
         "\"Volume\": expected 0 to 1, found 1.5"},
        {"four stars", R"({"format": "busgame-save", "version": 1, "progress": {"Stars0": 4}})",
         "\"Stars0\": expected 0 to 3, found 4"},
        {"a reminder clock that is no moment",
         R"({"format": "busgame-save", "version": 1, "progress": {"NotificationTime": "tomorrow"}})",
         "\"NotificationTime\": \"tomorrow\" is not a moment"},
    };
    // Each case gets a folder of its own, so one that wrongly writes can't upset the next. The
    // store is filled first, so "nothing changed" is tested against real progress and not an empty
    // store.
    for (const Case& c : cases) {
        enginetest::TempFolder tmp;
        const fs::path save = tmp.Path() / "save";
        Fill(save);
        const std::string before = Listing(save);
        const fs::path file = tmp.Path() / "damaged.json";
        std::ofstream(file) << c.text;
        const Ran ran = Import(save, file);
        // A file that is no valid save gives 2; a held folder or an existing export file gives 1
        // in the tests below.
        EXPECT_EQ(ran.code, 2) << c.name;
        EXPECT_NE(ran.err.find(file.string() + ": "), std::string::npos) << c.name << ": the file is named";
        EXPECT_NE(ran.err.find(c.message), std::string::npos) << c.name << ": " << ran.err;
        EXPECT_EQ(Listing(save), before) << c.name;
        // A successful import does leave a backup, so its absence here shows the file is judged
        // before the old progress is copied aside.
        EXPECT_FALSE(fs::exists(save / "backups")) << c.name << ": nothing at all is written";
    }
}

// A crafted save's key is shown with its control bytes escaped: ESC ] 0 ; ... BEL retitles the
// terminal, ESC [ 2 J clears it.
TEST(SaveTransfer, ControlBytesOfAnImportedKeyAreShownEscaped) {
    enginetest::TempFolder tmp;
    const fs::path file = tmp.Path() / "crafted.json";
    std::ofstream(file)
        << R"({"format": "busgame-save", "version": 1, "progress": {"\u001b]0;pwned\u0007\u001b[2J": 1}})";
    const Ran ran = Import(tmp.Path() / "save", file);
    EXPECT_EQ(ran.code, 2);
    EXPECT_EQ(ran.err.find('\x1b'), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("\"progress\".\"\\x1b]0;pwned\\x07\\x1b[2J\": not a key the game keeps"),
              std::string::npos)
        << ran.err;
}

// What once crashed the import or let it through: a value nested 100,000 deep (its message printed
// it with an unbounded recursion: SIGSEGV), a number beyond a double (the JSON library's bare
// message, exit 1), a key given twice (the last one won), levels the level list does not have.
// Each is refused with exit 2, the file named, and nothing written. Each runs in a child, so that
// a crash fails its row rather than the test run.
TEST(SaveTransfer, WhatOnceCrashedOrSlippedThroughTheImportIsRefused) {
    const std::string head = R"({"format": "busgame-save", "version": 1, "progress": )";
    const int levels = LevelCount();
    ASSERT_GT(levels, 1);
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"nested 100,000 deep",
         head + "{\"TotalCoins\": " + std::string(100000, '[') + std::string(100000, ']') + "}}",
         "nested more than 64 deep"},
        {"a number beyond a double", head + R"({"TotalCoins": 1e400}})", "not JSON: "},
        {"a key given twice", head + R"({"TotalCoins": 5, "TotalCoins": 6}})",
         "\"progress\".\"TotalCoins\": given twice"},
        {"a part given twice",
         R"({"format": "busgame-save", "format": "busgame-save", "version": 1, "progress": {}})",
         "\"format\": given twice"},
        {"a level past the list unlocked", head + "{\"LevelUnlocked\": " + std::to_string(levels + 1) + "}}",
         "\"LevelUnlocked\": expected 0 to " + std::to_string(levels) + " (the level list has " +
             std::to_string(levels) + " levels), found " + std::to_string(levels + 1)},
        {"a level past the list chosen", head + "{\"LevelSelected\": " + std::to_string(levels) + "}}",
         "\"LevelSelected\": expected 0 to " + std::to_string(levels - 1)},
        {"stars of a level past the list", head + "{\"Stars" + std::to_string(levels) + "\": 3}}",
         "\"Stars" + std::to_string(levels) + "\": a level the level list does not have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::TempFolder tmp;
        const fs::path save = tmp.Path() / "save";
        Fill(save);
        const std::string before = Listing(save);
        const fs::path file = tmp.Path() / "crafted.json";
        std::ofstream(file) << c.text;
        const enginetest::ChildResult child =
            enginetest::RunInChildWithin(std::chrono::seconds(30), [&](int report) {
                const Ran ran = Import(save, file);
                enginetest::Report(report, ran.err);
                return ran.code;
            });
        EXPECT_EQ(child.code, 2) << child.report;
        EXPECT_NE(child.report.find("error: " + file.string() + ": "), std::string::npos) << child.report;
        EXPECT_NE(child.report.find(c.message), std::string::npos) << child.report;
        EXPECT_LT(child.report.size(), 1000u) << "a message, not the value";
        EXPECT_EQ(Listing(save), before);
        EXPECT_FALSE(fs::exists(save / "backups"));
    }
    // The ends of the level list are the levels' own.
    enginetest::TempFolder tmp;
    std::ofstream(tmp.Path() / "last.json") << head + "{\"LevelUnlocked\": " + std::to_string(levels) +
                                                   ", \"LevelSelected\": " + std::to_string(levels - 1) +
                                                   "}}";
    const Ran ran = Import(tmp.Path() / "save", tmp.Path() / "last.json");
    EXPECT_EQ(ran.code, 0) << ran.err;
}

// A link in place of the backups folder would have the import write the old progress outside the
// save folder; it is refused, and nothing is written anywhere.
TEST(SaveTransfer, ALinkInPlaceOfTheBackupsFolderIsRefused) {
    enginetest::TempFolder tmp;
    enginetest::TempFolder elsewhere;
    const fs::path save = tmp.Path() / "save";
    Fill(save);
    const std::string before = Listing(save);
    fs::create_directory_symlink(elsewhere.Path(), save / "backups");
    ASSERT_EQ(Export(save, tmp.Path() / "save.json").code, 0);
    const Ran ran = Import(save, tmp.Path() / "save.json");
    EXPECT_EQ(ran.code, 1);
    EXPECT_NE(ran.err.find("[" + (save / "backups").string() + "] is a symbolic link"), std::string::npos)
        << ran.err;
    EXPECT_TRUE(fs::is_empty(elsewhere.Path())) << "nothing written where the link leads";
    EXPECT_EQ(Listing(save), before);
}

// The backups are kept as the replays are, the newest twenty; a part left by a kill goes, and a
// file a player put there stays.
TEST(SaveTransfer, TheNewestTwentyBackupsAreKeptAndLeftoverPartsGo) {
    enginetest::TempFolder tmp;
    const fs::path save = tmp.Path() / "save";
    Fill(save);
    const fs::path backups = save / "backups";
    fs::create_directories(backups);
    for (int i = 0; i < 25; ++i) {
        std::ofstream(backups / ("progress-20200101T0000" + std::to_string(10 + i) + "Z.json")) << "{}";
    }
    std::ofstream(backups / "progress-20200101T000000Z.json.part") << "{\"format\": \"busg";
    std::ofstream(backups / "my notes.txt") << "a player's own file";
    ASSERT_EQ(Export(save, tmp.Path() / "save.json").code, 0);
    ASSERT_EQ(Import(save, tmp.Path() / "save.json").code, 0);
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(backups)) {
        kept.push_back(entry.path().filename().string());
    }
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 21u) << "twenty backups and the player's file";
    EXPECT_EQ(kept.front(), "my notes.txt");
    EXPECT_EQ(kept[1], "progress-20200101T000016Z.json") << "the six oldest went";
}

TEST(SaveTransfer, AnImportUnderARunningGameWritesNothing) {
    enginetest::TempFolder tmp;
    const fs::path save = tmp.Path() / "save";
    Fill(save);
    const std::string before = Listing(save);
    // The file to import is a valid export, which leaves the hold as the one reason for a refusal.
    ASSERT_EQ(Export(save, tmp.Path() / "save.json").code, 0);
    // The refusing counterpart of Free: the empty pointer says the folder is taken, and the reason
    // put in `why` has to turn up in what the user is told.
    const Ran ran = Import(save, tmp.Path() / "save.json", [](const fs::path& folder, std::string& why) {
        why = "a game (process 4242) is running on " + folder.string();
        return std::shared_ptr<void>();
    });
    EXPECT_EQ(ran.code, 1);
    EXPECT_NE(ran.err.find("a game (process 4242) is running on"), std::string::npos) << ran.err;
    EXPECT_EQ(Listing(save), before);
    EXPECT_FALSE(fs::exists(save / "backups"));
}

TEST(SaveTransfer, AnExportKeepsAFileThatIsThereUnlessForced) {
    enginetest::TempFolder tmp;
    const fs::path save = tmp.Path() / "save";
    Fill(save);
    const fs::path file = tmp.Path() / "mine.json";
    std::ofstream(file) << "an older export";
    const Ran kept = Export(save, file);
    EXPECT_EQ(kept.code, 1);
    EXPECT_NE(kept.err.find("is there already"), std::string::npos) << kept.err;
    EXPECT_EQ(Read(file), "an older export");
    // The same call with force set, on the same file, so the flag alone makes the difference
    // between keeping and replacing it.
    ASSERT_EQ(Export(save, file, true).code, 0);
    EXPECT_NE(Read(file).find("\"format\": \"busgame-save\""), std::string::npos);
}

} // namespace
