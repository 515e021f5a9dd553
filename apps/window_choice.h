#pragma once
// The window's full-screen choice, kept across starts in `window.cfg` in the save folder: a file
// of its own, so that the choice holds before the progress store is open. It holds the line
// "fullscreen yes" or "fullscreen no"; anything else, or no file, is the window.

#include <filesystem>
#include <string>

namespace busgame {

inline constexpr const char* kWindowChoiceFile = "window.cfg";

// Whether the player last chose full screen. A file that cannot be read is the window.
bool RemembersFullscreen(const std::filesystem::path& saveFolder);

// Keeps the choice; false with the reason in `error` (the folder or the file cannot be written).
bool RememberFullscreen(const std::filesystem::path& saveFolder, bool on, std::string& error);

} // namespace busgame
