#include "engine/log/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>

namespace engine {

void CaptureSink::Write(const LogLine& line, std::string_view) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back(line);
}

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

bool CaptureSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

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
    std::lock_guard lock(m_mutex);
    for (const auto& sink : m_sinks) {
        sink->Write(line, formatted);
    }
}

namespace {

// Adapts an spdlog sink; the line is already formatted, so the pattern is the bare message.
class SpdlogSink final : public LogSink {
public:
    explicit SpdlogSink(std::shared_ptr<spdlog::sinks::sink> sink) : m_sink(std::move(sink)) {
        m_sink->set_pattern("%v");
    }
    void Write(const LogLine& line, std::string_view formatted) override {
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
};

} // namespace

std::shared_ptr<LogSink> Log::MakeConsoleSink() {
    return std::make_shared<SpdlogSink>(std::make_shared<spdlog::sinks::stderr_sink_mt>());
}

std::shared_ptr<LogSink> Log::MakeFileSink(const std::string& path) {
    return std::make_shared<SpdlogSink>(std::make_shared<spdlog::sinks::basic_file_sink_mt>(path));
}

} // namespace engine
