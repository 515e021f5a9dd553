#pragma once
// The progress store: the game's only memory that survives a restart. A flat map from a text key
// (compared exactly, case included) to a 32-bit signed integer, a 32-bit float or a string.
//
// The game uses six operations and no others. A read of a missing key gives 0, 0.0 or the empty
// string; a key stored as one type and read as another reads the same way, and the store logs a
// warning once for that key (the game never does this; a damaged or hand-edited save might).
// A write replaces the key's value and type. Writes report nothing to the caller: a store that
// cannot save keeps the value in memory and logs the failure itself.
//
// Components reach it through their world: `GetWorld().Get<engine::ProgressStore>()`.
// Main thread only.

#include "engine/scene/service.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class ProgressType { Int, Float, String };

// What a store keeps in memory at most, whatever its file holds (a hand edit, another program's
// rows): rows past these read as missing, with a warning. The game's own keys are a few dozen
// bytes, its texts a moment's form, its keys some hundreds; a text is bytes of any kind, and a
// long one still fits.
inline constexpr std::size_t kMaxProgressKeyBytes = 256;
inline constexpr std::size_t kMaxProgressStringBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxProgressEntries = 10000;
// Keys and texts together: what a store holds at most, far under what any device has.
inline constexpr std::size_t kMaxProgressBytes = std::size_t{16} << 20;

// One stored value; the alternative's index is its ProgressType.
using ProgressValue = std::variant<int, float, std::string>;

struct ProgressEntry {
    std::string key;
    ProgressValue value;
};

// "int", "float" or "string": the names the save file and `busgame store` use.
std::string_view ProgressTypeName(ProgressType type);
inline ProgressType TypeOf(const ProgressValue& value) {
    return static_cast<ProgressType>(value.index());
}

class ProgressStore : public Service {
public:
    virtual int GetInt(std::string_view key) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual float GetFloat(std::string_view key) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // Every stored key with its value, sorted by key (byte order). For tools, not for the game.
    virtual std::vector<ProgressEntry> ListEntries() const = 0;
};

} // namespace engine
