#pragma once
// Where the program's log lines go. Every line goes to a log file, `busgame.log`, kept to about
// 2 MiB (the file and the one before it, `busgame.log.1`):
//   - with `--save-dir DIR`, in DIR, opened once the game holds that folder (a broken data folder
//     or a folder that another game is using never gets one); the lines before are kept for it;
//   - else in `$XDG_STATE_HOME/busgame` (or `~/.local/state/busgame`), opened at once.
// The console (standard error) shows warnings and errors, and every line with `--verbose`: a
// player who starts the game from a terminal sees what concerns them, not the game's debug lines.

#include "engine/log/log.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace busgame {

inline constexpr const char* kLogFileName = "busgame.log";
// Past this the file is renamed to busgame.log.1 and begun again.
inline constexpr std::uintmax_t kLogFileMaxBytes = std::uintmax_t{1024} * 1024;

// The folder of the log file for the program's `--save-dir` (may be empty): that folder, else the
// XDG state folder, picked by the same rule as the save folder (a relative XDG_STATE_HOME is
// ignored). Empty when there is no home folder at all.
std::filesystem::path LogFolder(const std::string& saveDirOption);

class PendingFileSink;

// A command's log lines (the store's "warning:" and "error:" lines) on its error stream, counting
// the errors: what `busgame store` and `busgame save` say of the save they open.
class StreamSink final : public engine::LogSink {
public:
    explicit StreamSink(std::ostream& stream) : m_stream(stream) {}
    void Write(const engine::LogLine& line, std::string_view formatted) override {
        m_stream << formatted << '\n';
        m_errors += line.level == engine::LogLevel::Error ? 1 : 0;
    }
    int Errors() const { return m_errors; }

private:
    std::ostream& m_stream;
    int m_errors = 0;
};

class ProgramLog {
public:
    ProgramLog(const std::string& saveDirOption, bool verbose);
    ~ProgramLog();
    ProgramLog(const ProgramLog&) = delete;
    ProgramLog& operator=(const ProgramLog&) = delete;

    // The console and the file, for every log of the program (the window's and each game's).
    const std::vector<std::shared_ptr<engine::LogSink>>& Sinks() const { return m_sinks; }

    // The game holds its save folder now: a file that waits for it opens, with the lines so far.
    // A file that cannot be opened is said once on the console, as a warning; the game runs on.
    void OnSaveFolderTaken();

    // The log file, once open; empty before, or when it could not be opened.
    const std::filesystem::path& File() const;

private:
    void OpenFile();

    std::filesystem::path m_folder;
    std::filesystem::path m_path;
    bool m_waitsForSaveFolder;
    bool m_opened = false;
    std::shared_ptr<engine::LogSink> m_console;
    std::shared_ptr<PendingFileSink> m_file;
    std::vector<std::shared_ptr<engine::LogSink>> m_sinks;
};

} // namespace busgame
