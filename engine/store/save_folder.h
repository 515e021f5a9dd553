#pragma once
// Where the player's saves live: `$XDG_DATA_HOME/busgame`, else `~/.local/share/busgame`, unless
// the program is given `--save-dir`.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// `$XDG_DATA_HOME/busgame` when XDG_DATA_HOME is an absolute path (a relative one is ignored, as
// the XDG convention says), else `$HOME/.local/share/busgame` (HOME, or the account's home folder
// when HOME is unset). Empty when there is no home at all. Creates nothing.
std::filesystem::path DefaultSaveFolder();

// `saveDirOption` when it is not empty (the `--save-dir` of the program), else DefaultSaveFolder().
std::filesystem::path ResolveSaveFolder(const std::string& saveDirOption);

// Creates `folder` and each missing parent with owner-only permissions (0700); folders that exist
// keep theirs. True when `folder` is a folder afterwards; otherwise false with the reason in `error`.
bool CreateSaveFolder(const std::filesystem::path& folder, std::string& error);

// A folder of the save folder's own that the program writes into (`replays`, `backups`), made
// owner-only when missing. A symbolic link in its place is refused (it would have the writes land
// outside the save folder), as is anything but a folder; false with "[path] is a symbolic link..."
// or the like in `error`.
bool CreateSaveSubfolder(const std::filesystem::path& saveFolder, const std::string& name,
                         std::filesystem::path& folder, std::string& error);

// What a save subfolder keeps of the files the program writes there: files for which `isKept`
// holds, named so that they sort as their moments, the newest `keep` of them; and no part a write
// left behind when it was cut short (a kill, a crash: `isPart`), since one process holds a save
// folder and none of its writes is under way. Nothing else is touched: no file a player put
// there, no link, no folder.
struct KeptFiles {
    std::function<bool(const std::string& name)> isKept;
    std::function<bool(const std::string& name)> isPart;
    std::size_t keep = 0;
};
void PruneSaveSubfolder(const std::filesystem::path& folder, const KeptFiles& kept);

} // namespace engine
