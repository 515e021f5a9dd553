/*
 * Reads settings from JSON text into a copy of the caller's settings and hands the copy back only
 * when the whole text is accepted. LoadSettingsFile supplies the text and its path, ParseSettings
 * checks the top level, and ReadSection fills each nested object from a table of key names and
 * target fields. The first problem found ends the reading with a message.
 */
#include "engine/platform/settings.h"

#include "engine/base/text_file.h"

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

// Each phrase carries its article so that it fits straight after "found " in the messages.
const char* KindName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "something else";
    }
}

// Walks the keys in the file, not those in the table, which is how a misspelt one is noticed:
// "storepage" matches no entry and fails. A missing section is fine and changes nothing. Fields
// before a bad one have already been written, so the targets must belong to a copy that can be
// dropped.
bool ReadSection(const Json& root, const std::string& origin, const char* section,
                 const std::vector<std::pair<const char*, std::string*>>& keys, std::string& error) {
    auto it = root.find(section);
    if (it == root.end()) {
        return true;
    }
    if (!it->is_object()) {
        error = fmt::format("{}: \"{}\": expected an object, found {}", origin, section, KindName(*it));
        return false;
    }
    for (const auto& [key, value] : it->items()) {
        std::string* target = nullptr;
        for (const auto& [name, field] : keys) {
            if (key == name) {
                target = field;
            }
        }
        if (!target) {
            error = fmt::format("{}: \"{}.{}\": unknown key", origin, section, key);
            return false;
        }
        if (!value.is_string()) {
            error = fmt::format("{}: \"{}.{}\": expected a string, found {}", origin, section, key,
                                KindName(value));
            return false;
        }
        *target = value.get<std::string>();
    }
    return true;
}

} // namespace

bool ParseSettings(const std::string& text, const std::string& origin, Settings& out, std::string& error) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        // A number too large for a double is an out_of_range, not a parse_error: it must not
        // escape as an error without the file's name.
        error = fmt::format("{}: not valid JSON: {}", origin, e.what());
        return false;
    }
    if (!root.is_object()) {
        error = fmt::format("{}: expected an object at the top, found {}", origin, KindName(root));
        return false;
    }
    // Starts from the caller's values, so keys left out keep them, and an early return leaves out
    // unchanged.
    Settings read = out;
    if (auto it = root.find("productName"); it != root.end()) {
        if (!it->is_string()) {
            error = fmt::format("{}: \"productName\": expected a string, found {}", origin, KindName(*it));
            return false;
        }
        read.productName = it->get<std::string>();
    }
    LinkSettings& l = read.links;
    AdSettings& a = read.ads;
    // The tables point into read, so the values land in the copy. A failure in "links" skips
    // "ads", leaving the first message in error. A new setting needs an entry here, or its key is
    // refused as unknown.
    if (!ReadSection(root, origin, "links",
                     {{"storePage", &l.storePage},
                      {"makerPage", &l.makerPage},
                      {"developerPage", &l.developerPage},
                      {"otherGameStorePage", &l.otherGameStorePage}},
                     error) ||
        !ReadSection(root, origin, "ads",
                     {{"bannerId", &a.bannerId},
                      {"interId", &a.interId},
                      {"rewardVideoId", &a.rewardVideoId},
                      {"rewardInterId", &a.rewardInterId},
                      {"testDeviceId", &a.testDeviceId},
                      {"keyword", &a.keyword}},
                     error)) {
        return false;
    }
    out = std::move(read);
    return true;
}

// The path doubles as the origin, so parse errors name the file.
bool LoadSettingsFile(const std::string& path, Settings& out, std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text, error)) {
        return false;
    }
    return ParseSettings(text, path, out, error);
}

} // namespace engine
