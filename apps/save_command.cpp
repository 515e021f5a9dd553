#include "apps/save_command.h"

#include "apps/level_list.h"
#include "apps/program_log.h"
#include "engine/base/text_file.h"
#include "engine/log/log.h"
#include "engine/store/save_file.h"
#include "engine/store/save_folder.h"
#include "engine/store/sqlite_progress_store.h"
#include "progress/progress_keys.h"

#include <CLI/CLI.hpp>
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

namespace busgame {

namespace {

constexpr int kExitDone = 0;
constexpr int kExitCannot = 1;
// Given only by an import, and only for FILE itself: unreadable, too large, malformed or holding a
// refused value. Trouble with the save folder, the store or a write gives 1.
constexpr int kExitRefused = 2;
// A save holds a few hundred values; a file far larger is not one, and is not read whole.
constexpr std::uintmax_t kMaxSaveFileBytes = std::uintmax_t{4} * 1024 * 1024;

// Counts whole seconds, as in "20260301T093000Z", so two calls within a second give the same text;
// ImportSave numbers its backups for that reason.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

constexpr const char* kBackupsFolder = "backups";

// The backups this command writes ("progress-20260301T093000Z.json", "-2" and on for a second in
// the same second), and the parts a cut-short write of one leaves: pruning touches no other file.
bool IsBackupName(const std::string& name) {
    constexpr std::string_view kPrefix = "progress-";
    return name.starts_with(kPrefix) && name.ends_with(".json") && name.size() > kPrefix.size() + 16 &&
           std::all_of(name.begin() + kPrefix.size(), name.begin() + kPrefix.size() + 8,
                       [](char c) { return c >= '0' && c <= '9'; }) &&
           name[kPrefix.size() + 8] == 'T';
}
bool IsBackupPart(const std::string& name) {
    return name.ends_with(".part") && IsBackupName(name.substr(0, name.size() - 5));
}

// Writes `text` to `file` as a new file (owner-only; never through a link), or over the one there
// when `replace`; through a file beside it renamed into place, so no reader sees half of it.
bool WriteNewFile(const std::filesystem::path& file, const std::string& text, bool replace,
                  std::string& problem) {
    std::error_code ec;
    // symlink_status looks at the link itself, so even a link whose target is gone counts as
    // there.
    if (!replace && std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        problem = "[" + file.string() + "] is there already; give another name, or --force to replace it";
        return false;
    }
    // Reached with a link only when `replace` is set: --force replaces a file but not a link.
    if (std::filesystem::is_symlink(file, ec)) {
        problem = "[" + file.string() + "] is a link; a save is written only to a file of its own";
        return false;
    }
    return engine::WriteFileInPlace(file.string(), file.string() + ".part", text, true, problem);
}

// The store as the game opens it, with its messages on `err`; nothing when it cannot be written.
std::unique_ptr<engine::SqliteProgressStore> OpenStore(const std::filesystem::path& saveFolder,
                                                       engine::Log& log, std::ostream& err) {
    // Added before the store is opened, so that messages from the opening itself reach `err`.
    log.AddSink(std::make_shared<StreamSink>(err));
    auto store = engine::SqliteProgressStore::Open(saveFolder, log);
    // Open hands back a store even when it cannot save, so this has to be asked separately.
    if (!store->IsSaving()) {
        err << "error: the save at " << store->FilePath().string() << " cannot be used\n";
        return nullptr;
    }
    return store;
}

} // namespace

int ExportSave(const std::filesystem::path& saveFolder, const std::filesystem::path& file, bool force,
               std::ostream& out, std::ostream& err) {
    // Read only, and so beside a running game too: an export never changes the save.
    std::error_code ec;
    const std::filesystem::path saveFile = saveFolder / engine::SqliteProgressStore::kFileName;
    if (!std::filesystem::exists(std::filesystem::symlink_status(saveFile, ec))) {
        err << "error: there is no save at " << saveFile.string() << "; nothing exported\n";
        return kExitCannot;
    }
    engine::Log log;
    // Kept in a variable, unlike the sink in OpenStore, because its error count is read after the
    // opening.
    const auto sink = std::make_shared<StreamSink>(err);
    log.AddSink(sink);
    const auto store = engine::SqliteProgressStore::OpenForReading(saveFolder, log);
    // The logged errors are what tells a failed opening here. Without this test, a save that
    // cannot be read could be exported as if it held few values or none.
    if (sink->Errors() > 0) {
        err << "error: the save at " << saveFile.string() << " cannot be read; nothing exported\n";
        return kExitCannot;
    }
    const std::vector<engine::ProgressEntry> entries = store->ListEntries();
    std::string problem;
    if (!WriteNewFile(file, engine::WriteSaveFile(entries, BUSGAME_VERSION), force, problem)) {
        err << "error: " << problem << "; nothing exported\n";
        return kExitCannot;
    }
    for (const engine::ProgressEntry& entry : entries) {
        // Exported all the same: nothing of a save is left behind. An import will say the same.
        if (const std::string why = progress::ValueProblem(entry); !why.empty()) {
            // Only a warning: the file is already written and the exit code stays 0.
            err << "warning: " << why << "; an import of " << file.string() << " refuses it\n";
        }
    }
    out << "exported " << entries.size() << " values from " << store->FilePath().string() << " to "
        << file.string() << "\n";
    return kExitDone;
}

int ImportSave(const std::filesystem::path& saveFolder, const std::filesystem::path& file, int levelCount,
               const SaveFolderHold& hold, std::ostream& out, std::ostream& err) {
    // 1. The whole file, checked before anything else is touched.
    const auto refuse = [&](const std::string& why) {
        // The reader's reasons show the file's names and texts escaped already.
        err << "error: " << file.string() << ": " << why << "; nothing imported\n";
        return kExitRefused;
    };
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        return refuse("cannot be read (" + ec.message() + ")");
    }
    if (size > kMaxSaveFileBytes) {
        return refuse(fmt::format("{} bytes, far more than a save holds; not a busgame save", size));
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<engine::ProgressEntry> entries;
    std::string problem;
    if (!engine::ReadSaveFile(text.str(), progress::KeyType, entries, problem)) {
        return refuse(problem);
    }
    for (const engine::ProgressEntry& entry : entries) {
        if (std::string why = progress::ValueProblem(entry);
            !why.empty() || !(why = progress::LevelProblem(entry, levelCount)).empty()) {
            return refuse("\"progress\"." + why);
        }
    }

    // 2. The folder, held against a game for the import's time.
    const std::shared_ptr<void> held = hold(saveFolder, problem);
    if (!held) {
        err << "error: " << problem << "; nothing imported\n";
        return kExitCannot;
    }
    engine::Log log;
    const auto store = OpenStore(saveFolder, log, err);
    if (!store) {
        return kExitCannot;
    }

    // 3. The progress it replaces, kept first; then all of it at once.
    std::filesystem::path backups;
    if (!engine::CreateSaveSubfolder(saveFolder, kBackupsFolder, backups, problem)) {
        err << "error: the progress it would replace cannot be kept: " << problem << "; nothing imported\n";
        return kExitCannot;
    }
    std::filesystem::path backup = backups / ("progress-" + UtcStamp() + ".json");
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(backup, ec)); ++n) {
        backup = backups / fmt::format("progress-{}-{}.json", UtcStamp(), n);
    }
    if (!WriteNewFile(backup, engine::WriteSaveFile(store->ListEntries(), BUSGAME_VERSION), false, problem)) {
        err << "error: the progress it would replace cannot be kept: " << problem << "; nothing imported\n";
        return kExitCannot;
    }
    engine::PruneSaveSubfolder(backups, {IsBackupName, IsBackupPart, kKeptBackups});
    if (!store->ReplaceAll(entries, problem)) {
        err << "error: " << store->FilePath().string() << " cannot be written: " << problem
            << "; the progress is as it was\n";
        return kExitCannot;
    }
    out << "imported " << entries.size() << " values from " << file.string() << " into "
        << store->FilePath().string() << "; the progress it replaced is kept in " << backup.string() << "\n";
    return kExitDone;
}

// The options are bound to this object's members, so it must outlive the parsing done by `app`.
SaveCommand::SaveCommand(CLI::App& app) {
    m_save = app.add_subcommand("save", "Export the progress to a file, or import it from one");
    // Exactly one of export and import must be given, which is why both can bind FILE to the same
    // m_file.
    m_save->require_subcommand(1);
    const std::string saveDirHelp =
        "The folder of the save file (default: $XDG_DATA_HOME/busgame, else ~/.local/share/busgame)";
    // Declared on `save` and on both subcommands with the same target, so the option is accepted
    // before or after the word export or import.
    m_save->add_option("--save-dir", m_saveDir, saveDirHelp);
    m_export =
        m_save->add_subcommand("export", "Write the progress to FILE as JSON (a file kept unless --force)");
    m_export->add_option("FILE", m_file, "The file to write")->required();
    m_export->add_flag("--force", m_force, "Replace FILE if it is there");
    m_export->add_option("--save-dir", m_saveDir, saveDirHelp);
    m_import = m_save->add_subcommand(
        "import", "Replace the progress with FILE's, checked whole first; the old progress is kept in the "
                  "save folder's backups folder. Refused while a game runs on the save folder");
    m_import->add_option("FILE", m_file, "The file to read")->required();
    m_import->add_option("--save-dir", m_saveDir, saveDirHelp);
}

bool SaveCommand::IsChosen() const {
    return m_save->parsed();
}

int SaveCommand::Run(const std::string& programSaveDir, const std::string& dataDir,
                     const SaveFolderHold& hold, std::ostream& out, std::ostream& err) const {
    const std::filesystem::path folder =
        engine::ResolveSaveFolder(m_saveDir.empty() ? programSaveDir : m_saveDir);
    if (m_export->parsed()) {
        return ExportSave(folder, m_file, m_force, out, err);
    }
    std::string problem;
    const std::optional<int> levels = GameplayLevelCount(dataDir, problem);
    if (!levels) {
        err << "error: the level list the save is checked against cannot be read (" << problem
            << "); nothing imported\n";
        return kExitCannot;
    }
    return ImportSave(folder, m_file, *levels, hold, out, err);
}

} // namespace busgame
