/*
 * Translates between keys and their names through one table indexed by the enum's value, so Key::A
 * (1) finds "a".
 */
#include "engine/input/keys.h"

#include <array>

namespace engine {

namespace {
// The order must match Key exactly: a name inserted or moved here shifts what scripts bind to.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    // clang-format off: the names in the rows of the enum
    "unknown",   "a",          "b",        "c",         "d",  "e",     "f",          "g",
    "h",         "i",          "j",        "k",         "l",  "m",     "n",          "o",
    "p",         "q",          "r",        "s",         "t",  "u",     "v",          "w",
    "x",         "y",          "z",        "0",         "1",  "2",     "3",          "4",
    "5",         "6",          "7",        "8",         "9",  "space", "return",     "escape",
    "backspace", "tab",        "left",     "right",     "up", "down",  "left shift", "right shift",
    "left ctrl", "right ctrl", "left alt", "right alt", "f1", "f2",    "f3",         "f4",
    "f5",        "f6",         "f7",       "f8",        "f9", "f10",   "f11",        "f12",
    // clang-format on
};
} // namespace

// Values outside the table, Key::Count among them, read as "unknown".
std::string_view KeyName(Key key) {
    auto index = static_cast<std::size_t>(key);
    return index < kNames.size() ? kNames[index] : kNames[0];
}

// The match is exact, case included. The search starts at 1, so "unknown" yields nothing rather
// than Key::Unknown.
std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 1; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

} // namespace engine
