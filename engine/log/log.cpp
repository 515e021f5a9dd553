/*
 * Passes each log message to the attached sinks and implements those sinks: one in memory, one
 * over spdlog on standard error, and one that appends to a file and rotates it by size. Log::Write
 * builds the marked line once, then calls the sinks in the order they were added while holding the
 * log's mutex. The capture and file sinks also lock a mutex of their own, since one sink can serve
 * several logs or be read while another thread writes. The first opening of the log file and the
 * reopening after a rotation share one function, so the same checks on the path apply both times.
 */
#include "engine/log/log.h"

#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

void CaptureSink::Write(const LogLine& line, std::string_view) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back(line);
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on writing.
std::vector<LogLine> CaptureSink::Lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

std::vector<std::string> CaptureSink::Texts() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    texts.reserve(m_lines.size());
    for (const LogLine& line : m_lines) {
        texts.push_back(line.text);
    }
    return texts;
}

// Takes no lock itself: Count locks m_mutex, and a std::mutex must not be locked twice by one
// thread.
bool CaptureSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Compares whole messages without the level mark: "tractor 2" does not count for "tractor".
int CaptureSink::Count(std::string_view text) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(
        std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

int CaptureSink::CountLevel(LogLevel level) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(
        std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& l) { return l.level == level; }));
}

void CaptureSink::Clear() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(m_mutex);
    m_sinks.push_back(std::move(sink));
}

void Log::ClearSinks() {
    std::lock_guard lock(m_mutex);
    m_sinks.clear();
}

std::string Log::Format(LogLevel level, std::string_view text) {
    switch (level) {
    case LogLevel::Warning:
        return "warning: " + std::string(text);
    case LogLevel::Error:
        return "error: " + std::string(text);
    case LogLevel::Info:
        break;
    }
    return std::string(text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    std::string formatted = Format(level, text);
    // The strings are built before the lock to keep it short. Sinks run under it, so a sink must
    // not write to, or change the sinks of, the log that is calling it.
    std::lock_guard lock(m_mutex);
    for (const auto& sink : m_sinks) {
        sink->Write(line, formatted);
    }
}

namespace {

// Adapts an spdlog sink; the line is already formatted, so the pattern is the bare message.
class SpdlogSink final : public LogSink {
public:
    SpdlogSink(std::shared_ptr<spdlog::sinks::sink> sink, LogLevel lowest)
        : m_sink(std::move(sink)), m_lowest(lowest) {
        m_sink->set_pattern("%v");
    }
    void Write(const LogLine& line, std::string_view formatted) override {
        // Relies on LogLevel being declared in rising order: with Warning as the lowest, Info is
        // dropped and Error passes.
        if (line.level < m_lowest) {
            return;
        }
        spdlog::level::level_enum lvl = spdlog::level::info;
        if (line.level == LogLevel::Warning) {
            lvl = spdlog::level::warn;
        } else if (line.level == LogLevel::Error) {
            lvl = spdlog::level::err;
        }
        spdlog::details::log_msg msg("busgame", lvl,
                                     spdlog::string_view_t(formatted.data(), formatted.size()));
        m_sink->log(msg);
        m_sink->flush();
    }

private:
    std::shared_ptr<spdlog::sinks::sink> m_sink;
    LogLevel m_lowest;
};

// Opens the log file for appending, never through a link and never anything but a plain file;
// -1 with the reason in `error`.
int OpenLogFile(const std::string& path, std::uintmax_t& size, std::string& error) {
    // Judged before the open: opening a FIFO for writing waits for a reader (without O_NONBLOCK)
    // or fails with a word that says nothing of it (with it).
    if (struct stat before{};
        lstat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode) && !S_ISLNK(before.st_mode)) {
        error = "[" + path + "] cannot be written (not a plain file)";
        return -1;
    }
    // O_NONBLOCK keeps the open from waiting should a FIFO take the path's place after the lstat.
    // O_APPEND sends each write to the file's end, and the mode 0600 applies only when the file is
    // created.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        // The check above lets links through, so that O_NOFOLLOW refuses them here with ELOOP and
        // the message can name the reason.
        error = "[" + path + "] cannot be written (" +
                (errno == ELOOP ? std::string("it is a symbolic link") : std::string(std::strerror(errno))) +
                ")";
        return -1;
    }
    struct stat info {};
    // Judges the descriptor itself, because the path may have changed between the lstat and the
    // open.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "[" + path + "] cannot be written (not a plain file)";
        return -1;
    }
    // Non-blocking mode was wanted for the open alone; the writes that follow are ordinary ones.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    size = static_cast<std::uintmax_t>(info.st_size);
    return fd;
}

// "2026-03-01 09:30:00.125": the local time, to the millisecond.
std::string Stamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same instant as the seconds, so the two parts agree; a remainder of 5 prints
    // as ".005".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + length, sizeof text - length, ".%03d", static_cast<int>(millis));
    return text;
}

// Owns the descriptor and closes it on destruction, hence no copying. m_size follows the file's
// length, starting from what it held when opened, so lines of earlier runs count towards the
// limit.
class RotatingFileSink final : public LogSink {
public:
    RotatingFileSink(std::string path, std::uintmax_t maxBytes, int fd, std::uintmax_t size)
        : m_path(std::move(path)), m_maxBytes(maxBytes), m_fd(fd), m_size(size) {}
    ~RotatingFileSink() override {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    RotatingFileSink(const RotatingFileSink&) = delete;
    RotatingFileSink& operator=(const RotatingFileSink&) = delete;

    // Several logs may share the sink (the program's start-up log and the game's).
    void Write(const LogLine&, std::string_view formatted) override {
        const std::string line = Stamp() + " " + std::string(formatted) + "\n";
        std::lock_guard lock(m_mutex);
        // With a limit of 1000 and 980 bytes in the file, a 20-byte line still fits and a 30-byte
        // one rotates first. An empty file is never rotated, so a line longer than the limit is
        // written whole.
        if (m_fd >= 0 && m_size > 0 && m_size + line.size() > m_maxBytes) {
            Rotate();
        }
        if (m_fd < 0) {
            return; // the file went away at a rotation: the console still has the lines
        }
        for (std::size_t done = 0; done < line.size();) {
            // A write may take only part of the line, so the loop goes on from `done`; an
            // interrupted call is simply repeated.
            const ssize_t wrote = ::write(m_fd, line.data() + done, line.size() - done);
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote <= 0) {
                return; // a full disk: the log is not worth stopping the game for
            }
            done += static_cast<std::size_t>(wrote);
        }
        m_size += line.size();
    }

private:
    // Call with m_mutex held, since it replaces both m_fd and m_size.
    void Rotate() {
        ::close(m_fd);
        m_fd = -1;
        // rename replaces whatever is named .1, a link included, without following it.
        const std::string older = m_path + ".1";
        ::rename(m_path.c_str(), older.c_str());
        std::string ignored;
        // Also sets m_size, to 0 for a newly made file. On failure m_fd is -1 and later lines are
        // dropped.
        m_fd = OpenLogFile(m_path, m_size, ignored);
    }

    std::mutex m_mutex;
    std::string m_path;
    std::uintmax_t m_maxBytes;
    int m_fd;
    std::uintmax_t m_size;
};

} // namespace

// SpdlogSink has no lock of its own; the _mt sink does its own locking.
std::shared_ptr<LogSink> Log::MakeConsoleSink(LogLevel lowest) {
    return std::make_shared<SpdlogSink>(std::make_shared<spdlog::sinks::stderr_sink_mt>(), lowest);
}

// Opens the file before making the sink, so a failure can be reported as nullptr; afterwards the
// sink owns the descriptor.
std::shared_ptr<LogSink> Log::OpenFileSink(const std::string& path, std::uintmax_t maxBytes,
                                           std::string& error) {
    std::uintmax_t size = 0;
    const int fd = OpenLogFile(path, size, error);
    if (fd < 0) {
        return nullptr;
    }
    return std::make_shared<RotatingFileSink>(path, maxBytes, fd, size);
}

} // namespace engine
