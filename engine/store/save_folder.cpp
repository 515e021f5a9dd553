/*
 * Works out the path of the save folder, makes it and its subfolders on disk, and deletes surplus
 * files from a subfolder. Resolving only computes a path, possibly an empty one, which
 * CreateSaveFolder then reports as an error. CreateSaveSubfolder makes a single level, so the save
 * folder has to exist before it is called. The creators return false with the reason in `error`,
 * while pruning reports nothing to its caller.
 */
#include "engine/store/save_folder.h"

#include "engine/base/user_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace engine {

std::filesystem::path DefaultSaveFolder() {
    std::filesystem::path base = XdgBaseFolder("XDG_DATA_HOME", ".local/share");
    // An empty base stays empty: joined with the name it would become a relative path, under
    // whatever the working directory is.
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
        // The root needs no mkdir, and a trailing slash yields an empty last part.
        if (part.empty() || part == partial.root_path()) {
            continue;
        }
        // EEXIST also covers a plain file of that name; the stat after the loop, or the next
        // mkdir, fails on it.
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create folder " + partial.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat info {};
    // stat follows links, so a save folder that is itself a link to a folder is accepted, unlike a
    // subfolder below.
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

bool CreateSaveSubfolder(const std::filesystem::path& saveFolder, const std::string& name,
                         std::filesystem::path& folder, std::string& error) {
    folder = saveFolder / name;
    struct stat info {};
    if (lstat(folder.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) {
            error = "[" + folder.string() +
                    "] is a symbolic link; the save's files are written only to a folder of "
                    "its own (remove the link)";
            return false;
        }
        if (!S_ISDIR(info.st_mode)) {
            error = "[" + folder.string() + "] is not a folder (remove it)";
            return false;
        }
        return true;
    }
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create folder " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    // Made just now, or by another hand in the meantime: judged again, without following.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "[" + folder.string() + "] is not a folder of the save's own";
        return false;
    }
    return true;
}

void PruneSaveSubfolder(const std::filesystem::path& folder, const KeptFiles& kept) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // is_regular_file follows links, so a link to a plain file has to be ruled out separately.
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        // `isPart` may be unset, `isKept` may not; a name matching both counts as a part and goes.
        if (kept.isPart && kept.isPart(name)) {
            std::filesystem::remove(entry.path(), ec);
        } else if (kept.isKept(name)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    // Adding to `i` avoids unsigned wrap-around: with 5 files and keep 3 the first two go, with 2
    // files none.
    for (std::size_t i = 0; i + kept.keep < files.size(); ++i) {
        std::filesystem::remove(files[i], ec);
    }
}

} // namespace engine
