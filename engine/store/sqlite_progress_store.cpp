#include "engine/store/sqlite_progress_store.h"

#include "engine/base/printable_text.h"
#include "engine/base/save_sync.h"
#include "engine/log/log.h"
#include "engine/store/save_folder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// Marks the file as this game's progress store ("BUSG"), so that another program's database is
// told apart from ours even when it happens to have a table of the same name.
constexpr int kApplicationId = 0x42555347;
constexpr int kSchemaVersion = 1;
// How long a write waits for another process (a `busgame store set` beside the game) to finish.
constexpr int kBusyTimeoutMs = 2000;

// The journal. WAL on the desktop: a commit is one append to the log. The browser's save folder is
// copied into IndexedDB file by file between frames, and WAL's index is shared memory mapped from
// its -shm file, which such a copy does not take faithfully; with the rollback journal the whole
// store is in its one file between commits, which is what each copy takes.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "delete";
#else
constexpr const char* kJournalMode = "wal";
#endif

constexpr const char* kCreateSchema = R"sql(
    CREATE TABLE progress (
        key   TEXT PRIMARY KEY NOT NULL,
        type  TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),
        value NOT NULL
    ) WITHOUT ROWID;
)sql";
// `value` has no declared type on purpose: no affinity, so the text "5" stays text.
constexpr const char* kUpsert =
    "INSERT INTO progress (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
// A float that is not a number is kept as this text.
constexpr const char* kNotANumber = "nan";
constexpr const char* kSelectAll = "SELECT key, type, value FROM progress";

// Finalizes on scope exit.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool IsPrepared() const { return m_rc == SQLITE_OK; }
    int PrepareCode() const { return m_rc; }
    sqlite3_stmt* Get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

bool MeansNotAStore(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// SQLite's own words: the message of the connection, and the code's text when it adds something.
std::string Problem(sqlite3* db, int rc) {
    std::string codeText = sqlite3_errstr(rc);
    if (db == nullptr) {
        return codeText;
    }
    std::string message = sqlite3_errmsg(db);
    return message == codeText ? message : message + " (" + codeText + ")";
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text == nullptr ? std::string()
                           : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// What tells a new file from a store: its objects, application id and schema version, read in one
// statement so that they come from one moment (another process may be making the store).
struct Marks {
    int objects = 0;
    int applicationId = 0;
    int version = 0;
    bool IsNewFile() const { return objects == 0 && applicationId == 0 && version == 0; }
};

bool ReadMarks(sqlite3* db, Marks& marks, int& rc) {
    Statement stmt(db, "SELECT (SELECT count(*) FROM sqlite_schema), (SELECT application_id FROM "
                       "pragma_application_id), (SELECT user_version FROM pragma_user_version)");
    if (!stmt.IsPrepared()) {
        rc = stmt.PrepareCode();
        return false;
    }
    rc = sqlite3_step(stmt.Get());
    if (rc != SQLITE_ROW) {
        return false;
    }
    marks.objects = sqlite3_column_int(stmt.Get(), 0);
    marks.applicationId = sqlite3_column_int(stmt.Get(), 1);
    marks.version = sqlite3_column_int(stmt.Get(), 2);
    rc = SQLITE_OK;
    return true;
}

// A table's definition as SQLite keeps it, for comparing: its text without any white space.
std::string WithoutSpaces(std::string_view sql) {
    std::string out;
    for (const char c : sql) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            out += c;
        }
    }
    return out;
}

std::string NewerVersion(int version) {
    return "it was saved by a newer busgame (its store is version " + std::to_string(version) +
           "; this busgame reads version " + std::to_string(kSchemaVersion) + ")";
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

std::string ValueForLog(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_BLOB) {
        return std::to_string(sqlite3_column_bytes(stmt, column)) + " bytes";
    }
    // Only the first bytes are copied: the value may be far longer than a store keeps.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
    constexpr std::size_t kShown = 60;
    if (text == nullptr) {
        return "";
    }
    return PrintableText(std::string_view(text, std::min(bytes, kShown))) + (bytes > kShown ? "..." : "");
}

// SQLite's side files: the write-ahead log, its index, and the journal of the rollback mode.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// The first of the save file and its side files that is there but is not a plain file (a
// symbolic link, a FIFO, a device, a folder), with why it is refused; an empty path when there is
// none. Judged without opening anything, before SQLite is handed the path: a link would have the
// game read and write a file outside the save folder, and SQLite's open of a FIFO waits for ever.
std::filesystem::path FirstNotPlain(const std::filesystem::path& file, std::string& why) {
    std::vector<std::filesystem::path> files = {file};
    for (const char* suffix : kSideSuffixes) {
        files.push_back(WithSuffix(file, suffix));
    }
    for (const std::filesystem::path& path : files) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0) {
            continue; // not there: SQLite makes it
        }
        if (S_ISLNK(info.st_mode)) {
            why = "is a symbolic link";
            return path;
        }
        if (!S_ISREG(info.st_mode)) {
            why = "is not a plain file";
            return path;
        }
    }
    return {};
}

// `path` as an SQLite URI (file:...), with every byte that a URI would read as syntax escaped.
std::string FileUri(const std::filesystem::path& path, std::string_view query) {
    std::string uri = "file:";
    for (const char c : path.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    return uri + "?" + std::string(query);
}

const char* KindOfColumn(int columnType) {
    switch (columnType) {
    case SQLITE_INTEGER:
        return "an integer";
    case SQLITE_FLOAT:
        return "a real number";
    case SQLITE_TEXT:
        return "text";
    case SQLITE_BLOB:
        return "a blob";
    default:
        return "null";
    }
}

} // namespace

SqliteProgressStore::SqliteProgressStore(std::filesystem::path path, Log& log, KeyFilter keep)
    : m_path(std::move(path)), m_log(log), m_keep(std::move(keep)), m_values(&log, m_path.string()) {}

void SqliteProgressStore::WarnSkippedRow(const std::string& text) {
    // A file of a million bad rows says a few of them, not a million lines.
    constexpr int kRowsListed = 10;
    if (m_skippedRowsSaid < kRowsListed) {
        m_log.Warning("progress store: [{}] {}", m_path.string(), text);
    } else if (m_skippedRowsSaid == kRowsListed) {
        m_log.Warning("progress store: [{}] more rows read as missing; they are not listed", m_path.string());
    }
    ++m_skippedRowsSaid;
}

SqliteProgressStore::~SqliteProgressStore() {
    CloseDb();
}

std::unique_ptr<SqliteProgressStore> SqliteProgressStore::Open(const std::filesystem::path& folder, Log& log,
                                                               KeyFilter keep) {
    std::unique_ptr<SqliteProgressStore> store(
        new SqliteProgressStore(folder / kFileName, log, std::move(keep)));
    const std::string path = store->m_path.string();

    std::string problem;
    if (!CreateSaveFolder(folder, problem)) {
        log.Error("progress store: [{}] cannot be written ({}); progress is kept in memory only", path,
                  problem);
        return store;
    }
    std::string why;
    if (const std::filesystem::path odd = FirstNotPlain(store->m_path, why); !odd.empty()) {
        log.Error(
            "progress store: [{}] {}, so the save cannot be written (a save folder's files are plain files "
            "of its own); progress is kept in memory only (remove it)",
            odd.string(), why);
        return store;
    }

    OpenResult result = store->OpenFile(problem);
    if (result == OpenResult::NotAStore) {
        store->m_values.Clear();
        std::string aside;
        std::string moveProblem;
        if (!store->MoveAside(aside, moveProblem)) {
            log.Error("progress store: [{}] is not a progress store ({}) and cannot be moved aside ({}); "
                      "progress is kept in memory only",
                      path, problem, moveProblem);
            return store;
        }
        log.Error(
            "progress store: [{}] is not a progress store ({}); moved aside as {}, starting a fresh store",
            path, problem, aside);
        result = store->OpenFile(problem);
    }
    if (result == OpenResult::Newer) {
        store->m_values.Clear();
        log.Error("progress store: [{}] {}: it is left as it is, and progress is kept in memory only", path,
                  problem);
    } else if (result == OpenResult::Ready) {
        RequestSaveSync(); // a store just made, or one put aside, lasts like a write
    } else {
        if (result == OpenResult::CannotUse && store->ListEntries().empty() && Exists(store->m_path)) {
            // A save that can still be read keeps the progress on show; a newer one read so is
            // refused, and said so instead.
            std::string readProblem;
            if (!store->LoadReadOnly(readProblem) && readProblem.starts_with("it was saved by a newer")) {
                problem = readProblem;
            }
        }
        log.Error("progress store: [{}] cannot be written ({}); progress is kept in memory only", path,
                  problem);
    }
    return store;
}

std::unique_ptr<SqliteProgressStore> SqliteProgressStore::OpenForReading(const std::filesystem::path& folder,
                                                                         Log& log) {
    std::unique_ptr<SqliteProgressStore> store(new SqliteProgressStore(folder / kFileName, log));
    std::string why;
    if (const std::filesystem::path odd = FirstNotPlain(store->m_path, why); !odd.empty()) {
        log.Error("progress store: [{}] {}; a save folder's files are plain files of its own (remove it)",
                  odd.string(), why);
        return store;
    }
    std::string problem;
    if (Exists(store->m_path) && !store->LoadReadOnly(problem)) {
        log.Error("progress store: [{}] cannot be read: {}", store->m_path.string(), problem);
    }
    return store;
}

SqliteProgressStore::OpenResult SqliteProgressStore::OpenFile(std::string& problem) {
    // Create the file ourselves: SQLite would make it 0644, and it gives its -wal and -shm files
    // the permissions of the database file.
    // O_NOFOLLOW: a link put there since the check above is refused all the same.
    // O_NONBLOCK: a FIFO put there since is refused below rather than waited on.
    const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        problem = std::strerror(errno);
        return OpenResult::CannotUse;
    }
    const OpenResult header = CheckHeader(fd, problem);
    ::close(fd);
    if (header != OpenResult::Ready) {
        return header;
    }

    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        problem = Problem(m_db, rc);
        CloseDb();
        return OpenResult::CannotUse;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        problem = "the file opens read-only";
        CloseDb();
        return OpenResult::CannotUse;
    }

    OpenResult result = CheckStore(problem);
    if (result == OpenResult::Ready) {
        result = LoadRows(m_db, problem);
        if (result != OpenResult::Ready) {
            m_values.Clear(); // never half a save
        }
    }
    if (result == OpenResult::Ready) {
        // FULL: a commit is on the disk before the write returns. The switch to WAL needs the file
        // to itself and SQLite does not wait for that, so another process opening the same new
        // file at once is waited for here.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
        const std::string journal = std::string("PRAGMA journal_mode = ") + kJournalMode;
        std::string mode;
        for (;;) {
            Statement wal(m_db, journal.c_str());
            rc = wal.IsPrepared() ? sqlite3_step(wal.Get()) : wal.PrepareCode();
            if (rc == SQLITE_ROW) {
                mode = ColumnText(wal.Get(), 0);
                break;
            }
            if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= giveUp) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (rc != SQLITE_ROW) {
            problem = Problem(m_db, rc);
            result = MeansNotAStore(rc) ? OpenResult::NotAStore : OpenResult::CannotUse;
        } else if (mode != kJournalMode) {
            problem =
                std::string("cannot switch to journal mode ") + kJournalMode + " (it stays " + mode + ")";
            result = OpenResult::CannotUse;
        }
    }
    if (result == OpenResult::Ready) {
        rc = sqlite3_exec(m_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_prepare_v3(m_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr);
        }
        if (rc != SQLITE_OK) {
            problem = Problem(m_db, rc);
            result = OpenResult::CannotUse;
        }
    }
    if (result != OpenResult::Ready) {
        CloseDb();
    }
    return result;
}

SqliteProgressStore::OpenResult SqliteProgressStore::CheckHeader(int fd, std::string& problem) const {
    // Judged before SQLite sees the file: SQLite deletes the -wal beside a main file shorter than
    // a page, and that log may hold the only copy of the player's last writes.
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
        return OpenResult::CannotUse;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "not a plain file";
        return OpenResult::CannotUse;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size == 0) {
        const std::filesystem::path wal = WithSuffix(m_path, "-wal");
        std::error_code ec;
        if (Exists(wal) && std::filesystem::file_size(wal, ec) > 0) {
            problem = "an empty file beside a write-ahead log";
            return OpenResult::NotAStore;
        }
        return OpenResult::Ready; // a new store
    }
    unsigned char header[100] = {};
    const ssize_t got = pread(fd, header, sizeof header, 0);
    if (got < 0) {
        problem = std::strerror(errno);
        return OpenResult::CannotUse;
    }
    static constexpr char kMagic[] = "SQLite format 3"; // with its terminating zero: 16 bytes
    if (got < static_cast<ssize_t>(sizeof kMagic) || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        problem = "not an SQLite database: no SQLite header";
        return OpenResult::NotAStore;
    }
    const std::uint64_t pageSize =
        header[16] == 0 && header[17] == 1 ? 65536u : (header[16] << 8 | header[17]);
    if (got < static_cast<ssize_t>(sizeof header) || pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        problem = "truncated or damaged header (" + std::to_string(size) + " bytes)";
        return OpenResult::NotAStore;
    }
    if (size % pageSize != 0) {
        problem = "truncated: " + std::to_string(size) + " bytes is not a whole number of " +
                  std::to_string(pageSize) + "-byte pages";
        return OpenResult::NotAStore;
    }
    return OpenResult::Ready;
}

SqliteProgressStore::OpenResult SqliteProgressStore::CheckStore(std::string& problem) {
    auto failed = [&](int rc) {
        problem = Problem(m_db, rc);
        return MeansNotAStore(rc) ? OpenResult::NotAStore : OpenResult::CannotUse;
    };

    {
        Statement check(m_db, "PRAGMA quick_check");
        if (!check.IsPrepared()) {
            return failed(check.PrepareCode());
        }
        int rc = sqlite3_step(check.Get());
        if (rc != SQLITE_ROW) {
            return failed(rc);
        }
        if (std::string verdict = ColumnText(check.Get(), 0); verdict != "ok") {
            // The check's findings, on one line, the first few of them.
            for (int more = 0; more < 3 && sqlite3_step(check.Get()) == SQLITE_ROW; ++more) {
                verdict += "; " + ColumnText(check.Get(), 0);
            }
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            problem = "damaged: " + verdict;
            return OpenResult::NotAStore;
        }
    }

    int rc = SQLITE_OK;
    Marks marks;
    if (!ReadMarks(m_db, marks, rc)) {
        return failed(rc);
    }
    if (marks.IsNewFile()) {
        // A new (empty) file: make it a store in one transaction. Another process may be making it
        // at this very moment, so the file is judged again once this one holds the write lock:
        // whoever comes second finds the store made and goes on with it.
        rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            return failed(rc);
        }
        const bool read = ReadMarks(m_db, marks, rc);
        const bool stillNew = read && marks.IsNewFile();
        if (stillNew) {
            const std::string script = std::string(kCreateSchema) +
                                       "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                       "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
            rc = sqlite3_exec(m_db, script.c_str(), nullptr, nullptr, nullptr);
        }
        if (read && rc == SQLITE_OK) {
            rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        }
        if (rc != SQLITE_OK) {
            OpenResult result = failed(rc);
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return result;
        }
        if (stillNew) {
            return OpenResult::Ready;
        }
    }
    const int applicationId = marks.applicationId;
    const int version = marks.version;
    if (applicationId != kApplicationId) {
        problem = "another schema: a database of another program (application id " +
                  std::to_string(applicationId) + ")";
        return OpenResult::NotAStore;
    }
    if (version > kSchemaVersion) {
        problem = NewerVersion(version);
        return OpenResult::Newer;
    }
    if (version != kSchemaVersion) {
        problem = "another schema: version " + std::to_string(version) + ", this game reads version " +
                  std::to_string(kSchemaVersion);
        return OpenResult::NotAStore;
    }

    Statement columns(m_db, "SELECT name FROM pragma_table_info('progress') ORDER BY cid");
    if (!columns.IsPrepared()) {
        return failed(columns.PrepareCode());
    }
    std::string found;
    while ((rc = sqlite3_step(columns.Get())) == SQLITE_ROW) {
        found += (found.empty() ? "" : ", ") + ColumnText(columns.Get(), 0);
    }
    if (rc != SQLITE_DONE) {
        return failed(rc);
    }
    if (found != "key, type, value") {
        problem = "another schema: table progress has columns (" + found + "), expected (key, type, value)";
        return OpenResult::NotAStore;
    }
    // Our columns are not enough: a constraint or a trigger of another definition would refuse
    // writes the store has promised to keep.
    if (marks.objects != 1) {
        problem =
            "another schema: " + std::to_string(marks.objects) + " objects where a store has only its table";
        return OpenResult::NotAStore;
    }
    Statement definition(m_db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'progress'");
    if (!definition.IsPrepared()) {
        return failed(definition.PrepareCode());
    }
    rc = sqlite3_step(definition.Get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        return failed(rc);
    }
    if (rc != SQLITE_ROW ||
        WithoutSpaces(ColumnText(definition.Get(), 0) + ";") != WithoutSpaces(kCreateSchema)) {
        problem = "another schema: table progress is not defined as this game defines it";
        return OpenResult::NotAStore;
    }
    return OpenResult::Ready;
}

SqliteProgressStore::OpenResult SqliteProgressStore::LoadRows(sqlite3* db, std::string& problem) {
    Statement select(db, kSelectAll);
    if (!select.IsPrepared()) {
        problem = Problem(db, select.PrepareCode());
        return MeansNotAStore(select.PrepareCode()) ? OpenResult::NotAStore : OpenResult::CannotUse;
    }
    sqlite3_stmt* row = select.Get();
    int rc;
    std::size_t kept = 0;
    std::size_t bytesKept = 0;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        // Sizes are judged before a key or a text is copied out.
        const auto keyBytes = static_cast<std::size_t>(sqlite3_column_bytes(row, 0));
        if (keyBytes > kMaxProgressKeyBytes) {
            if (!m_keep) { // a program that names its keys has none this long
                WarnSkippedRow(fmt::format("a key of {} bytes, longer than a store keeps ({} at most), reads "
                                           "as missing (it begins \"{}\")",
                                           keyBytes, kMaxProgressKeyBytes, ValueForLog(row, 0)));
            }
            continue;
        }
        const std::string key = ColumnText(row, 0);
        if (m_keep && !m_keep(key)) {
            continue; // not the program's: left in the file as it is
        }
        const std::string type = ColumnText(row, 1);
        const int column = sqlite3_column_type(row, 2);
        const auto bytes = column == SQLITE_TEXT ? static_cast<std::size_t>(sqlite3_column_bytes(row, 2)) : 0;
        if (bytes > kMaxProgressStringBytes) {
            WarnSkippedRow(
                fmt::format("key \"{}\": a text of {} bytes, longer than a store keeps ({} at most); "
                            "the key reads as missing",
                            PrintableText(key), bytes, kMaxProgressStringBytes));
            continue;
        }
        if (kept == kMaxProgressEntries || bytesKept + keyBytes + bytes > kMaxProgressBytes) {
            WarnSkippedRow(
                fmt::format("holds more than a store keeps ({} keys, {} bytes); \"{}\" and the keys "
                            "after it read as missing",
                            kMaxProgressEntries, kMaxProgressBytes, PrintableText(key)));
            rc = SQLITE_DONE;
            break;
        }
        ++kept;
        bytesKept += keyBytes + bytes;
        if (type == "int" && column == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                m_values.Set(key, static_cast<int>(value));
                continue;
            }
        } else if (type == "float" && (column == SQLITE_FLOAT || column == SQLITE_INTEGER)) {
            m_values.Set(key, static_cast<float>(sqlite3_column_double(row, 2)));
            continue;
        } else if (type == "float" && column == SQLITE_TEXT && ColumnText(row, 2) == kNotANumber) {
            m_values.Set(key, std::numeric_limits<float>::quiet_NaN());
            continue;
        } else if (type == "string" && column == SQLITE_TEXT) {
            m_values.Set(key, std::string_view(ColumnText(row, 2)));
            continue;
        }
        --kept;
        WarnSkippedRow(
            fmt::format("key \"{}\": stored as {} but the value is {} ({}); the key reads as missing",
                        PrintableText(key), PrintableText(type), KindOfColumn(column), ValueForLog(row, 2)));
    }
    if (rc != SQLITE_DONE) {
        problem = Problem(db, rc);
        return MeansNotAStore(rc) ? OpenResult::NotAStore : OpenResult::CannotUse;
    }
    return OpenResult::Ready;
}

bool SqliteProgressStore::LoadReadOnly(std::string& problem) {
    // A read-only connection needs the -shm beside a WAL-mode file, and makes one when it is
    // missing (a game that closed cleanly leaves none). Where it cannot be made (a read-only
    // folder) the file is read as immutable: with no -wal either, the file holds every write.
    const std::string plain = m_path.string();
    const std::string immutable = FileUri(m_path, "immutable=1");
    const std::string* const ways[] = {&plain, &immutable};
    for (const std::string* name : ways) {
        sqlite3* db = nullptr;
        const int flags =
            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | (name == &immutable ? SQLITE_OPEN_URI : 0);
        int rc = sqlite3_open_v2(name->c_str(), &db, flags, nullptr);
        OpenResult result = OpenResult::CannotUse;
        Marks marks;
        if (rc != SQLITE_OK || !ReadMarks(db, marks, rc)) {
            problem = Problem(db, rc);
        } else if (marks.applicationId == kApplicationId && marks.version > kSchemaVersion) {
            problem = NewerVersion(marks.version);
            sqlite3_close(db);
            return false; // read nothing of it, whichever way
        } else {
            result = LoadRows(db, problem);
        }
        sqlite3_close(db);
        if (result == OpenResult::Ready) {
            return true;
        }
        m_values.Clear(); // never half a save
        // An immutable read would leave out the writes in a -wal. An empty one holds none: a failed
        // open on a full disk leaves one behind, and the save must still show.
        std::error_code ec;
        const std::filesystem::path wal = WithSuffix(m_path, "-wal");
        if (name == &immutable || (Exists(wal) && std::filesystem::file_size(wal, ec) != 0)) {
            break;
        }
    }
    return false;
}

bool SqliteProgressStore::MoveAside(std::string& asideName, std::string& problem) {
    const std::filesystem::path folder = m_path.parent_path();
    const std::string base = m_path.filename().string() + ".corrupt-" + UtcStamp();
    std::filesystem::path aside = folder / base;
    // Two damaged files in one second: never overwrite the first one kept aside.
    for (int n = 2; Exists(aside) || Exists(WithSuffix(aside, "-wal")) || Exists(WithSuffix(aside, "-shm"));
         ++n) {
        aside = folder / (base + "-" + std::to_string(n));
    }
    // SQLite's side files go first and keep their suffix next to the kept copy (so that the copy
    // still opens with them). A stale -wal or -journal left beside the fresh store would be
    // replayed into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path side = WithSuffix(m_path, suffix);
        if (Exists(side) && std::rename(side.c_str(), WithSuffix(aside, suffix).c_str()) != 0) {
            problem = side.filename().string() + ": " + std::strerror(errno);
            return false;
        }
    }
    if (std::rename(m_path.c_str(), aside.c_str()) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    asideName = aside.filename().string();
    return true;
}

void SqliteProgressStore::CloseDb() {
    if (m_upsert != nullptr) {
        sqlite3_finalize(m_upsert);
        m_upsert = nullptr;
    }
    if (m_db != nullptr) {
        const int rc = sqlite3_close(m_db);
        if (rc != SQLITE_OK) {
            m_log.Error("progress store: [{}] cannot close: {}", m_path.string(), Problem(m_db, rc));
            sqlite3_close_v2(m_db);
        }
        m_db = nullptr;
    }
}

void SqliteProgressStore::SetInt(std::string_view key, int value) {
    m_values.Set(key, value);
    AfterWrite(key);
}

void SqliteProgressStore::SetFloat(std::string_view key, float value) {
    m_values.Set(key, value);
    AfterWrite(key);
}

void SqliteProgressStore::SetString(std::string_view key, std::string_view value) {
    m_values.Set(key, value);
    AfterWrite(key);
}

void SqliteProgressStore::AfterWrite(std::string_view key) {
    if (m_db == nullptr) {
        return; // running from memory; the failure was logged when the store opened
    }
    std::string problem;
    const bool saved = Save(key, *m_values.Find(key), problem);
    if (saved) {
        // Queued before the write call returns; the copy runs later, so the earlier failures that
        // are saved again below go with it.
        RequestSaveSync();
    }
    if (!saved) {
        if (m_unsaved.find(key) == m_unsaved.end()) {
            m_unsaved.emplace(key);
        }
        if (!m_writeFailureLogged) {
            m_writeFailureLogged = true;
            m_log.Error("progress store: [{}] cannot save \"{}\" ({}); the value is kept in memory and saved "
                        "again with the next write",
                        m_path.string(), key, problem);
        }
        return;
    }
    if (m_unsaved.empty()) {
        return;
    }
    if (auto it = m_unsaved.find(key); it != m_unsaved.end()) {
        m_unsaved.erase(it);
    }
    for (auto it = m_unsaved.begin(); it != m_unsaved.end();) {
        it = Save(*it, *m_values.Find(*it), problem) ? m_unsaved.erase(it) : std::next(it);
    }
}

bool SqliteProgressStore::Save(std::string_view key, const ProgressValue& value, std::string& problem) {
    sqlite3_stmt* stmt = m_upsert;
    const std::string_view type = ProgressTypeName(TypeOf(value));
    int rc = sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK) {
        rc = sqlite3_bind_text(stmt, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
    }
    if (rc == SQLITE_OK) {
        switch (TypeOf(value)) {
        case ProgressType::Int:
            rc = sqlite3_bind_int(stmt, 3, std::get<int>(value));
            break;
        case ProgressType::Float:
            if (const float number = std::get<float>(value); std::isnan(number)) {
                rc = sqlite3_bind_text(stmt, 3, kNotANumber, -1, SQLITE_STATIC); // SQLite makes a NaN NULL
            } else {
                rc = sqlite3_bind_double(stmt, 3, static_cast<double>(number));
            }
            break;
        case ProgressType::String: {
            const std::string& text = std::get<std::string>(value);
            rc = sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) {
        problem = Problem(m_db, rc);
        sqlite3_clear_bindings(stmt);
        return false;
    }
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        problem = Problem(m_db, rc);
    }
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

bool SqliteProgressStore::ReplaceAll(const std::vector<ProgressEntry>& entries, std::string& problem) {
    if (m_db == nullptr) {
        problem = "[" + m_path.string() + "] cannot be written";
        return false;
    }
    const auto run = [&](const char* sql) {
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            problem = Problem(m_db, rc);
        }
        return rc == SQLITE_OK;
    };
    if (!run("BEGIN IMMEDIATE")) {
        return false;
    }
    bool written = run("DELETE FROM progress");
    for (std::size_t i = 0; written && i < entries.size(); ++i) {
        written = Save(entries[i].key, entries[i].value, problem);
    }
    if (!written || !run("COMMIT")) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    m_values.Clear();
    for (const ProgressEntry& entry : entries) {
        std::visit([&](const auto& value) { m_values.Set(entry.key, value); }, entry.value);
    }
    m_unsaved.clear();
    return true;
}

} // namespace engine
