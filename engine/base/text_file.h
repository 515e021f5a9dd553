#pragma once
// Reading a whole file, for every loader of the engine's data (scene files, builds, the catalogue,
// settings, the notification schedule), so that they fail with one and the same message; and
// writing one whole, for the files a game keeps beside its save (the schedule, replays, exports).

#include <string>
#include <string_view>

namespace engine {

// Whether a symbolic link at the path is read through. Data folders may be made of links (a mod
// that links the shipped scenes); a save folder's files never are, since a link would have the
// game read, and then write, a file elsewhere.
enum class LinkPolicy { Follow, Refuse };

// Reads the file at `path` into `text`. On failure returns false with `error` =
// "<path>: cannot be read (<the system's reason>)", and `text` untouched. Only a plain file is
// read: anything else (a FIFO, a device, a folder) is refused at once, "(not a plain file)".
bool ReadTextFile(const std::string& path, std::string& text, std::string& error,
                  LinkPolicy links = LinkPolicy::Follow);

// Writes `text` to `path` through the file `part` beside it (created owner-only, never through a
// link nor into anything but a plain file, replacing a part left by an earlier crash), renamed
// into place: a reader sees the old
// file or the new one, never half of one. With `synced` the part reaches the disk before the
// rename, and the rename with its folder after it. On failure returns false with `error` =
// "<file>: cannot be written (<the system's reason>)" or "... cannot be put in place (...)",
// the part removed and the file at `path` untouched.
bool WriteFileInPlace(const std::string& path, const std::string& part, std::string_view text, bool synced,
                      std::string& error);

} // namespace engine
