#include "apps/window_choice.h"

#include "engine/base/save_sync.h"
#include "engine/base/text_file.h"
#include "engine/store/save_folder.h"

#include <sstream>

namespace busgame {

bool RemembersFullscreen(const std::filesystem::path& saveFolder) {
    // As the save's other files: a link is not read through, and a FIFO is not waited on.
    std::string text;
    std::string error;
    if (!engine::ReadTextFile((saveFolder / kWindowChoiceFile).string(), text, error,
                              engine::LinkPolicy::Refuse)) {
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "fullscreen yes") {
            return true;
        }
    }
    return false;
}

bool RememberFullscreen(const std::filesystem::path& saveFolder, bool on, std::string& error) {
    if (!engine::CreateSaveFolder(saveFolder, error)) {
        return false;
    }
    // Written beside it and renamed into place, owner-only: a link in its place is replaced, never
    // written through.
    const std::filesystem::path file = saveFolder / kWindowChoiceFile;
    const std::filesystem::path part = saveFolder / ("." + std::string(kWindowChoiceFile) + ".part");
    if (!engine::WriteFileInPlace(file.string(), part.string(), on ? "fullscreen yes\n" : "fullscreen no\n",
                                  true, error)) {
        return false;
    }
    engine::RequestSaveSync();
    return true;
}

} // namespace busgame
