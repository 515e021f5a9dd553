/*
 * Implements the value table's string writes, untyped lookup, sorted listing and the warning that
 * the typed Get raises on a mismatch. Values live in m_values, while m_warned remembers reported
 * keys on its own, so clearing the values does not make a key warn again.
 */
#include "engine/store/internal/progress_values.h"

#include "engine/base/printable_text.h"
#include "engine/log/log.h"

#include <algorithm>

namespace engine {

std::string_view ProgressTypeName(ProgressType type) {
    switch (type) {
    case ProgressType::Int:
        return "int";
    case ProgressType::Float:
        return "float";
    case ProgressType::String:
        return "string";
    }
    // Reached only by a value outside the three enumerators, such as a bad cast.
    return "?";
}

namespace internal {

void ProgressValues::Set(std::string_view key, std::string_view value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), std::string(value));
    } else if (auto* text = std::get_if<std::string>(&it->second)) {
        text->assign(value); // keeps the buffer of a string written again and again
    } else {
        // The key held an int or a float; the assignment changes its type as well.
        it->second = std::string(value);
    }
}

const ProgressValue* ProgressValues::Find(std::string_view key) const {
    auto it = m_values.find(key);
    // The pointer survives later insertions but not Clear, and a Set on the same key changes what
    // it points to.
    return it == m_values.end() ? nullptr : &it->second;
}

std::vector<ProgressEntry> ProgressValues::Sorted() const {
    std::vector<ProgressEntry> entries;
    entries.reserve(m_values.size());
    for (const auto& [key, value] : m_values) {
        entries.push_back({key, value});
    }
    std::sort(entries.begin(), entries.end(),
              [](const ProgressEntry& a, const ProgressEntry& b) { return a.key < b.key; });
    return entries;
}

void ProgressValues::WarnMismatch(const std::string& key, ProgressType stored, ProgressType asked) {
    // The log is tested first, so without one no key is recorded as warned.
    if (m_log == nullptr || !m_warned.insert(key).second) {
        return;
    }
    m_log->Warning(
        "progress store: [{}] key \"{}\" is stored as {} but read as {}; the read gives the default", m_where,
        PrintableText(key), ProgressTypeName(stored), ProgressTypeName(asked));
}

} // namespace internal
} // namespace engine
