#pragma once
// A progress store that lives in memory only: for tests, and for tools that need a store without
// a save folder. Behaves as the SQLite store does, minus the file.

#include "engine/store/internal/progress_values.h"
#include "engine/store/progress_store.h"

namespace engine {

class Log;

class MemoryProgressStore final : public ProgressStore {
public:
    // Without a log, type mismatches are not reported.
    MemoryProgressStore() = default;
    explicit MemoryProgressStore(Log& log) : m_values(&log, "memory") {}

    int GetInt(std::string_view key) override { return m_values.Get<int>(key); }
    void SetInt(std::string_view key, int value) override { m_values.Set(key, value); }
    float GetFloat(std::string_view key) override { return m_values.Get<float>(key); }
    void SetFloat(std::string_view key, float value) override { m_values.Set(key, value); }
    std::string GetString(std::string_view key) override { return m_values.Get<std::string>(key); }
    void SetString(std::string_view key, std::string_view value) override { m_values.Set(key, value); }

    std::vector<ProgressEntry> ListEntries() const override { return m_values.Sorted(); }

private:
    internal::ProgressValues m_values{nullptr, "memory"};
};

} // namespace engine
