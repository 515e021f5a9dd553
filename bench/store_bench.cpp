// The progress store beside what it is built on, in one run:
// - a cached int read through the store's interface, beside a std::unordered_map lookup of the
//   same key (target: within 2x; the store builds no string per read);
// - a durable write (committed, WAL, synchronous FULL) beside a raw SQLite upsert of the same row
//   with the same schema and pragmas (target: within 1.2x), paired write by write in one benchmark
//   whose `ratio` counter is the figure. Both write into a fresh folder under the system's
//   temporary folder (TMPDIR picks the disk).

#include "engine/log/log.h"
#include "engine/store/sqlite_progress_store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kKey = "TotalCoins";

// The keys a save holds: the fixed keys of the game, the classic flags and stars, bought buses.
std::vector<std::string> SaveKeys() {
    std::vector<std::string> keys = {"LevelSelected", "LevelUnlocked", "TotalCoins", "CarNo", "Coins",
                                     "IsFirstLaunch", "Next",          "Steering",   "Level"};
    for (int k = 1; k <= 24; ++k) {
        keys.push_back("Level" + std::to_string(k));
    }
    for (int k = 1; k <= 20; ++k) {
        keys.push_back("FS" + std::to_string(k));
    }
    for (int bus = 1; bus <= 5; ++bus) {
        keys.push_back("Buy" + std::to_string(bus));
    }
    return keys;
}

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "busgame-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

void BM_StoreCachedIntRead(benchmark::State& state) {
    BenchFolder folder;
    engine::Log log;
    auto sqliteStore = engine::SqliteProgressStore::Open(folder.Path(), log);
    int value = 0;
    for (const auto& key : SaveKeys()) {
        sqliteStore->SetInt(key, ++value);
    }
    engine::ProgressStore& store = *sqliteStore; // as components see it: through the interface
    std::string_view key = kKey;
    for (auto _ : state) {
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(store.GetInt(key));
    }
}
BENCHMARK(BM_StoreCachedIntRead);

// The reference: a map of the same keys, searched with a key string built once.
void BM_UnorderedMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    int value = 0;
    for (const auto& key : SaveKeys()) {
        map.emplace(key, ++value);
    }
    const std::string key(kKey);
    for (auto _ : state) {
        benchmark::DoNotOptimize(key);
        auto it = map.find(key);
        benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
    }
}
BENCHMARK(BM_UnorderedMapLookup);

// A raw SQLite connection with the store's table, pragmas and upsert: the reference.
class RawStore {
public:
    explicit RawStore(const fs::path& path) {
        const char* setup = "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                            "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL,"
                            " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), value NOT NULL)"
                            " WITHOUT ROWID;";
        m_ok =
            sqlite3_open(path.c_str(), &m_db) == SQLITE_OK &&
            sqlite3_exec(m_db, setup, nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(m_db,
                               "INSERT INTO progress (key, type, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                               -1, &m_upsert, nullptr) == SQLITE_OK;
    }
    ~RawStore() {
        sqlite3_finalize(m_upsert);
        sqlite3_close(m_db);
    }
    bool IsOk() const { return m_ok; }
    const char* Error() const { return sqlite3_errmsg(m_db); }

    bool Upsert(std::string_view key, int value) {
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_upsert, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(m_upsert, 3, value);
        const bool done = sqlite3_step(m_upsert) == SQLITE_DONE;
        sqlite3_reset(m_upsert);
        return done;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    bool m_ok = false;
};

// Each iteration makes one durable store write and one raw upsert, in alternating order, into two
// files of one folder, so that both meet the same disk: its speed drifts over a run by more than
// the difference measured here. Time is the pair; the counters give each and their ratio.
void BM_DurableWriteBesideRawUpsert(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BenchFolder folder;
    engine::Log log;
    auto store = engine::SqliteProgressStore::Open(folder.Path() / "store", log);
    fs::create_directory(folder.Path() / "raw");
    RawStore raw(folder.Path() / "raw" / "raw.db");
    if (!store->IsSaving() || !raw.IsOk()) {
        state.SkipWithError(raw.IsOk() ? "the store cannot save in the temporary folder" : raw.Error());
        return;
    }
    Clock::duration storeTime{};
    Clock::duration rawTime{};
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (int turn = 0; turn < 2; ++turn) {
            const auto begin = Clock::now();
            if ((turn == 0) == (value % 2 == 0)) {
                store->SetInt(kKey, value);
                storeTime += Clock::now() - begin;
            } else {
                if (!raw.Upsert(kKey, value)) {
                    state.SkipWithError(raw.Error());
                    return;
                }
                rawTime += Clock::now() - begin;
            }
        }
    }
    const double storeNs = std::chrono::duration<double, std::nano>(storeTime).count() / value;
    const double rawNs = std::chrono::duration<double, std::nano>(rawTime).count() / value;
    state.counters["store_ns"] = storeNs;
    state.counters["raw_ns"] = rawNs;
    state.counters["ratio"] = storeNs / rawNs;
}
BENCHMARK(BM_DurableWriteBesideRawUpsert)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
