// The progress store beside what it is built on, in one run:
// - a cached int read through the store's interface, beside a std::unordered_map lookup of the
//   same key (target: within 2x; the store builds no string per read);
// - a durable write (committed, WAL, synchronous FULL) beside a raw SQLite upsert of the same row
//   with the same schema and pragmas (target: within 1.2x). Both write to the same kind of disk:
//   a fresh folder under the system's temporary folder. Compare the medians.

#include "engine/log/log.h"
#include "engine/store/sqlite_progress_store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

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

void BM_StoreDurableWrite(benchmark::State& state) {
    BenchFolder folder;
    engine::Log log;
    auto store = engine::SqliteProgressStore::Open(folder.Path(), log);
    if (!store->IsSaving()) {
        state.SkipWithError("the store cannot save in the temporary folder");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        store->SetInt(kKey, ++value);
    }
}
BENCHMARK(BM_StoreDurableWrite)->MinTime(0.25)->Repetitions(8)->ReportAggregatesOnly(true);

// The reference: the same table, pragmas and upsert, straight on SQLite.
void BM_RawSqliteUpsert(benchmark::State& state) {
    BenchFolder folder;
    const std::string path = (folder.Path() / "raw.db").string();
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    const char* setup =
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
        "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL,"
        " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), value NOT NULL) WITHOUT ROWID;";
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "INSERT INTO progress (key, type, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &upsert, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    int value = 0;
    for (auto _ : state) {
        sqlite3_bind_text(upsert, 1, kKey.data(), static_cast<int>(kKey.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 3, ++value);
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteUpsert)->MinTime(0.25)->Repetitions(8)->ReportAggregatesOnly(true);

} // namespace

// A disk's speed drifts over a run (whichever benchmark writes first pays more), so the writes run
// as repetitions in random interleaved order unless the command line says otherwise; compare the
// medians.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool given = false;
    for (int i = 1; i < argc; ++i) {
        given = given || std::string_view(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
    }
    if (!given) {
        args.push_back(interleave.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
