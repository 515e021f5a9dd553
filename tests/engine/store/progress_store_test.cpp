// The contract every progress store keeps, run over the in-memory store and the SQLite store.

#include "engine/log/log.h"
#include "engine/store/memory_progress_store.h"
#include "engine/store/sqlite_progress_store.h"
#include "tests/support/temp_folder.h"

#include <climits>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each kind pairs a way to open a store with kPersists, which tells the tests whether values have
// to survive a reopen. Both Open functions take the same arguments so that the fixture can call
// Kind::Open without knowing the kind; this one has no use for the folder.
struct MemoryStore {
    static std::unique_ptr<engine::ProgressStore> Open(const enginetest::TempFolder&, engine::Log& log) {
        return std::make_unique<engine::MemoryProgressStore>(log);
    }
    static constexpr bool kPersists = false;
};

struct SqliteStore {
    static std::unique_ptr<engine::ProgressStore> Open(const enginetest::TempFolder& folder,
                                                       engine::Log& log) {
        return engine::SqliteProgressStore::Open(folder.Path(), log);
    }
    static constexpr bool kPersists = true;
};

// The fixture is a template, so each test body below is compiled and run once per kind. Tests
// reach the helpers through this-> because the base class depends on the type parameter and plain
// names are not looked up in it.
template <class Kind>
class ProgressStoreContract : public ::testing::Test {
protected:
    // The sink goes in before the first open, so that a message logged while opening is counted
    // too.
    ProgressStoreContract() {
        m_log.AddSink(m_capture);
        Reopen();
    }
    engine::ProgressStore& store() { return *m_store; }
    engine::CaptureSink& capture() { return *m_capture; }
    // A store that keeps nothing gets a fresh start; one that saves reads its file again.
    void Reopen() {
        // The old store is destroyed before the new one is opened; a plain assignment would open
        // the second while the first still held the file. A reference taken from store() earlier
        // dangles after this.
        m_store.reset();
        m_store = Kind::Open(m_folder, m_log);
    }

private:
    // The order of these members matters. They are destroyed from the last to the first, so the
    // store closes while its log and the folder with its file still exist.
    enginetest::TempFolder m_folder;
    engine::Log m_log;
    std::shared_ptr<engine::CaptureSink> m_capture = std::make_shared<engine::CaptureSink>();
    std::unique_ptr<engine::ProgressStore> m_store;
};

using StoreKinds = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(ProgressStoreContract, StoreKinds);

TYPED_TEST(ProgressStoreContract, MissingKeysReadAsDefaults) {
    auto& store = this->store();
    // One key is written so that the near misses below, another case and a trailing space, have
    // something they could wrongly match.
    store.SetInt("TotalCoins", 7);
    EXPECT_EQ(store.GetInt("LevelUnlocked"), 0);
    EXPECT_EQ(store.GetFloat("Volume"), 0.0f);
    EXPECT_EQ(store.GetString("NotificationTime"), "");
    EXPECT_EQ(store.GetInt("totalcoins"), 0) << "keys are compared exactly, case included";
    EXPECT_EQ(store.GetInt("TotalCoins "), 0);
    EXPECT_EQ(this->capture().CountLevel(engine::LogLevel::Warning), 0) << "a missing key is no mismatch";
}

struct IntRow {
    std::string key;
    int value;
};
struct FloatRow {
    std::string key;
    float value;
};
struct StringRow {
    std::string key;
    std::string value;
};

// Keys must differ across the three tables. The second pass reads the rows of all three from one
// store, so a key used twice would hold just the value written last.
const std::vector<IntRow> kInts = {
    {"TotalCoins", INT_MAX},
    {"Coins", INT_MIN},
    {"LevelSelected", -1},
    {"LevelUnlocked", 0},                     // a stored zero reads as zero, as a missing key would
    {"", 5},                                  // the empty key is a key like any other
    {"Robert'); DROP TABLE progress; --", 3}, // keys never reach the SQL text
};
const std::vector<FloatRow> kFloats = {
    {"Volume", 0.25f},    {"Third", 1.0f / 3.0f}, // not exact as a decimal: must round-trip bit for bit
    {"Largest", FLT_MAX}, {"Smallest", FLT_TRUE_MIN}, {"Negative", -0.75f}, {"Infinite", INFINITY},
};
// The row with the zero byte passes its length, 3, because a string built from the bare literal
// would stop at the zero and hold "a" alone. The long row exceeds 65536 bytes, the largest page
// SQLite has, so it cannot fit in one page.
const std::vector<StringRow> kStrings = {
    {"NotificationTime", "2026-12-23T06:15:00.0000000+01:00"},
    {"Empty", ""},
    {"Unicode", "\xC5\x9E"
                "ofor \xF0\x9F\x9A\x8C"},
    {"Nul", std::string("a\0b", 3)}, // a string is bytes, not a C string
    {"Long", std::string(100000, 'x')},
    {"Quote", "it's \"quoted\"; --"},
};

TYPED_TEST(ProgressStoreContract, WrittenValuesReadBackExactly) {
    // Pass 0 writes each row and reads it back from the open store. Pass 1 writes nothing, so what
    // it reads must have come from the file. A store that keeps nothing stops after pass 0.
    for (int pass = 0; pass < (TypeParam::kPersists ? 2 : 1); ++pass) {
        // Taken anew in each pass, because Reopen at the end of the loop destroys the store this
        // refers to.
        auto& store = this->store();
        for (const auto& row : kInts) {
            SCOPED_TRACE(row.key);
            if (pass == 0) {
                store.SetInt(row.key, row.value);
            }
            EXPECT_EQ(store.GetInt(row.key), row.value) << row.key << (pass ? " after reopening" : "");
        }
        for (const auto& row : kFloats) {
            SCOPED_TRACE(row.key);
            if (pass == 0) {
                store.SetFloat(row.key, row.value);
            }
            EXPECT_EQ(store.GetFloat(row.key), row.value) << row.key << (pass ? " after reopening" : "");
        }
        for (const auto& row : kStrings) {
            SCOPED_TRACE(row.key);
            if (pass == 0) {
                store.SetString(row.key, row.value);
            }
            EXPECT_EQ(store.GetString(row.key), row.value) << row.key << (pass ? " after reopening" : "");
        }
        this->Reopen();
    }
    EXPECT_EQ(this->capture().CountLevel(engine::LogLevel::Error), 0);
}

// These two need their own checks: NaN is unequal to itself, so EXPECT_EQ would fail on a correct
// value, and -0.0f equals 0.0f, so EXPECT_EQ would pass with the sign lost.
TYPED_TEST(ProgressStoreContract, NotANumberAndNegativeZeroKeepTheirBits) {
    for (int pass = 0; pass < (TypeParam::kPersists ? 2 : 1); ++pass) {
        if (pass == 0) {
            this->store().SetFloat("Nan", NAN);
            this->store().SetFloat("NegativeZero", -0.0f);
        }
        EXPECT_TRUE(std::isnan(this->store().GetFloat("Nan")));
        EXPECT_TRUE(std::signbit(this->store().GetFloat("NegativeZero")));
        this->Reopen();
    }
    EXPECT_EQ(this->capture().CountLevel(engine::LogLevel::Error), 0);
}

TYPED_TEST(ProgressStoreContract, WriteReplacesValueAndType) {
    auto& store = this->store();
    store.SetInt("Level", 3);
    store.SetInt("Level", 4);
    EXPECT_EQ(store.GetInt("Level"), 4);
    store.SetString("Level", "four");
    EXPECT_EQ(store.GetString("Level"), "four");
    store.SetString("Level", "");
    store.SetFloat("Level", 4.5f);
    if (TypeParam::kPersists) {
        this->Reopen();
    }
    // Asks the fixture again, as the local reference is dead once a persisting store was reopened.
    EXPECT_EQ(this->store().GetFloat("Level"), 4.5f);
    // Six writes of three types went to one key, so a second entry would mean that a type change
    // added a row where it had to replace one.
    ASSERT_EQ(this->store().ListEntries().size(), 1u);
}

TYPED_TEST(ProgressStoreContract, ReadAsAnotherTypeGivesTheDefaultAndWarnsOncePerKey) {
    auto& store = this->store();
    store.SetString("Volume", "loud");
    store.SetInt("Level", 7);
    // This read must stay the first mismatch, since the check on the first logged text expects
    // "read as float".
    EXPECT_EQ(store.GetFloat("Volume"), 0.0f);
    EXPECT_EQ(store.GetInt("Volume"), 0);
    EXPECT_EQ(store.GetFloat("Volume"), 0.0f);
    EXPECT_EQ(store.GetString("Level"), "");
    EXPECT_EQ(store.GetString("Volume"), "loud") << "the stored value is untouched";
    EXPECT_EQ(store.GetInt("Level"), 7);
    // Four reads mismatch: three on "Volume", as float, int and float again, and one on "Level".
    // Counting per key gives 2; counting per read would give 4, and per key and type 3.
    const auto warnings = this->capture().CountLevel(engine::LogLevel::Warning);
    EXPECT_EQ(warnings, 2) << "one warning for each key read as another type";
    const auto texts = this->capture().Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.front().find("key \"Volume\" is stored as string but read as float"), std::string::npos)
        << texts.front();
}

TYPED_TEST(ProgressStoreContract, ListEntriesIsSortedByKey) {
    auto& store = this->store();
    store.SetInt("TotalCoins", 5);
    store.SetFloat("Volume", 0.5f);
    store.SetString("NotificationTime", "t");
    store.SetInt("Buy10", 1);
    store.SetInt("Buy2", 1);
    std::vector<std::string> keys;
    for (const auto& entry : store.ListEntries()) {
        keys.push_back(entry.key);
    }
    // The order is by characters, not by number: "Buy10" comes before "Buy2" because '1' sorts
    // before '2'. The indexes used below, 4 for "Volume" and 2 for "NotificationTime", rest on
    // this order.
    EXPECT_EQ(keys, (std::vector<std::string>{"Buy10", "Buy2", "NotificationTime", "TotalCoins", "Volume"}));
    const auto entries = store.ListEntries();
    EXPECT_EQ(std::get<float>(entries[4].value), 0.5f);
    EXPECT_EQ(engine::TypeOf(entries[2].value), engine::ProgressType::String);
}

} // namespace
