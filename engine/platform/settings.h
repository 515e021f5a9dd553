#pragma once
// The program's settings, read from data/settings.json:
//
//   {
//     "productName": "Coach Bus",
//     "links": {"storePage": "https://...", "makerPage": "...", "developerPage": "...",
//               "otherGameStorePage": "..."},
//     "ads": {"bannerId": "...", "interId": "...", "rewardVideoId": "...", "rewardInterId": "...",
//             "testDeviceId": "...", "keyword": "..."}
//   }
//
// Every key may be left out (it keeps its default below); each one given must be a string. Other
// top-level sections belong to other readers and are skipped; an unknown key inside "links" or
// "ads" is an error, since it is most likely a misspelt one.

#include <string>

namespace engine {

struct LinkSettings {
    std::string storePage;          // this game's page in the app store
    std::string makerPage;          // the maker's web page
    std::string developerPage;      // the maker's developer page in the app store
    std::string otherGameStorePage; // another game's page in the app store
};

// Ad unit identifiers in the ad service's own form ("ca-app-pub-<16 digits>/<10 digits>").
struct AdSettings {
    std::string bannerId;
    std::string interId;
    std::string rewardVideoId;
    std::string rewardInterId;
    std::string testDeviceId; // 16 hexadecimal digits
    std::string keyword;      // the one keyword of every ad request
};

struct Settings {
    std::string productName = "busgame";
    LinkSettings links;
    AdSettings ads;
};

// Reads `path` into `out`. On failure returns false, fills `error` with the file, the key and what
// was wrong, and leaves `out` as it was.
bool LoadSettingsFile(const std::string& path, Settings& out, std::string& error);
// The same from text; `origin` names it in errors.
bool ParseSettings(const std::string& text, const std::string& origin, Settings& out, std::string& error);

} // namespace engine
