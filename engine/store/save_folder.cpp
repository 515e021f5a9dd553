/*
 * Picks the save folder, from the option or else the XDG data folder, and creates it on disk; an
 * empty path stands for no folder and becomes an error only on creation.
 */
#include "engine/store/save_folder.h"

#include "engine/base/user_folder.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <system_error>

namespace engine {

std::filesystem::path DefaultSaveFolder() {
    std::filesystem::path base = XdgBaseFolder("XDG_DATA_HOME", ".local/share");
    // Appending to an empty base would give the relative path "busgame", under the working
    // directory.
    return base.empty() ? base : base / "busgame";
}

std::filesystem::path ResolveSaveFolder(const std::string& saveDirOption) {
    return saveDirOption.empty() ? DefaultSaveFolder() : std::filesystem::path(saveDirOption);
}

bool CreateSaveFolder(const std::filesystem::path& folder, std::string& error) {
    if (folder.empty()) {
        error = "no save folder (neither XDG_DATA_HOME nor a home folder is known)";
        return false;
    }
    // Walk down from the root so that every folder we make gets 0700, not the umask's default.
    std::filesystem::path partial;
    for (const auto& part : folder.lexically_normal()) {
        partial /= part;
        // "/a/b/" splits into "/", "a", "b" and an empty last part; only "a" and "b" need a mkdir.
        if (part.empty() || part == partial.root_path()) {
            continue;
        }
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create folder " + partial.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    // EEXIST also covers a plain file of that name, so the final path is checked here; stat
    // follows links, so a link to a folder passes.
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) {
        error = "cannot reach folder " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    return true;
}

} // namespace engine
