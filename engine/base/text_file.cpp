/*
 * Reads and writes whole files through POSIX descriptors, accepting plain files only. Both
 * functions open without blocking, check the descriptor they got, and then switch back to blocking
 * for the transfer. A write goes to a part file that is renamed over the target at the end, so a
 * reader finds the old content or the new, not a half-written mix.
 */
#include "engine/base/text_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {

// `text` is assigned only once the whole file has been read, so on failure the caller's string
// keeps its content.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error, LinkPolicy links) {
    // O_NONBLOCK: a FIFO in the file's place opens at once rather than wait for a writer, and is
    // then refused as what it is.
    const int fd = ::open(path.c_str(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == LinkPolicy::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        error = path + ": cannot be read (" +
                (errno == ELOOP && links == LinkPolicy::Refuse
                     ? std::string("it is a symbolic link, which is not followed")
                     : std::string(std::strerror(errno))) +
                ")";
        return false;
    }
    struct stat info {};
    // Asks the open descriptor rather than the path, so the file checked is the one that is read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = path + ": cannot be read (not a plain file)";
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string read;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        // A signal interrupted the read before any data came; it is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = path + ": cannot be read (" + std::strerror(errno) + ")";
            ::close(fd);
            return false;
        }
        read.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    text = std::move(read);
    return true;
}

// `part` must be on the same file system as `path`, or the rename fails. `path` itself is
// untouched until then.
bool WriteFileInPlace(const std::string& path, const std::string& part, std::string_view text, bool synced,
                      std::string& error) {
    // O_NONBLOCK: a FIFO in the part's place fails at once (no reader) or is refused below, where
    // a plain open would wait for a reader for ever.
    const int fd =
        ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        error = part + ": cannot be written (" +
                (errno == ENXIO ? "not a plain file" : std::strerror(errno)) + ")";
        return false;
    }
    if (struct stat info{}; fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = part + ": cannot be written (not a plain file)";
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::size_t done = 0;
    bool written = true;
    // One write may take only some of the bytes, so `done` marks where the next one starts. Empty
    // text skips the loop and gives an empty file.
    while (written && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    // The data is synced before the rename, so that after a crash the new name does not stand for
    // content that never reached the disk.
    written = written && (!synced || ::fsync(fd) == 0);
    // Saved at once, because close and unlink may overwrite errno before the message is built.
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(part.c_str());
        error = part + ": cannot be written (" + std::strerror(writeErrno) + ")";
        return false;
    }
    if (::rename(part.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(part.c_str());
        error = path + ": cannot be put in place (" + std::strerror(renameErrno) + ")";
        return false;
    }
    // The rename is a change to the folder, which needs its own fsync to last. "a/b" syncs "a",
    // "/b" syncs "/" and "b" syncs ".".
    if (synced) {
        const std::string::size_type slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : path.substr(0, slash);
        if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

} // namespace engine
