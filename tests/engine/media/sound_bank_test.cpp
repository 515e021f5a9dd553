// Sound files and the clip table: what the WAVE reader takes and refuses, the table's errors, and
// the shipped sounds themselves (every clip the game names is there, loud enough but never near
// clipping, and the loops seamless).

#include "engine/media/sound_bank.h"
#include "engine/media/sound_clip.h"
#include "tests/engine/media/wav_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using mediatest::MakeWav;
using mediatest::WavSpec;

// Replaces the whole file with the text, so one table path can be rewritten row after row. Binary
// mode keeps line ends as they are, and the stream is a temporary that closes at the end of the
// statement, so the loader that runs next finds the complete file.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ParseWav has to turn each layout into mono floats by dividing by full scale: 16384 / 32768 =
// 0.5. The stereo row's four samples make two frames, whose channels are averaged: (16384 - 16384)
// / 2 = 0 and (32767 + 32767) / 2 = 32767.
TEST(SoundClip, ReadsPlainPcmAsMonoFloats) {
    struct Row {
        const char* name;
        WavSpec spec;
        std::vector<float> expected;
    };
    const Row rows[] = {
        {"16-bit mono", {}, {0.0f, 0.5f, -0.5f, 32767.0f / 32768.0f}},
        {"stereo frames are averaged",
         {.channels = 2, .samples = {16384, -16384, 32767, 32767}},
         {0.0f, 32767.0f / 32768.0f}},
        // 8-bit samples are unsigned around 128.
        {"8-bit", {.bitsPerSample = 8, .samples = {0, 16384, -16384}}, {0.0f, 0.5f, -0.5f}},
        {"extensible header holding PCM", {.format = 0xFFFE}, {0.0f, 0.5f, -0.5f, 32767.0f / 32768.0f}},
        // Chunks of odd length carry a pad byte, which a careless reader takes for the next chunk.
        {"odd-length chunk before the data",
         {.extraChunk = {1, 2, 3}},
         {0.0f, 0.5f, -0.5f, 32767.0f / 32768.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::SoundClip clip;
        std::string error;
        ASSERT_TRUE(engine::ParseWav(MakeWav(row.spec), "t.wav", clip, error)) << error;
        EXPECT_EQ(clip.sampleRate, 22050);
        ASSERT_EQ(clip.samples.size(), row.expected.size());
        for (std::size_t i = 0; i < row.expected.size(); ++i) {
            // One step of an 8-bit sample is 1/128, so this tolerance lets the 8-bit row share the
            // check with the 16-bit ones.
            EXPECT_NEAR(clip.samples[i], row.expected[i], 1.0f / 128.0f) << "sample " << i;
        }
    }
}

TEST(SoundClip, RefusesWhatItCannotPlayAndSaysWhy) {
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // The default file ends in 8 bytes of data, four 16-bit samples; taking 3 off leaves the 5
    // that the error reports.
    std::vector<std::uint8_t> cut = MakeWav({});
    cut.resize(cut.size() - 3);
    std::vector<std::uint8_t> noData = MakeWav({});
    noData.resize(12 + 8 + 16); // RIFF header and the fmt chunk only
    std::vector<std::uint8_t> notRiff = MakeWav({});
    notRiff[3] = 'X';
    // The order of the checks shows in the 24-bit row: that file also has no samples, yet its
    // format is what gets reported. Three 16-bit samples over three channels make one whole frame,
    // so only the channel count is wrong there. In the half-frame row three samples are 6 bytes,
    // which 4-byte stereo frames do not divide.
    const Row rows[] = {
        {"not a WAVE file", notRiff, "t.wav: not a WAVE file (expected \"RIFF\" and \"WAVE\" at its start)"},
        {"too short for a header",
         {'R', 'I', 'F', 'F'},
         "t.wav: not a WAVE file (expected \"RIFF\" and \"WAVE\" at its start)"},
        {"cut off in the data", cut,
         "t.wav: chunk \"data\" says 8 bytes, but only 5 follow (a cut-off file?)"},
        {"24-bit", MakeWav({.bitsPerSample = 24, .samples = {}}), "t.wav: 24-bit samples; expected 8 or 16"},
        {"float samples", MakeWav({.format = 3}), "t.wav: sample format 3; expected 1 (integer PCM)"},
        {"three channels", MakeWav({.channels = 3, .samples = {0, 0, 0}}),
         "t.wav: 3 channels; expected 1 or 2"},
        {"rate too low", MakeWav({.sampleRate = 4000}),
         "t.wav: 4000 samples per second; expected 8000 to 192000"},
        {"data before fmt", MakeWav({.dataBeforeFmt = true}), "t.wav: data chunk before the fmt chunk"},
        {"no data chunk", noData, "t.wav: no data chunk"},
        {"no samples", MakeWav({.samples = {}}),
         "t.wav: data chunk of 0 bytes; expected a whole number of 2-byte frames, at least one"},
        {"half a frame", MakeWav({.channels = 2, .samples = {1, 2, 3}}),
         "t.wav: data chunk of 6 bytes; expected a whole number of 4-byte frames, at least one"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Filled beforehand, so that a parser which wrote into the clip before finding the error
        // would be caught below.
        engine::SoundClip clip{8000, {0.25f}};
        std::string error;
        EXPECT_FALSE(engine::ParseWav(row.bytes, "t.wav", clip, error));
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(clip.sampleRate, 8000) << "a refused file leaves the clip as it was";
        EXPECT_EQ(clip.samples.size(), 1u);
    }
}

// Each test gets its own folder holding one good sound, click.wav. The table is not written here,
// only its path given, so a test first writes the text it needs to Table(). The folder member is
// built before the constructor body runs, so the write has somewhere to go.
class SoundTable : public ::testing::Test {
protected:
    SoundTable() { WriteFile(folder.Path() / "click.wav", MakeWav({})); }
    std::string Table() const { return (folder.Path() / "sounds.json").string(); }
    std::string Folder() const { return folder.Path().string(); }

    enginetest::TempFolder folder;
};

// "click" sets a gain and leaves out loop, "tap" the reverse, so each shows the other key's
// default: loop false and gain 1.
TEST_F(SoundTable, LoadsEveryClipAndSharesAFileNamedTwice) {
    WriteFile(Table(), R"({
        // Comments are allowed: the table is written by hand.
        "clips": {
            "click": {"file": "click.wav", "gain": 0.5},
            "tap":   {"file": "click.wav", "loop": true}
        }})");
    engine::SoundBank bank;
    std::string error;
    ASSERT_TRUE(engine::LoadSoundBank(Table(), bank, error)) << error;
    const engine::SoundEntry* click = bank.Find("click");
    const engine::SoundEntry* tap = bank.Find("tap");
    ASSERT_TRUE(click && tap);
    EXPECT_FLOAT_EQ(click->gain, 0.5f);
    EXPECT_FALSE(click->loop);
    EXPECT_FLOAT_EQ(tap->gain, 1.0f);
    EXPECT_TRUE(tap->loop);
    // Compares the pointers, not the samples: both entries must hold the same clip object.
    EXPECT_EQ(click->clip, tap->clip) << "one file, read once";
    EXPECT_EQ(click->clip->samples.size(), 4u);
    EXPECT_EQ(bank.Find("horn"), nullptr);
    EXPECT_EQ(bank.TableFile(), Table());
}

TEST_F(SoundTable, BrokenTablesAreRefusedNamingTheFileClipAndKey) {
    // Twelve bytes, long enough for a header and starting with "RIFF", so only the second marker
    // is wrong.
    WriteFile(folder.Path() / "broken.wav", std::string("RIFF....WAVX"));
    struct Row {
        const char* name;
        const char* text;
        std::string error; // after "<table>: "
    };
    // The syntax row's column is that of the brace after the trailing comma, which itself stands
    // in column 32. In the missing file row "click" is good and only "horn" fails, which shows
    // that one bad clip refuses the whole table.
    const Row rows[] = {
        {"syntax", "{\"clips\": {\n  \"click\": {\"file\": \"click.wav\",}}}",
         "line 2, column 33: invalid JSON"},
        {"not a table", "[1, 2]",
         "expected a clip table, {\"clips\": {\"name\": {\"file\": \"name.wav\"}, ...}}, found an array of 2 "
         "values"},
        {"unknown top-level key", R"({"clips": {"click": {"file": "click.wav"}}, "volume": 1})",
         "unknown key \"volume\" (the table has only \"clips\")"},
        {"no clips", R"({"clips": {}})", "\"clips\": expected at least one clip, found none"},
        {"clip not an object", R"({"clips": {"horn": "horn.wav"}})",
         "clip \"horn\": expected {\"file\": \"name.wav\", \"gain\": 1, \"loop\": false}, found "
         "\"horn.wav\""},
        {"gain of the wrong type", R"({"clips": {"horn": {"file": "click.wav", "gain": "loud"}}})",
         "clip \"horn\": \"gain\": expected a number from 0 to 4, found \"loud\""},
        {"gain out of range", R"({"clips": {"horn": {"file": "click.wav", "gain": 5}}})",
         "clip \"horn\": \"gain\": expected a number from 0 to 4, found 5"},
        {"loop not a boolean", R"({"clips": {"music": {"file": "click.wav", "loop": "yes"}}})",
         "clip \"music\": \"loop\": expected true or false, found \"yes\""},
        {"misspelt key", R"({"clips": {"horn": {"file": "click.wav", "gian": 1}}})",
         "clip \"horn\": unknown key \"gian\" (a clip has \"file\", \"gain\" and \"loop\")"},
        {"no file", R"({"clips": {"horn": {"gain": 1}}})", "clip \"horn\": \"file\" is missing"},
        // The table may only name files of its own folder.
        {"a path instead of a name", R"({"clips": {"horn": {"file": "../../etc/passwd"}}})",
         "clip \"horn\": \"file\": expected the name of a file beside the table, found \"../../etc/passwd\""},
        {"missing file", R"({"clips": {"click": {"file": "click.wav"}, "horn": {"file": "horn.wav"}}})",
         "clip \"horn\": " + (std::filesystem::path(Folder()) / "horn.wav").string() +
             ": cannot be read (No such file or directory)"},
        {"not a sound file", R"({"clips": {"horn": {"file": "broken.wav"}}})",
         "clip \"horn\": " + (std::filesystem::path(Folder()) / "broken.wav").string() +
             ": not a WAVE file (expected \"RIFF\" and \"WAVE\" at its start)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteFile(Table(), row.text);
        engine::SoundBank bank;
        // An entry that no row's table names, so the checks below can tell an untouched bank from
        // one that was cleared or partly filled with clips read before the error.
        bank.Add("kept", {"kept.wav", 1.0f, false, std::make_shared<engine::SoundClip>()});
        std::string error;
        EXPECT_FALSE(engine::LoadSoundBank(Table(), bank, error));
        EXPECT_EQ(error, Table() + ": " + row.error);
        EXPECT_NE(bank.Find("kept"), nullptr) << "a refused table leaves the bank as it was";
        EXPECT_EQ(bank.Entries().size(), 1u);
    }

    engine::SoundBank bank;
    std::string error;
    EXPECT_FALSE(engine::LoadSoundBank(Folder() + "/none.json", bank, error));
    EXPECT_EQ(error, Folder() + "/none.json: cannot be read (No such file or directory)");
}

// ---- the shipped sounds ----

struct Level {
    float peak = 0.0f;
    float medianStep = 0.0f; // median |x[i+1] - x[i]|
};

// Finds the loudest sample and the typical change from one sample to the next. The median is used
// rather than the mean because a few sharp jumps hardly move it: steps of 0.1, 0.1 and 0.9 give
// 0.1. There must be at least two samples, or there would be no step to pick.
Level Measure(const std::vector<float>& samples) {
    Level level;
    std::vector<float> steps;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        level.peak = std::max(level.peak, std::abs(samples[i]));
        if (i + 1 < samples.size()) {
            steps.push_back(std::abs(samples[i + 1] - samples[i]));
        }
    }
    // Puts only the middle element in its sorted place, which is all the code below reads; for an
    // even count that is the upper of the two middle steps.
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2),
                     steps.end());
    level.medianStep = steps[steps.size() / 2];
    return level;
}

// The values of every "clip": "..." field of a scene file's text.
std::vector<std::string> ClipFields(const std::string& text) {
    std::vector<std::string> clips;
    // The closing quote is part of the key, so "clipSeconds" does not match.
    const std::string key = "\"clip\"";
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const std::size_t colon = text.find_first_not_of(" \t\n", at + key.size());
        // A failed search is passed on instead of searched from, because npos + 1 wraps to 0 and
        // would start again at the top of the text.
        const std::size_t open =
            colon == std::string::npos ? colon : text.find_first_not_of(" \t\n", colon + 1);
        // The npos tests come before the indexing they guard. A "clip" that is a value and not a
        // key has no colon after it and is passed over.
        if (colon == std::string::npos || text[colon] != ':' || open == std::string::npos ||
            text[open] != '"') {
            continue;
        }
        const std::size_t close = text.find('"', open + 1);
        clips.push_back(text.substr(open + 1, close - open - 1));
    }
    return clips;
}

TEST(ShippedSounds, EveryClipIsThereWithHeadroomAndTheLoopsAreSeamless) {
    const std::string table = engine::SoundTableFile(BUSGAME_DATA_DIR);
    engine::SoundBank bank;
    std::string error;
    ASSERT_TRUE(engine::LoadSoundBank(table, bank, error)) << error;

    for (const char* clip :
         {"click", "fail", "music", "water_splash", "splash", "engine", "engine_load", "horn", "door_open",
          "door_close", "chime", "coins", "complete", "cone", "brake", "beep"}) {
        EXPECT_NE(bank.Find(clip), nullptr) << clip;
    }
    // Every clip a scene names is in the table (else it would play silent).
    int named = 0;
    for (const auto& file : std::filesystem::directory_iterator(std::string(BUSGAME_DATA_DIR) + "/scenes")) {
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& clip : ClipFields(text.str())) {
            EXPECT_NE(bank.Find(clip), nullptr) << file.path() << " names clip " << clip;
            ++named;
        }
    }
    // Guards the loop above: with no scene read or no field found it would pass without checking
    // anything.
    EXPECT_GE(named, 4) << "the menu's click and music, the level's splash and fail";

    std::set<std::string> files;
    for (const auto& [name, entry] : bank.Entries()) {
        SCOPED_TRACE(name);
        files.insert(entry.file);
        const Level level = Measure(entry.clip->samples);
        EXPECT_TRUE(entry.clip->sampleRate == 22050 || entry.clip->sampleRate == 44100)
            << entry.clip->sampleRate;
        // -3 dBFS is 10^(-3/20), about 0.7079, rounded up a little here.
        EXPECT_LE(level.peak, 0.7080f) << "peaks at -3 dBFS at most";
        EXPECT_GE(level.peak, 0.5f) << "normalised, not left quiet";
        if (entry.loop) {
            // Round the seam the loop moves no further than a few ordinary steps.
            const float seam = std::abs(entry.clip->samples.front() - entry.clip->samples.back());
            // The limit scales with the clip: with a median step of 0.01, its last and first
            // samples may differ by 0.04.
            EXPECT_LE(seam, 4.0f * level.medianStep) << "median step " << level.medianStep;
        }
    }
    // The source tree stays small: the sounds are well under 3 MB.
    std::uintmax_t bytes = 0;
    for (const std::string& file : files) {
        // Entries hold bare file names, which are relative to the table's own folder.
        bytes += std::filesystem::file_size(std::filesystem::path(table).parent_path() / file);
    }
    EXPECT_LT(bytes, 2.5e6);
}

} // namespace
