#pragma once
// The debug log. The game writes plain lines at the ordinary level ("obj", "tractor", a number);
// warnings and errors are marked ("warning: ...", "error: ..."). Lines go to every sink: for the
// program a file that keeps every line and the console that shows those at its level (warnings
// and errors unless asked for more), and a capture sink that tests read line by line.
// Writing is thread-safe: the ad service's callbacks write from their own threads.

#include <spdlog/fmt/fmt.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text; // the message as written, without the level mark
};

class LogSink {
public:
    virtual ~LogSink() = default;
    // `formatted` carries the level mark; `line.text` is the bare message.
    virtual void Write(const LogLine& line, std::string_view formatted) = 0;
};

// Keeps every line in memory for tests. Thread-safe.
class CaptureSink final : public LogSink {
public:
    void Write(const LogLine& line, std::string_view formatted) override;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;     // bare messages, in order
    bool Contains(std::string_view text) const; // some line's bare message equals `text`
    int Count(std::string_view text) const;
    int CountLevel(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogLine> m_lines;
};

class Log {
public:
    Log() = default;

    void AddSink(std::shared_ptr<LogSink> sink);
    void ClearSinks();

    void Write(LogLevel level, std::string_view text);
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... Args>
    void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    // The line as the console and file sinks show it.
    static std::string Format(LogLevel level, std::string_view text);

    // Sinks for the program. The console is standard error (so that standard output stays free
    // for tool output such as `busgame store list`) and shows the lines at `lowest` and above.
    static std::shared_ptr<LogSink> MakeConsoleSink(LogLevel lowest = LogLevel::Info);
    // Appends every line, stamped with the local time, to the file at `path` (made 0600). A file
    // that would grow past `maxBytes` is renamed to `<path>.1` (replacing the one before) and
    // begun again, so the log takes at most twice that. A symbolic link at `path` is refused, as
    // is anything but a plain file. Nullptr, with `error` = "[path] cannot be written (why)",
    // when it cannot be opened.
    static std::shared_ptr<LogSink> OpenFileSink(const std::string& path, std::uintmax_t maxBytes,
                                                 std::string& error);

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<LogSink>> m_sinks;
};

} // namespace engine
