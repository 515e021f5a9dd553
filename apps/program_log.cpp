/*
 * Sends log lines to two sinks, the console and a file that may open later. PendingFileSink is in
 * the sink list from the start, so the list stays the same when the file appears. ProgramLog opens
 * the file at once, or when OnSaveFolderTaken is called, and hands it over through Open.
 */
#include "apps/program_log.h"

#include "engine/base/user_folder.h"
#include "engine/store/save_folder.h"

#include <mutex>
#include <utility>

namespace busgame {

// Keeps the lines until the file opens, then writes them there and passes every later line on.
class PendingFileSink final : public engine::LogSink {
public:
    void Write(const engine::LogLine& line, std::string_view formatted) override {
        std::lock_guard lock(m_mutex);
        if (m_file) {
            m_file->Write(line, formatted);
        } else if (!m_closed && m_waiting.size() < kMaxWaiting) {
            m_waiting.emplace_back(line, std::string(formatted));
        }
    }

    // `file` may be null (it could not be opened): the kept lines are dropped.
    void Open(std::shared_ptr<engine::LogSink> file) {
        // The lock is held while the kept lines are written, so a line from another thread cannot
        // reach the file ahead of them.
        std::lock_guard lock(m_mutex);
        m_file = std::move(file);
        // Tells a failed open from one still to come: from now on Write drops lines instead of
        // keeping them.
        m_closed = m_file == nullptr;
        for (const auto& [line, formatted] : m_waiting) {
            if (m_file) {
                m_file->Write(line, formatted);
            }
        }
        m_waiting.clear();
    }

private:
    // A start-up says a few dozen lines; a game that never takes its folder keeps no more.
    static constexpr std::size_t kMaxWaiting = 4096;

    std::mutex m_mutex;
    std::shared_ptr<engine::LogSink> m_file;
    bool m_closed = false;
    std::vector<std::pair<engine::LogLine, std::string>> m_waiting;
};

std::filesystem::path LogFolder(const std::string& saveDirOption) {
    if (!saveDirOption.empty()) {
        return saveDirOption;
    }
    std::filesystem::path base = engine::XdgBaseFolder("XDG_STATE_HOME", ".local/state");
    return base.empty() ? base : base / "busgame";
}

ProgramLog::ProgramLog(const std::string& saveDirOption, bool verbose)
    : m_folder(LogFolder(saveDirOption)), m_waitsForSaveFolder(!saveDirOption.empty()),
      m_console(engine::Log::MakeConsoleSink(verbose ? engine::LogLevel::Info : engine::LogLevel::Warning)),
      m_file(std::make_shared<PendingFileSink>()) {
    m_sinks = {m_console, m_file};
    if (!m_waitsForSaveFolder) {
        OpenFile();
    }
}

ProgramLog::~ProgramLog() = default;

void ProgramLog::OnSaveFolderTaken() {
    if (!m_opened) {
        OpenFile();
    }
}

const std::filesystem::path& ProgramLog::File() const {
    return m_path;
}

void ProgramLog::OpenFile() {
    // Set before the attempt, so a later OnSaveFolderTaken neither tries a failed open again nor
    // repeats its warning.
    m_opened = true;
    std::string error;
    std::shared_ptr<engine::LogSink> file;
    if (m_folder.empty()) {
        error = "no home folder to keep the log file in";
    } else if (engine::CreateSaveFolder(m_folder, error)) {
        file = engine::Log::OpenFileSink((m_folder / kLogFileName).string(), kLogFileMaxBytes, error);
    }
    if (!file) {
        const std::string text = "busgame: " + error + "; the log goes to the console only";
        // Goes straight to the console sink, since the file it speaks of is the one that failed.
        m_console->Write({engine::LogLevel::Warning, text},
                         engine::Log::Format(engine::LogLevel::Warning, text));
    } else {
        m_path = m_folder / kLogFileName;
    }
    m_file->Open(std::move(file));
}

} // namespace busgame
