#pragma once
// The progress store of the game: one SQLite file in the save folder.
//
// - Reads are served from memory; the file is read once, when the store opens.
// - Every write is committed (WAL mode, synchronous FULL) before the write call returns, so a
//   crash or a kill loses nothing that a write call has returned from. In the browser build the
//   file is in memory, committed with the rollback journal, and its copy into IndexedDB is queued
//   before the write call returns (save_sync.h): a reload or a closed tab loses nothing once that
//   copy has run, within a frame or so.
// - The file (and SQLite's -wal and -shm beside it) is created with owner-only permissions.
// - A file that is not a progress store (garbage, truncated, another schema) is moved aside as
//   `progress.db.corrupt-<UTC time, e.g. 20261223T061500Z>`, an error naming both files is logged,
//   and a fresh store starts. Nothing is ever deleted.
// - A save folder or file that cannot be written keeps the game running from memory (values are
//   loaded from the file when it can still be read, in a read-only folder or on a full disk too)
//   and logs one error.
// - A store of a newer version of the game (a downgrade) is left in place as it is: nothing of it
//   is read (its rows may mean other things there), nothing written, and one error says which
//   version it is and which this game reads; the game runs from memory.
// - The file and its side files are never symbolic links: a link is refused with one error and
//   the game runs from memory, touching nothing the link leads to.
// - Several processes may open one new folder at once: one of them makes the table, and all of
//   them use it. (The game itself keeps a folder to one process: SaveFolderLock.) A write that fails later
//   (a full disk) logs one error too; the store keeps the value in memory and saves it again with
//   the next write that succeeds.
// - A row that a hand edit left with a value of the wrong kind is skipped with a warning, and so
//   is one past what a store keeps (kMaxProgressKeyBytes, kMaxProgressStringBytes,
//   kMaxProgressEntries, kMaxProgressBytes). A game loads only the keys it reads (KeyFilter): the
//   others stay in the file untouched and cost it nothing.

#include "engine/store/internal/progress_values.h"
#include "engine/store/progress_store.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

class SqliteProgressStore final : public ProgressStore {
public:
    static constexpr const char* kFileName = "progress.db";

    // The keys to load; every key when empty.
    using KeyFilter = std::function<bool(std::string_view key)>;

    // Opens the store in `folder` (created with 0700 if missing), or starts a fresh one there.
    // Never fails: every problem is logged to `log`, which must outlive the store.
    static std::unique_ptr<SqliteProgressStore> Open(const std::filesystem::path& folder, Log& log,
                                                     KeyFilter keep = {});

    // Reads the store in `folder` and changes nothing there, ever: for a save that another process
    // is using (see SaveFolderLock). A missing file reads as empty; one that cannot be read is
    // logged. Writes stay in memory (IsSaving() is false).
    static std::unique_ptr<SqliteProgressStore> OpenForReading(const std::filesystem::path& folder, Log& log);

    ~SqliteProgressStore() override;
    SqliteProgressStore(const SqliteProgressStore&) = delete;
    SqliteProgressStore& operator=(const SqliteProgressStore&) = delete;

    int GetInt(std::string_view key) override { return m_values.Get<int>(key); }
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key) override { return m_values.Get<float>(key); }
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key) override { return m_values.Get<std::string>(key); }
    void SetString(std::string_view key, std::string_view value) override;

    std::vector<ProgressEntry> ListEntries() const override { return m_values.Sorted(); }

    // For the save's import, not for the game: every stored value is replaced by `entries` in one
    // transaction, so the file holds either the old progress or the new, never a mix. False with
    // the reason (a store running from memory, a failed write) and nothing changed.
    bool ReplaceAll(const std::vector<ProgressEntry>& entries, std::string& problem);

    // True while every value written so far is in the file; false when the store runs from
    // memory or a write has not reached the file yet.
    bool IsSaving() const { return m_db != nullptr && m_unsaved.empty(); }
    const std::filesystem::path& FilePath() const { return m_path; }

private:
    // Newer: a store of this game from a later version, which this one must neither read nor write.
    enum class OpenResult { Ready, NotAStore, CannotUse, Newer };

    SqliteProgressStore(std::filesystem::path path, Log& log, KeyFilter keep = {});

    OpenResult OpenFile(std::string& problem);
    OpenResult CheckHeader(int fd, std::string& problem) const;
    OpenResult CheckStore(std::string& problem);
    OpenResult LoadRows(sqlite3* db, std::string& problem);
    bool MoveAside(std::string& asideName, std::string& problem);
    // Loads the rows through a read-only connection; false with the reason (nothing loaded).
    bool LoadReadOnly(std::string& problem);
    void CloseDb();

    // Writes the key's current in-memory value to the file.
    // Writes the value to the file; on failure returns false with the reason in `problem`.
    bool Save(std::string_view key, const ProgressValue& value, std::string& problem);
    void AfterWrite(std::string_view key);

    // A row skipped on loading, said as a warning: at most a few are listed, then that more were.
    void WarnSkippedRow(const std::string& text);

    std::filesystem::path m_path;
    Log& m_log;
    KeyFilter m_keep;
    int m_skippedRowsSaid = 0;
    internal::ProgressValues m_values;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    internal::StringSet m_unsaved; // keys whose last write has not reached the file
    bool m_writeFailureLogged = false;
};

} // namespace engine
