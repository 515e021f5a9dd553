#pragma once
// The per-user folders of the XDG base directory rules, picked one way for every part of the
// program (the save folder, the log folder, the tools that read them).

#include <filesystem>
#include <string_view>

namespace engine {

// `$<variable>` when that environment variable holds an absolute path; otherwise (unset, empty or
// relative, which the rules say to ignore) `$HOME/<underHome>`, with the account's home folder
// when HOME is unset. Empty when there is no home at all. Creates nothing.
//   XdgBaseFolder("XDG_DATA_HOME", ".local/share")   -> /home/p/.local/share
std::filesystem::path XdgBaseFolder(std::string_view variable, const std::filesystem::path& underHome);

} // namespace engine
