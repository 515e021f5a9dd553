#pragma once
// Reading a whole file, for every loader of the engine's data (scene files, builds, the catalogue,
// settings, the notification schedule), so that they fail with one and the same message.

#include <string>

namespace engine {

// Whether a symbolic link at the path is read through. Data folders may be made of links (a mod
// that links the shipped scenes); a save folder's files never are, since a link would have the
// game read, and then write, a file elsewhere.
enum class LinkPolicy { Follow, Refuse };

// Reads the file at `path` into `text`. On failure returns false with `error` =
// "<path>: cannot be read (<the system's reason>)", and `text` untouched.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error,
                  LinkPolicy links = LinkPolicy::Follow);

} // namespace engine
