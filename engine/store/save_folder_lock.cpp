#include "engine/store/save_folder_lock.h"

#include "engine/store/save_folder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Every tab of one site shares its IndexedDB, and with it the save folder; flock is a no-op in the
// page's file system. The page asks for a Web Lock before the game starts (web/pre.js) and says
// here whether another tab holds it. 0 under node.
// clang-format off
EM_JS(int, busgame_save_folder_held_elsewhere, (), {
    return Module['busgameSaves'] && Module['busgameSaves'].heldElsewhere ? 1 : 0;
});
// clang-format on
#endif

namespace engine {

namespace {

// The locks this process holds. flock treats two descriptors of one file as two owners, so a
// second Acquire in the same process must find the first lock rather than take its own.
struct HeldLock {
    dev_t device;
    ino_t inode;
    pid_t process; // a child made by fork() inherits the list, but not the right to share
    std::weak_ptr<SaveFolderLock> lock;
};

std::mutex& HeldMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<HeldLock>& Held() {
    static std::vector<HeldLock> held;
    return held;
}

// How long a second process waits for the holder's process id: a holder writes it just after it
// takes the lock, so one asking in between would otherwise name no one.
constexpr auto kHolderPatience = std::chrono::milliseconds(250);
constexpr auto kHolderPoll = std::chrono::milliseconds(5);

// The process id the holder wrote into the file, once it names a live process; 0 when none is
// there within kHolderPatience (a holder on a read-only folder writes none).
long HolderOf(int fd) {
    const auto giveUp = std::chrono::steady_clock::now() + kHolderPatience;
    for (;;) {
        char text[32] = {};
        const ssize_t got = pread(fd, text, sizeof text - 1, 0);
        long pid = 0;
        if (got > 0) {
            std::from_chars(text, text + got, pid);
        }
        // An id of a process that is gone is an earlier holder's, not yet written over.
        if (pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) {
            return pid;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            return 0;
        }
        std::this_thread::sleep_for(kHolderPoll);
    }
}

void WriteHolder(int fd) {
    // Written over the old id and then cut to length, so the file is never empty in between.
    // Only for the message of a second process: a failure here costs nothing else.
    const std::string text = std::to_string(getpid()) + "\n";
    if (pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
        [[maybe_unused]] const int cut = ftruncate(fd, static_cast<off_t>(text.size()));
    }
}

} // namespace

SaveFolderLock::~SaveFolderLock() {
    ::close(m_fd); // closing the only descriptor of the lock releases it
}

SaveFolderLock::Result SaveFolderLock::Acquire(const std::filesystem::path& folder) {
    Result result;
#ifdef __EMSCRIPTEN__
    if (busgame_save_folder_held_elsewhere() != 0) {
        result.status = Status::InUse;
        // Said to a player on the page: no folder, which is the page's own business.
        result.message = "the game is already open in another tab or window of this browser; play on "
                         "there, or close it and reload this page";
        return result;
    }
#endif
    if (!CreateSaveFolder(folder, result.message)) {
        return result;
    }
    const std::filesystem::path file = folder / kFileName;
    bool writable = true;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A read-only folder may still hold the lock file of an earlier game: a read-only
        // descriptor takes the lock as well.
        writable = false;
        fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP) {
            result.status = Status::Refused;
            result.message = "[" + file.string() +
                             "] is a symbolic link; files of a save folder are never "
                             "followed elsewhere (remove the link)";
        } else if (error == EISDIR) {
            result.status = Status::Refused;
            result.message = "[" + file.string() + "] is a folder, not a lock file (remove it)";
        } else {
            result.message = "[" + file.string() + "] cannot be created: " + std::strerror(error);
        }
        return result;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.status = Status::Refused;
        result.message = "[" + file.string() + "] is not a plain file (remove it)";
        return result;
    }

    std::lock_guard guard(HeldMutex());
    std::vector<HeldLock>& held = Held();
    held.erase(std::remove_if(held.begin(), held.end(), [](const HeldLock& h) { return h.lock.expired(); }),
               held.end());
    const pid_t self = getpid();
    for (const HeldLock& h : held) {
        if (h.device == info.st_dev && h.inode == info.st_ino && h.process == self) {
            if (auto shared = h.lock.lock()) {
                ::close(fd);
                result.status = Status::Held;
                result.lock = std::move(shared);
                return result;
            }
        }
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            const long holder = HolderOf(fd);
            result.status = Status::InUse;
            result.message = "another busgame" +
                             (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
                             " is using the save folder " + folder.string() + "; close it first";
        } else {
            result.message = "[" + file.string() + "] cannot be locked: " + std::strerror(error);
        }
        ::close(fd);
        return result;
    }
    if (writable) {
        WriteHolder(fd);
    }
    result.status = Status::Held;
    result.lock = std::shared_ptr<SaveFolderLock>(new SaveFolderLock(folder, fd));
    held.push_back(HeldLock{info.st_dev, info.st_ino, self, result.lock});
    return result;
}

} // namespace engine
