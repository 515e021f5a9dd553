#pragma once
// Reading a whole file, for every loader of the engine's data (scene files, builds, the catalogue,
// settings, the notification schedule), so that they fail with one and the same message.

#include <string>

namespace engine {

// Reads the file at `path` into `text`. On failure returns false with `error` =
// "<path>: cannot be read (<the system's reason>)", and `text` untouched.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

} // namespace engine
