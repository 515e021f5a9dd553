#pragma once
// Whether the shipped data holds the game to play: the menu's controller in "Menu" and the level
// flow controller in "MySceneMobile". Until both are there, the tests that play the game skip
// with a message that says so.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace appstest {

inline bool FileMentions(const std::string& path, const std::string& word) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str().find(word) != std::string::npos;
}

// "" when the content is there, else what is missing.
inline std::string MissingLevelContent() {
    const std::string scenes = std::string(BUSGAME_DATA_DIR) + "/scenes/";
    if (!FileMentions(scenes + "Menu.json", "\"MainMenuScript\"")) {
        return scenes + "Menu.json has no MainMenuScript yet";
    }
    if (!FileMentions(scenes + "MySceneMobile.json", "\"GameManager\"")) {
        return scenes + "MySceneMobile.json has no GameManager yet";
    }
    return "";
}

} // namespace appstest

#define SKIP_WITHOUT_LEVEL_CONTENT()                                                                         \
    do {                                                                                                     \
        if (const std::string missing = appstest::MissingLevelContent(); !missing.empty()) {                 \
            GTEST_SKIP() << "the game's level content has not landed: " << missing;                          \
        }                                                                                                    \
    } while (false)
