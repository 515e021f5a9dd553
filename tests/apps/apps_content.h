#pragma once
// Whether the shipped data holds the game to play: the menu's controller in "Menu" and the level
// flow controller in "MySceneMobile". The tests that play the game fail, saying what is missing,
// when either is not there: a checkout without the shipped content is broken, not untested.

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

#define ASSERT_LEVEL_CONTENT()                                                                               \
    do {                                                                                                     \
        if (const std::string missing = appstest::MissingLevelContent(); !missing.empty()) {                 \
            FAIL() << "the game's shipped content is missing: " << missing;                                  \
        }                                                                                                    \
    } while (false)
