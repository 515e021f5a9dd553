#include "engine/base/text_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace engine {

bool ReadTextFile(const std::string& path, std::string& text, std::string& error, LinkPolicy links) {
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (links == LinkPolicy::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        error = path + ": cannot be read (" +
                (errno == ELOOP && links == LinkPolicy::Refuse
                     ? std::string("it is a symbolic link, which is not followed")
                     : std::string(std::strerror(errno))) +
                ")";
        return false;
    }
    std::string read;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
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

} // namespace engine
