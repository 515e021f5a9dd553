#pragma once
// The in-memory table behind every progress store: typed reads with the missing-key defaults,
// and the once-per-key warning when a key is read as a type it does not hold.

#include "engine/store/progress_store.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {
class Log;
}

namespace engine::internal {

// Lets the maps be searched with a std::string_view: a read builds no string.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

template <class T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;
using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

template <class T>
constexpr ProgressType TypeFor() {
    if constexpr (std::is_same_v<T, int>) {
        return ProgressType::Int;
    } else if constexpr (std::is_same_v<T, float>) {
        return ProgressType::Float;
    } else {
        static_assert(std::is_same_v<T, std::string>, "a progress value is an int, a float or a string");
        return ProgressType::String;
    }
}

class ProgressValues {
public:
    // `log` may be null (no warnings); `where` names the store in warnings (its file, or "memory").
    ProgressValues(Log* log, std::string where) : m_log(log), m_where(std::move(where)) {}

    template <class T>
    T Get(std::string_view key) {
        auto it = m_values.find(key);
        if (it == m_values.end()) {
            return T{};
        }
        if (const T* value = std::get_if<T>(&it->second)) {
            return *value;
        }
        WarnMismatch(it->first, TypeOf(it->second), TypeFor<T>());
        return T{};
    }

    void Set(std::string_view key, int value) { Assign<int>(key, value); }
    void Set(std::string_view key, float value) { Assign<float>(key, value); }
    void Set(std::string_view key, std::string_view value);

    const ProgressValue* Find(std::string_view key) const;
    std::vector<ProgressEntry> Sorted() const;
    void Clear() { m_values.clear(); }

private:
    template <class T>
    void Assign(std::string_view key, T value) {
        auto it = m_values.find(key);
        if (it == m_values.end()) {
            m_values.emplace(std::string(key), value);
        } else {
            it->second = value;
        }
    }
    void WarnMismatch(const std::string& key, ProgressType stored, ProgressType asked);

    Log* m_log;
    std::string m_where;
    StringMap<ProgressValue> m_values;
    StringSet m_warned; // keys whose mismatch has been logged
};

} // namespace engine::internal
