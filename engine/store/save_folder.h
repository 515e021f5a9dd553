#pragma once
// Where the player's saves live: `$XDG_DATA_HOME/busgame`, else `~/.local/share/busgame`, unless
// the program is given `--save-dir`.

#include <filesystem>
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

} // namespace engine
