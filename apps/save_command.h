#pragma once
// `busgame save`: the progress as a file a player keeps or takes to another machine.
//
//   busgame save export FILE [--force]   the progress as versioned JSON (engine/store/save_file.h);
//                                        an existing FILE is kept unless --force
//   busgame save import FILE             the progress from such a file
//
// Both take `--save-dir DIR` (else the program's own `--save-dir`, else the default save folder).
// An import reads and checks the whole file first (the format and its version, every key one the
// game keeps, each value of the key's type and in its range, the levels it names in the level
// list) and writes nothing when any of it is wrong. It does not write under a running game: it holds the save
// folder for its time, and refuses when a game holds it. Before it writes, the progress it replaces is
// exported to `backups/progress-<UTC time>.json` in the save folder (the newest kKeptBackups are kept); then
// every value is replaced in one transaction. Exit codes: 0 done; 1 the save cannot be used or is in use; 2 a
// file refused.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace CLI {
class App;
}

namespace busgame {

// Holds a save folder against other game processes while the returned handle lives. Without a
// handle, `why` says who has it (or why it cannot be held). The program passes the save folder's
// lock; tests pass their own.
using SaveFolderHold =
    std::function<std::shared_ptr<void>(const std::filesystem::path& folder, std::string& why)>;

inline constexpr std::size_t kKeptBackups = 20;

class SaveCommand {
public:
    explicit SaveCommand(CLI::App& app);
    SaveCommand(const SaveCommand&) = delete;
    SaveCommand& operator=(const SaveCommand&) = delete;

    bool IsChosen() const;
    // `dataDir`: the data folder whose level list an import is checked against.
    int Run(const std::string& programSaveDir, const std::string& dataDir, const SaveFolderHold& hold,
            std::ostream& out, std::ostream& err) const;

private:
    CLI::App* m_save = nullptr;
    CLI::App* m_export = nullptr;
    CLI::App* m_import = nullptr;
    std::string m_saveDir;
    std::string m_file;
    bool m_force = false;
};

// Each a whole command, for the program and the tests.
int ExportSave(const std::filesystem::path& saveFolder, const std::filesystem::path& file, bool force,
               std::ostream& out, std::ostream& err);
// `levelCount`: the levels of the gameplay scene's level list (GameplayLevelCount), which the
// levels a save names are checked against.
int ImportSave(const std::filesystem::path& saveFolder, const std::filesystem::path& file, int levelCount,
               const SaveFolderHold& hold, std::ostream& out, std::ostream& err);

} // namespace busgame
