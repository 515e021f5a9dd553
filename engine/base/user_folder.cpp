/*
 * Picks a per-user folder from the environment, falling back to a path under the home folder; it
 * builds paths without checking that they exist.
 */
#include "engine/base/user_folder.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace engine {

namespace {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    if (const passwd* account = getpwuid(getuid()); account != nullptr && account->pw_dir != nullptr) {
        return account->pw_dir;
    }
    return {};
}

} // namespace

std::filesystem::path XdgBaseFolder(std::string_view variable, const std::filesystem::path& underHome) {
    // An empty value fails the slash test too, since its first character is the terminator.
    if (const char* value = std::getenv(std::string(variable).c_str()); value != nullptr && value[0] == '/') {
        return value;
    }
    std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        return {};
    }
    return home / underHome;
}

} // namespace engine
