#pragma once
// The progress as a file a player keeps or moves to another machine: versioned JSON, one member
// per stored key, sorted by key.
//
//   {
//     "format": "busgame-save",
//     "version": 1,
//     "program": "0.1.0",
//     "progress": {"LevelUnlocked": 3, "TotalCoins": 2020, "Volume": 0.25}
//   }
//
// Ints and strings are written as they are; a float as the JSON number that reads back to the same
// bits (1.0 keeps its ".0"). Which type a key holds is not in the file: the reader is told it by
// the game's table of keys, so that an int written by hand as 5.0, or a float as 1, reads as the
// key's own type when it can be.

#include "engine/store/progress_store.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kSaveFileVersion = 1;
inline constexpr std::string_view kSaveFileFormat = "busgame-save";

// The file of `entries` (in their order), recorded by `program`.
std::string WriteSaveFile(const std::vector<ProgressEntry>& entries, std::string_view program);

// The type a key holds, or nothing for a key the game does not know.
using SaveKeyType = std::function<std::optional<ProgressType>(std::string_view key)>;

// Reads a whole file: its format and version, and each value as the type `typeOf` gives its key.
// False with what is wrong in `problem` (where, what was expected, what was found:
// `"progress"."TotalCoins": expected a 32-bit integer, found "many"`); `out` is then untouched.
// Refused besides: a member given twice in one object, a value nested more than 64 deep, a number
// beyond a double. A message shows a value in a few words, never the whole of it, and shows the
// file's names and texts escaped (engine::PrintableText): it may go to a terminal as it is.
bool ReadSaveFile(std::string_view text, const SaveKeyType& typeOf, std::vector<ProgressEntry>& out,
                  std::string& problem);

} // namespace engine
