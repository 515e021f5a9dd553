// The SQLite store's file: permissions, damaged files kept aside, folders and files that cannot be
// written, links that would lead outside the folder, several processes at once, failed writes, and
// rows a hand edit got wrong.

#include "engine/log/log.h"
#include "engine/store/sqlite_progress_store.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SqliteProgressStore;

// A file that cannot be opened reads as an empty string, so a comparison with "" does not show
// that the file exists.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content and closes the file on return, so the bytes are there for the next
// open. Files beside it, such as a -wal, stay as they are.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a file with SQLite itself, as another program (or a hand edit) would.
void RunSql(const fs::path& path, const std::string& sql) {
    // sqlite3_open creates a missing file, which the damage cases that remove the store first
    // depend on. A failed ASSERT leaves just this function; the calling test goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    // When the last connection to a database with a write-ahead log closes, SQLite moves the log's
    // content into the main file. The tests count on this when they cut or overwrite that one file
    // afterwards.
    sqlite3_close(db);
}

// "Buy1" to "Buy1000" in one transaction (a store's own writes would each wait for the disk).
const std::string kManyRows =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
    "INSERT INTO progress (key, type, value) SELECT 'Buy' || i, 'int', i FROM n;";

// Gives the permission bits without the file type. If stat fails, the check is recorded and the
// zeroed struct makes the result 0.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777u;
}

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order, so the names are sorted to compare with a
    // written-out list.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<fs::path> KeptAside(const fs::path& folder) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 matches at the start only, which makes it a prefix test. Side
        // files moved along with a damaged store share the prefix and are left out, so that each
        // damaged store counts once. The result is unsorted.
        if (name.rfind("progress.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            kept.push_back(entry.path());
        }
    }
    return kept;
}

class SqliteStoreTest : public ::testing::Test {
protected:
    SqliteStoreTest() { m_log.AddSink(m_capture); }

    std::unique_ptr<SqliteProgressStore> Open() { return SqliteProgressStore::Open(folder.Path(), m_log); }
    std::unique_ptr<SqliteProgressStore> OpenKeeping(SqliteProgressStore::KeyFilter keep) {
        return SqliteProgressStore::Open(folder.Path(), m_log, std::move(keep));
    }
    std::unique_ptr<SqliteProgressStore> OpenIn(const fs::path& path) {
        return SqliteProgressStore::Open(path, m_log);
    }
    fs::path File() const { return folder / SqliteProgressStore::kFileName; }
    engine::CaptureSink& capture() { return *m_capture; }
    engine::Log& Logger() { return m_log; }
    int Errors() const { return m_capture->CountLevel(LogLevel::Error); }
    std::string Joined() const {
        std::string all;
        for (const auto& text : m_capture->Texts()) {
            all += text + "\n";
        }
        return all;
    }
    // A closed store holding a few keys and, as "Buy1" to "Buy1000", enough rows for several pages.
    void MakeStore() {
        {
            auto store = Open();
            store->SetInt("TotalCoins", 1234);
            store->SetFloat("Volume", 0.5f);
            store->SetString("NotificationTime", "2026-12-23T06:15:00.0000000+01:00");
        }
        RunSql(File(), kManyRows);
    }

    enginetest::TempFolder folder;

private:
    engine::Log m_log;
    std::shared_ptr<engine::CaptureSink> m_capture = std::make_shared<engine::CaptureSink>();
};

TEST_F(SqliteStoreTest, FolderAndFilesAreOwnerOnlyWhateverTheUmask) {
    // With a umask of 0 nothing is masked out, so the modes below show what was asked for when the
    // folders and files were made.
    const mode_t previous = umask(0);
    const fs::path nested = folder / "a" / "b" / "busgame";
    {
        auto store = OpenIn(nested);
        // A write comes first so that the write-ahead log exists. The modes are read inside this
        // scope because SQLite removes both side files when the last connection closes.
        store->SetInt("TotalCoins", 5);
        EXPECT_TRUE(store->IsSaving());
        EXPECT_EQ(Mode(folder / "a"), 0700u);
        EXPECT_EQ(Mode(nested), 0700u);
        EXPECT_EQ(Mode(nested / "progress.db"), 0600u);
        EXPECT_EQ(Mode(nested / "progress.db-wal"), 0600u) << "SQLite gives its side files the file's mode";
        EXPECT_EQ(Mode(nested / "progress.db-shm"), 0600u);
    }
    umask(previous);
    EXPECT_EQ(Errors(), 0) << Joined();
}

TEST_F(SqliteStoreTest, WritesAreInTheFileBeforeTheCallReturns) {
    auto store = Open();
    store->SetInt("TotalCoins", 42);
    store->SetString("NotificationTime", "now");
    // A second reader (another process would see the same) finds the values while the store is open.
    sqlite3* db = nullptr;
    // A connection of its own, so the answer comes from the database and not from anything the
    // store keeps in memory.
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT type, value FROM progress WHERE key = 'TotalCoins'", -1, &stmt,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "int");
    EXPECT_EQ(sqlite3_column_int(stmt, 1), 42);
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(SqliteStoreTest, AnEmptyFileBecomesAFreshStore) {
    // SQLite takes a file of zero bytes for a new, empty database, so this is not damage and
    // nothing may be moved aside.
    WriteBytes(File(), "");
    {
        auto store = Open();
        EXPECT_TRUE(store->IsSaving());
        store->SetInt("LevelUnlocked", 2);
    }
    // The unnamed store lives to the end of this statement, so it is closed again before the
    // folder is looked at.
    EXPECT_EQ(Open()->GetInt("LevelUnlocked"), 2);
    EXPECT_TRUE(KeptAside(folder.Path()).empty());
    EXPECT_EQ(Errors(), 0) << Joined();
}

// The damage is a plain function pointer, so the lambdas below may not capture anything. Each gets
// the path of a closed, valid store with 1001 rows.
struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& file);
    const char* logged; // a piece of the logged reason
};

const DamageCase kDamage[] = {
    {"garbage", [](const fs::path& file) { WriteBytes(file, std::string(5000, '\x5a')); },
     "no SQLite header"},
    {"text file", [](const fs::path& file) { WriteBytes(file, "TotalCoins=99999\n"); }, "no SQLite header"},
    // Cut inside the 100-byte header: the magic string survives, the rest is gone.
    {"truncated header", [](const fs::path& file) { fs::resize_file(file, 60); },
     "truncated or damaged header"},
    // A whole header whose page size is nonsense.
    {"damaged header",
     [](const fs::path& file) {
         std::string bytes = ReadBytes(file);
         bytes[16] = 3;
         WriteBytes(file, bytes);
     },
     "truncated or damaged header"},
    // Cut after the first pages: the table's pages are missing.
    {"truncated pages", [](const fs::path& file) { fs::resize_file(file, 4096); }, "malformed"},
    {"truncated mid-page", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2 + 100); },
     "is not a whole number of 4096-byte pages"},
    // Whole pages, but pages the table needs are gone.
    {"truncated at a page boundary",
     [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 4096); }, "malformed"},
    // Every page there, but one of the table's pages overwritten.
    {"a damaged page",
     [](const fs::path& file) {
         std::string bytes = ReadBytes(file);
         for (std::size_t i = 2 * 4096; i < 3 * 4096 && i < bytes.size(); ++i) {
             bytes[i] = '\x7f';
         }
         WriteBytes(file, bytes);
     },
     "damaged: *** in database main ***"},
    {"another program's database",
     [](const fs::path& file) {
         fs::remove(file);
         RunSql(file, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     },
     "another schema"},
    {"our table name, other columns",
     [](const fs::path& file) {
         fs::remove(file);
         RunSql(file, "CREATE TABLE progress (k TEXT, v); PRAGMA application_id = 1112888135; PRAGMA "
                      "user_version = 1;");
     },
     "another schema: table progress has columns (k, v)"},
    // Ours, but before the first version there was (a newer one is left in place: see below).
    {"a version before the first", [](const fs::path& file) { RunSql(file, "PRAGMA user_version = 0;"); },
     "another schema: version 0"},
    // Found by the save reader's fuzzer: a table of our columns that refuses one of the types, so
    // every write of a text failed while the store said it was saving.
    {"our columns, a check that refuses a type",
     [](const fs::path& file) {
         fs::remove(file);
         RunSql(file,
                "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
                "('int', 'float', 'inting')), value NOT NULL) WITHOUT ROWID; PRAGMA application_id = "
                "1112888135; PRAGMA user_version = 1;");
     },
     "another schema: table progress is not defined as this game defines it"},
    {"our table, and a trigger that refuses writes",
     [](const fs::path& file) {
         RunSql(file,
                "CREATE TRIGGER no_writes BEFORE INSERT ON progress BEGIN SELECT RAISE(ABORT, 'no'); END;");
     },
     "another schema: 2 objects where a store has only its table"},
};

TEST_F(SqliteStoreTest, ADamagedFileIsKeptAsideAndAFreshStoreStarts) {
    for (const DamageCase& row : kDamage) {
        SCOPED_TRACE(row.name);
        // A folder for each case, together with the cleared log, lets the checks below expect
        // exactly one kept file and one error.
        enginetest::TempFolder caseFolder;
        capture().Clear();
        {
            auto store = OpenIn(caseFolder.Path());
            // This value must not show up later: the fresh store has to read 0, which proves that
            // nothing was carried over from the damaged file.
            store->SetInt("TotalCoins", 1234);
        }
        const fs::path file = caseFolder / "progress.db";
        RunSql(file, kManyRows);
        row.damage(file);
        // Read after the damage and before the store opens, so the later comparison also shows
        // that opening wrote nothing into the file before moving it.
        const std::string damaged = ReadBytes(file);

        {
            auto store = OpenIn(caseFolder.Path());
            EXPECT_TRUE(store->IsSaving());
            EXPECT_EQ(store->GetInt("TotalCoins"), 0) << "a fresh store";
            EXPECT_TRUE(store->ListEntries().empty());
            store->SetInt("TotalCoins", 5);
        }
        const auto kept = KeptAside(caseFolder.Path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(kept[0]), damaged) << "kept byte for byte";
        const std::string name = kept[0].filename().string();
        // The time is not known in advance, so the length is compared with a sample: 20 characters
        // of prefix and 16 of time stamp, 36 in all.
        EXPECT_EQ(name.size(), std::string("progress.db.corrupt-20261223T061500Z").size()) << name;
        EXPECT_EQ(name.back(), 'Z');

        EXPECT_EQ(Errors(), 1) << Joined();
        EXPECT_NE(Joined().find("[" + file.string() + "] is not a progress store"), std::string::npos)
            << Joined();
        EXPECT_NE(Joined().find(row.logged), std::string::npos) << Joined();
        EXPECT_NE(Joined().find("moved aside as " + name), std::string::npos) << Joined();

        // Opened once more, because a value read from the store that wrote it would not show that
        // it reached the new file.
        EXPECT_EQ(OpenIn(caseFolder.Path())->GetInt("TotalCoins"), 5) << "the fresh store saves";
    }
}

TEST_F(SqliteStoreTest, DamageTwiceInOneSecondKeepsBothCopies) {
    WriteBytes(File(), "first damaged file");
    // The unnamed store closes at once, leaving a fresh file that the next line overwrites with
    // the second damage. The two opens normally fall in the same second, so a name made from the
    // time alone would clash and the first copy could be lost.
    Open();
    WriteBytes(File(), "second damaged file");
    Open();
    const auto kept = KeptAside(folder.Path());
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> contents{ReadBytes(kept[0]), ReadBytes(kept[1])};
    // The folder is listed in no fixed order, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damaged file", "second damaged file"}));
}

TEST_F(SqliteStoreTest, ALeftoverWriteAheadLogGoesAsideWithItsFile) {
    // A store killed with unsaved pages in its -wal, then its main file overwritten: the -wal must
    // not be replayed into the fresh store, and is kept beside the damaged copy.
    MakeStore();
    const std::string wal = "not a real write-ahead log, but it must be kept";
    // Written after MakeStore has closed its store, since SQLite would otherwise have its own log
    // under this name.
    WriteBytes(folder / "progress.db-wal", wal);
    WriteBytes(File(), "garbage");
    auto store = Open();
    EXPECT_TRUE(store->IsSaving());
    const auto kept = KeptAside(folder.Path());
    ASSERT_EQ(kept.size(), 1u);
    // The log is expected under the copy's full name plus "-wal", the name SQLite looks for beside
    // that copy. The += adds to the file name without a separator.
    fs::path keptWal = kept[0];
    keptWal += "-wal";
    EXPECT_EQ(ReadBytes(keptWal), wal);
}

TEST_F(SqliteStoreTest, ValidStoreLoadsAfterManyReopens) {
    MakeStore();
    // Each turn opens, reads what the turn before wrote and closes again. TotalCoins reads 1234,
    // 1235 and 1236, and the last turn leaves 1237, so a write lost on closing would break the
    // next read.
    for (int i = 0; i < 3; ++i) {
        auto store = Open();
        EXPECT_EQ(store->GetInt("TotalCoins"), 1234 + i);
        EXPECT_EQ(store->GetFloat("Volume"), 0.5f);
        EXPECT_EQ(store->GetInt("Buy1000"), 1000);
        store->SetInt("TotalCoins", 1235 + i);
    }
    EXPECT_TRUE(KeptAside(folder.Path()).empty());
    // The -wal and -shm files vanish when the last connection closes properly, so one that is left
    // would mean a store was still open.
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"progress.db"}) << "closed cleanly";
    EXPECT_EQ(Errors(), 0) << Joined();
}

TEST_F(SqliteStoreTest, AFolderThatCannotBeWrittenRunsFromMemoryWithOneError) {
    struct Case {
        const char* name;
        fs::path saveFolder;
        bool needsNonRoot; // root writes through permission bits
    };
    // Three obstacles are laid out: a file where a folder is needed, a folder that can be listed
    // and entered but not written, and a folder that bears the save file's name.
    WriteBytes(folder / "a-file", "x");
    fs::create_directory(folder / "readonly");
    fs::permissions(folder / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_directories(folder / "db-is-a-folder" / "progress.db");
    const Case cases[] = {
        {"a file where a folder should be", folder / "a-file" / "busgame", false},
        {"the save file is a folder", folder / "db-is-a-folder", false},
        {"a read-only folder", folder / "readonly" / "busgame", true},
        {"a read-only folder holding no save yet", folder / "readonly", true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.needsNonRoot && geteuid() == 0) {
            continue;
        }
        // Each row must produce one line of its own, so the lines of the row before are dropped.
        capture().Clear();
        auto store = OpenIn(row.saveFolder);
        EXPECT_FALSE(store->IsSaving());
        store->SetInt("TotalCoins", 10);
        store->SetFloat("Volume", 0.3f);
        store->SetString("NotificationTime", "t");
        store->SetInt("TotalCoins", 11);
        EXPECT_EQ(store->GetInt("TotalCoins"), 11) << "reads and writes go on in memory";
        EXPECT_EQ(store->GetFloat("Volume"), 0.3f);
        // One line of any level for the opening and four writes together: the player is told once
        // and not again with each value.
        EXPECT_EQ(capture().Lines().size(), 1u) << Joined();
        EXPECT_EQ(Errors(), 1) << Joined();
        EXPECT_NE(Joined().find("cannot be written"), std::string::npos) << Joined();
        EXPECT_NE(Joined().find("kept in memory only"), std::string::npos) << Joined();
    }
}

TEST_F(SqliteStoreTest, AReadOnlySaveStillLoadsAndRunsFromMemory) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes through permission bits";
    }
    MakeStore();
    // The write bit goes after MakeStore has filled and closed the file, so there is real progress
    // to read.
    fs::permissions(File(), fs::perms::owner_read);
    auto store = Open();
    EXPECT_FALSE(store->IsSaving());
    // Differs from the damaged cases: the content is sound and only writing fails, so the values
    // are loaded into memory and the file stays where it is.
    EXPECT_EQ(store->GetInt("TotalCoins"), 1234) << "the player's progress still shows";
    store->SetInt("TotalCoins", 1);
    EXPECT_EQ(store->GetInt("TotalCoins"), 1);
    EXPECT_EQ(Errors(), 1) << Joined();
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(KeptAside(folder.Path()).empty()) << "a save that cannot be written is not damaged";
}

TEST_F(SqliteStoreTest, ASaveInAReadOnlyFolderStillShowsTheProgress) {
    // Closed cleanly, so no -wal or -shm beside it: reading it needs a -shm that cannot be made.
    MakeStore();
    ASSERT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"progress.db"});
    // Readable by everyone and writable by the owner only; the child reads it as another account
    // (or, in a test run by an ordinary account, with the write bits gone).
    const bool asRoot = geteuid() == 0;
    const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // A folder needs its execute bit before files in it can be reached by name; with the read bit
    // alone the child could not open the save.
    const auto searchable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(File(), readable | (asRoot ? fs::perms::owner_write : fs::perms::none));
    fs::permissions(folder.Path(),
                    readable | searchable | (asRoot ? fs::perms::owner_write : fs::perms::none));

    const enginetest::ChildResult child = enginetest::RunInChild([&](int report) {
        if (!enginetest::DropRoot()) {
            enginetest::Report(report, "cannot become another account");
            return 2;
        }
        // The child has its own memory, so lines it logs would never reach the fixture's sink. It
        // gathers them in a log of its own and sends them back as text after a status line.
        engine::Log log;
        auto lines = std::make_shared<engine::CaptureSink>();
        log.AddSink(lines);
        auto store = SqliteProgressStore::Open(folder.Path(), log);
        store->SetInt("TotalCoins", 1);
        std::string text = "saving " + std::string(store->IsSaving() ? "yes" : "no") + ", Buy1000 " +
                           std::to_string(store->GetInt("Buy1000")) + ", TotalCoins " +
                           std::to_string(store->GetInt("TotalCoins")) + "\n";
        for (const std::string& line : lines->Texts()) {
            text += line + "\n";
        }
        enginetest::Report(report, text);
        return 0;
    });
    ASSERT_EQ(child.code, 0) << child.report;
    const std::string status = child.report.substr(0, child.report.find('\n'));
    // Buy1000 comes from the file and TotalCoins from the write just made, which shows that loaded
    // and new values live in the same memory.
    EXPECT_EQ(status, "saving no, Buy1000 1000, TotalCoins 1") << "the progress shows; writes stay in memory";
    // Two line ends: one closes the status line and one the single message.
    EXPECT_EQ(std::count(child.report.begin(), child.report.end(), '\n'), 2) << "one message:\n"
                                                                             << child.report;
    EXPECT_NE(child.report.find("cannot be written"), std::string::npos) << child.report;
    EXPECT_NE(child.report.find("kept in memory only"), std::string::npos) << child.report;
    // The owner gets the folder's write bit back, so that files in it can be made and removed
    // again.
    fs::permissions(folder.Path(), fs::perms::owner_all);
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"progress.db"}) << "nothing made or moved";
    // The file still holds 1234, so the child's write of 1 stayed in its memory.
    EXPECT_EQ(Open()->GetInt("TotalCoins"), 1234);
}

// A full disk: the save was kept, but nothing more can be written (a file limit in a child stands
// in for the disk: SQLite cannot grow its -shm, as on a full one). The progress must still show,
// as the README promises, and nothing is moved aside; before, the failed open left an empty -wal
// that made the reading skip its last way in, and the game played from 0 coins.
TEST_F(SqliteStoreTest, ASaveOnAFullDiskStillShowsTheProgress) {
    MakeStore();
    ASSERT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"progress.db"});
    const enginetest::ChildResult child = enginetest::RunInChild([&](int report) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails (EFBIG) rather than kill
        const rlimit full{1024, 1024};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) {
            return 2;
        }
        engine::Log log;
        auto lines = std::make_shared<engine::CaptureSink>();
        log.AddSink(lines);
        auto store = SqliteProgressStore::Open(folder.Path(), log);
        std::string text = "saving " + std::string(store->IsSaving() ? "yes" : "no") + ", TotalCoins " +
                           std::to_string(store->GetInt("TotalCoins")) + ", Buy1000 " +
                           std::to_string(store->GetInt("Buy1000")) + "\n";
        for (const std::string& line : lines->Texts()) {
            text += line + "\n";
        }
        enginetest::Report(report, text);
        return 0;
    });
    ASSERT_EQ(child.code, 0) << child.report;
    EXPECT_EQ(child.report.substr(0, child.report.find('\n')), "saving no, TotalCoins 1234, Buy1000 1000");
    EXPECT_EQ(std::count(child.report.begin(), child.report.end(), '\n'), 2) << "one message:\n"
                                                                             << child.report;
    EXPECT_NE(child.report.find("cannot be written"), std::string::npos) << child.report;
    EXPECT_TRUE(KeptAside(folder.Path()).empty()) << "a full disk does not make a save damaged";
    EXPECT_EQ(Open()->GetInt("TotalCoins"), 1234) << "and once there is room, it opens for saving";
}

// A save from a newer version of the game (played, then the game downgraded): left as it is, read
// into nothing (its rows may mean other things), never written, and said which version it is.
// Before, it was moved aside as damaged and a fresh store began: the progress vanished from view.
TEST_F(SqliteStoreTest, ASaveOfANewerVersionIsLeftInPlaceAndNotWritten) {
    MakeStore();
    RunSql(File(), "PRAGMA user_version = 2;");
    const std::string before = ReadBytes(File());
    for (const bool reading : {false, true}) {
        SCOPED_TRACE(reading ? "read only" : "opened for the game");
        capture().Clear();
        auto store = reading ? SqliteProgressStore::OpenForReading(folder.Path(), Logger()) : Open();
        EXPECT_FALSE(store->IsSaving());
        EXPECT_TRUE(store->ListEntries().empty()) << "nothing is read into it";
        store->SetInt("TotalCoins", 1);
        EXPECT_EQ(Errors(), 1) << Joined();
        EXPECT_NE(
            Joined().find("saved by a newer busgame (its store is version 2; this busgame reads version 1)"),
            std::string::npos)
            << Joined();
    }
    EXPECT_TRUE(KeptAside(folder.Path()).empty()) << "nothing moved aside";
    EXPECT_TRUE(ReadBytes(File()) == before) << "nothing written";
}

TEST_F(SqliteStoreTest, ALinkInPlaceOfTheSaveOrASideFileIsRefusedAndNothingOutsideIsTouched) {
    struct Case {
        const char* name;
        const char* linkName; // in the save folder
        bool targetExists;    // the link leads to a store elsewhere; else it dangles
    };
    const Case cases[] = {
        {"the save leads to a store elsewhere", "progress.db", true},
        {"the save dangles (it would be created outside)", "progress.db", false},
        {"the write-ahead log leads elsewhere", "progress.db-wal", true},
        {"the log's index leads elsewhere", "progress.db-shm", true},
        {"the journal dangles", "progress.db-journal", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        enginetest::TempFolder saves;
        enginetest::TempFolder elsewhere;
        capture().Clear();
        const fs::path target = elsewhere / "target";
        if (row.targetExists) {
            auto other = OpenIn(elsewhere.Path());
            other->SetInt("TotalCoins", 77);
            // Closed before the rename, so that the log is folded into the main file and the
            // target is one complete database with no side files.
            other.reset();
            fs::rename(elsewhere / "progress.db", target);
        }
        // For the side-file cases the folder also gets a sound save of its own. It is closed again
        // here, so no -wal or -shm is left that would stand in the way of creating the link.
        if (std::string(row.linkName) != "progress.db") {
            auto own = OpenIn(saves.Path());
            own->SetInt("TotalCoins", 5);
        }
        const std::string before = row.targetExists ? ReadBytes(target) : "";
        // Made after the target's bytes were read, so that they can be compared once the store has
        // been opened and closed.
        fs::create_symlink(target, saves / row.linkName);

        auto store = OpenIn(saves.Path());
        EXPECT_FALSE(store->IsSaving());
        // In the side-file cases the folder's own save holds 5, yet 0 is expected: one link in
        // place of any of these files keeps the whole save from being opened.
        EXPECT_EQ(store->GetInt("TotalCoins"), 0) << "nothing is read through the link";
        store->SetInt("TotalCoins", 9);
        // Closed before the checks, since closing can also write to a database or remove its side
        // files.
        store.reset();

        EXPECT_EQ(fs::exists(target), row.targetExists) << "a dangling link creates nothing";
        if (row.targetExists) {
            // Written as a plain comparison so that a failure does not print whole database files.
            EXPECT_TRUE(ReadBytes(target) == before) << "the file elsewhere is left as it was";
        }
        // Side files made next to the target would show up here even if the target itself had not
        // changed.
        EXPECT_EQ(FolderNames(elsewhere.Path()),
                  row.targetExists ? std::vector<std::string>{"target"} : std::vector<std::string>{});
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(saves / row.linkName))) << "the link stays";
        EXPECT_EQ(Errors(), 1) << Joined();
        EXPECT_NE(Joined().find("[" + (saves / row.linkName).string() + "] is a symbolic link"),
                  std::string::npos)
            << Joined();
    }
}

TEST_F(SqliteStoreTest, ProcessesStartingAtOnceOnANewFolderAllGetTheStore) {
    // Each child opens the store of one new folder the moment the parent lets them all go, and
    // writes its own key; every one must save, none may fall back to memory.
    constexpr int kChildren = 30;
    const fs::path saves = folder / "new";
    // No byte is ever sent through this pipe. The children block in read until its last write end
    // is closed, which frees them together.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    std::vector<int> reports;
    for (int i = 0; i < kChildren; ++i) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child inherits a copy of the write end and must close it, or the gate would
            // stay shut for itself and the others.
            close(gate[1]);
            close(report[0]);
            char go = 0;
            [[maybe_unused]] const ssize_t opened = read(gate[0], &go, 1); // returns when the gate closes
            engine::Log log;
            auto lines = std::make_shared<engine::CaptureSink>();
            log.AddSink(lines);
            auto store = SqliteProgressStore::Open(saves, log);
            store->SetInt("Child" + std::to_string(i), i + 1);
            for (const std::string& line : lines->Texts()) {
                enginetest::Report(report[1], line + "\n");
            }
            // Leaves without destructors, so the store is not closed and the parent must find the
            // value in whatever the write itself left on disk. The exit code is 0 only if the
            // store is saving and logged no line at all.
            _exit(store->IsSaving() && lines->Lines().empty() ? 0 : 1);
        }
        // Without this the parent would hold the pipe open itself and its read loop below would
        // never end. Closing it before the next fork also keeps later children from inheriting it.
        close(report[1]);
        children.push_back(child);
        reports.push_back(report[0]);
    }
    close(gate[0]);
    close(gate[1]); // every child goes now
    int failed = 0;
    std::string said;
    for (int i = 0; i < kChildren; ++i) {
        char buffer[512];
        ssize_t got = 0;
        // Read to the end before waiting: a child with more to say than the pipe holds would block
        // in write, and a parent already waiting for it would never empty the pipe.
        while ((got = read(reports[static_cast<std::size_t>(i)], buffer, sizeof buffer)) > 0) {
            said.append(buffer, static_cast<std::size_t>(got));
        }
        close(reports[static_cast<std::size_t>(i)]);
        int status = 0;
        waitpid(children[static_cast<std::size_t>(i)], &status, 0);
        // A child ended by a signal has no exit code and counts as failed too.
        failed += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    EXPECT_EQ(failed, 0) << said;
    auto store = OpenIn(saves);
    for (int i = 0; i < kChildren; ++i) {
        // Each child wrote its number plus one, so a lost write, which reads as 0, cannot pass for
        // the value of child 0.
        EXPECT_EQ(store->GetInt("Child" + std::to_string(i)), i + 1) << i;
    }
    EXPECT_EQ(Errors(), 0) << Joined();
}

TEST_F(SqliteStoreTest, AFailedWriteIsLoggedOnceAndSavedWithTheNextWriteThatSucceeds) {
    auto store = Open();
    // The first write succeeds and makes the write-ahead log, whose size is used as the limit
    // below.
    store->SetInt("TotalCoins", 1);
    const fs::path wal = folder / "progress.db-wal";
    // Stop the write-ahead log from growing, as a full disk would.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that the store has to deal with.
    auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = previous;
    // The soft limit becomes the log's present size, so adding to it fails. The hard limit is left
    // alone, because an ordinary process could not raise it again afterwards.
    full.rlim_cur = fs::file_size(wal);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    store->SetInt("TotalCoins", 2);
    store->SetString("NotificationTime", "t");
    store->SetInt("TotalCoins", 3);
    // The limit holds for each file this process writes, including a test report. The state is
    // therefore noted here and checked after the limit is lifted, and no ASSERT in between can
    // leave the test with the limit still set.
    const bool savingWhileFull = store->IsSaving();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &previous), 0);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_FALSE(savingWhileFull);
    EXPECT_EQ(store->GetInt("TotalCoins"), 3) << "the game goes on with the value";
    // Three writes failed, but one error is logged, and it names the key of the first.
    EXPECT_EQ(Errors(), 1) << Joined();
    EXPECT_NE(Joined().find("cannot save \"TotalCoins\""), std::string::npos) << Joined();

    store->SetInt("LevelUnlocked", 1); // room again: this write also saves what failed
    EXPECT_TRUE(store->IsSaving());
    store.reset();
    auto reopened = Open();
    // The value is 3, not 2: of two failed writes to one key, the later one is saved. It is read
    // through a new store, so it comes from the file.
    EXPECT_EQ(reopened->GetInt("TotalCoins"), 3);
    EXPECT_EQ(reopened->GetString("NotificationTime"), "t");
    EXPECT_EQ(reopened->GetInt("LevelUnlocked"), 1);
    EXPECT_EQ(Errors(), 1) << Joined();
}

TEST_F(SqliteStoreTest, AHandEditedRowOfTheWrongKindReadsAsMissingWithAWarning) {
    MakeStore();
    // Each row keeps its type name but gets a value that may not fit it: text for an int, a number
    // beyond 32 bits, a blob for a string and a whole number for a float. 4294967296 cut to 32
    // bits would be 0, the same as the default, so only the warning shows that Buy1 was turned
    // down.
    RunSql(File(), "UPDATE progress SET value = 'lots' WHERE key = 'TotalCoins';"
                   "UPDATE progress SET value = 4294967296 WHERE key = 'Buy1';" // beyond 32 bits
                   "UPDATE progress SET value = X'00' WHERE key = 'NotificationTime';"
                   "UPDATE progress SET value = 1 WHERE key = 'Volume';"); // a whole number is a fine float
    auto store = Open();
    // Bad rows do not make the file a damaged one: it stays in place, the store goes on saving,
    // and just the rows concerned read as missing.
    EXPECT_TRUE(store->IsSaving());
    EXPECT_EQ(store->GetInt("TotalCoins"), 0);
    EXPECT_EQ(store->GetInt("Buy1"), 0);
    EXPECT_EQ(store->GetString("NotificationTime"), "");
    EXPECT_EQ(store->GetFloat("Volume"), 1.0f);
    EXPECT_EQ(store->GetInt("Buy2"), 2) << "the other rows load";
    // Three warnings, for TotalCoins, Buy1 and NotificationTime. Volume gives none, because 1
    // converts to 1.0f.
    EXPECT_EQ(capture().CountLevel(LogLevel::Warning), 3) << Joined();
    EXPECT_NE(Joined().find("key \"TotalCoins\": stored as int but the value is text (lots)"),
              std::string::npos)
        << Joined();
    EXPECT_EQ(Errors(), 0) << Joined();
    store->SetInt("TotalCoins", 9);
    store.reset();
    EXPECT_EQ(Open()->GetInt("TotalCoins"), 9) << "a write replaces the bad row";
}

// A hand-edited key, its value or the value read back for the log keeps no control byte: the log
// reaches the player's terminal, where ESC [ 2 J would clear it.
TEST_F(SqliteStoreTest, ControlBytesOfAStoredKeyReachTheLogEscaped) {
    MakeStore();
    RunSql(File(),
           "INSERT INTO progress (key, type, value) VALUES (char(27) || '[2J', 'int', char(27) || ']0;x');");
    auto store = Open();
    (void)store->GetFloat(std::string("TotalCoins")); // read as another type: warned about once
    EXPECT_EQ(capture().CountLevel(LogLevel::Warning), 2) << Joined();
    EXPECT_EQ(Joined().find('\x1b'), std::string::npos) << Joined();
    EXPECT_NE(Joined().find("key \"\\x1b[2J\": stored as int but the value is text (\\x1b]0;x)"),
              std::string::npos)
        << Joined();
}

// What a store keeps in memory is bounded, whatever the file holds: an over-long key or text and
// the rows past the most a store keeps read as missing, with a warning, and the rest load. (A
// 100 MB key once took 625 MB of memory and went into every replay.)
TEST_F(SqliteStoreTest, RowsPastWhatAStoreKeepsReadAsMissingWithAWarning) {
    MakeStore();
    const std::string longKey(engine::kMaxProgressKeyBytes + 1, 'k');
    RunSql(File(), "INSERT INTO progress (key, type, value) VALUES ('" + longKey +
                       "', 'int', 1);"
                       "INSERT INTO progress (key, type, value) VALUES ('Gems', 'string', hex(zeroblob(" +
                       std::to_string(engine::kMaxProgressStringBytes) +
                       ")));" // twice the bytes
                       "INSERT INTO progress (key, type, value) VALUES ('Note', 'string', 'short');");
    auto store = Open();
    EXPECT_TRUE(store->IsSaving());
    EXPECT_EQ(store->GetInt(longKey), 0);
    EXPECT_EQ(store->GetString("Gems"), "");
    EXPECT_EQ(store->GetString("Note"), "short");
    EXPECT_EQ(store->GetInt("TotalCoins"), 1234) << "the other rows load";
    EXPECT_EQ(capture().CountLevel(LogLevel::Warning), 2) << Joined();
    EXPECT_NE(Joined().find("a key of 257 bytes, longer than a store keeps (256 at most)"), std::string::npos)
        << Joined();
    EXPECT_NE(
        Joined().find("key \"Gems\": a text of 2097152 bytes, longer than a store keeps (1048576 at most)"),
        std::string::npos)
        << Joined();

    // Rows past the most a store keeps: those after it read as missing, said once.
    store.reset();
    RunSql(File(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                       std::to_string(engine::kMaxProgressEntries) +
                       ") INSERT INTO progress (key, type, value) SELECT 'Extra' || i, 'int', i FROM n;");
    capture().Clear();
    store = Open();
    EXPECT_EQ(store->ListEntries().size(), engine::kMaxProgressEntries);
    EXPECT_EQ(capture().CountLevel(LogLevel::Warning), 1) << Joined();
    EXPECT_NE(Joined().find("holds more than a store keeps (10000 keys, 16777216 bytes)"), std::string::npos)
        << Joined();

    // A game loads the keys it reads and no others: a save of ten thousand strangers still shows
    // its coins, and the strangers stay in the file untouched.
    store.reset();
    capture().Clear();
    store = OpenKeeping([](std::string_view key) { return key == "TotalCoins" || key == "Volume"; });
    EXPECT_EQ(store->GetInt("TotalCoins"), 1234);
    EXPECT_EQ(store->ListEntries().size(), 2u);
    EXPECT_EQ(Errors() + capture().CountLevel(LogLevel::Warning), 0) << Joined();
    store.reset();
    EXPECT_EQ(Open()->GetInt("Extra1"), 1);
}

// A FIFO in the save folder once hung the game for ever: SQLite's open blocked on it. In place of
// the save or of any side file it is named and refused, and the store runs from memory (or reads
// nothing) at once. Each open runs in a child with a deadline, so that a hang fails the test.
TEST_F(SqliteStoreTest, AFifoInPlaceOfTheSaveOrASideFileIsRefusedWithoutWaiting) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        SCOPED_TRACE(std::string("progress.db") + suffix);
        enginetest::TempFolder save;
        {
            engine::Log log;
            SqliteProgressStore::Open(save.Path(), log)->SetInt("TotalCoins", 5);
        }
        fs::path fifo = save / SqliteProgressStore::kFileName;
        fifo += suffix;
        fs::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        for (const bool reading : {false, true}) {
            const enginetest::ChildResult child =
                enginetest::RunInChildWithin(std::chrono::seconds(10), [&](int report) {
                    engine::Log log;
                    auto capture = std::make_shared<engine::CaptureSink>();
                    log.AddSink(capture);
                    auto store = reading ? SqliteProgressStore::OpenForReading(save.Path(), log)
                                         : SqliteProgressStore::Open(save.Path(), log);
                    for (const std::string& line : capture->Texts()) {
                        enginetest::Report(report, line + "\n");
                    }
                    return store->IsSaving() ? 1 : 0;
                });
            EXPECT_FALSE(child.timedOut) << (reading ? "reading" : "opening") << " waited on the FIFO";
            EXPECT_EQ(child.code, 0);
            EXPECT_NE(child.report.find("[" + fifo.string() + "] is not a plain file"), std::string::npos)
                << child.report;
        }
        EXPECT_TRUE(fs::is_fifo(fifo)) << "it is left where it is";
    }
}

} // namespace
