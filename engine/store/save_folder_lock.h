#pragma once
// One game process at a time on a save folder: two games on one folder would each keep their own
// copy of the progress in memory and overwrite each other's writes, so the second one must not
// start. The lock is an advisory lock (flock) on `busgame.lock` in the folder, held while a
// SaveFolderLock lives; the system drops it when the process ends, a crash or a kill included, so
// a stale lock file never blocks the next game. The file holds the owner's process id, for the
// message the second process shows.
//
// Within one process every Acquire of the same folder shares one lock: the program's start, each
// booted game and the autopilot's runs all hold it together.
//
// In the browser the tabs of one site share the save folder (its copy in IndexedDB), and the page
// takes a Web Lock for it before the game starts: the first tab holds it until it closes, and a
// second one reads InUse here, says so and writes nothing.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class SaveFolderLock {
public:
    static constexpr const char* kFileName = "busgame.lock";

    enum class Status {
        Held,      // this process holds the lock (`lock` is set)
        InUse,     // another process holds it; `message` says so, naming it and the folder
        NotLocked, // the folder cannot hold a lock file (read-only, or it cannot be made); nothing
                   // in it can be written either, so the game may run, from memory (`message`
                   // says why)
        Refused,   // the lock file is a symbolic link or not a plain file; nothing is touched
    };

    struct Result {
        Status status = Status::NotLocked;
        std::shared_ptr<SaveFolderLock> lock;
        std::string message;
    };

    // Creates the folder (0700) if missing, then takes the lock without waiting.
    static Result Acquire(const std::filesystem::path& folder);

    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    SaveFolderLock(std::filesystem::path folder, int fd) : m_folder(std::move(folder)), m_fd(fd) {}

    std::filesystem::path m_folder;
    int m_fd;
};

} // namespace engine
