/*
 * Turns a JSON clip table into sound entries with their samples loaded. The text is parsed, the
 * table's outline is checked, then each clip's entry is validated and its file read from the
 * table's folder. The first problem ends the load with one message that starts with the table's
 * name. Results gather in local maps and reach the bank only once everything has succeeded.
 */
#include "engine/media/sound_bank.h"

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr float kMaxClipGain = 4.0f;

// A found value as the messages show it: short scalars as written, containers by their shape.
std::string ShowFound(const Json& value) {
    switch (value.type()) {
    case Json::value_t::array:
        return fmt::format("an array of {} values", value.size());
    case Json::value_t::object:
        return fmt::format("an object of {} keys", value.size());
    default: {
        std::string text = value.dump();
        // Long text keeps 57 bytes plus the three dots, so a message shows at most 60 bytes of the
        // value.
        return text.size() > 60 ? text.substr(0, 57) + "..." : text;
    }
    }
}

// A file name of the table's own folder: no path separators, no "." or "..", no control characters,
// so that the table cannot send the reader anywhere else.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        // The cast matters where `char` is signed: bytes of a non-ASCII UTF-8 name would be
        // negative there and be refused as control characters.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    // "data/sounds/sounds.json" gives "data/sounds" and a bare "sounds.json" gives ".". For
    // "/sounds.json" the result is empty, and the slash the caller adds makes it the root again.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool ParseTable(const std::string& text, const std::string& tableFile, Json& root, std::string& error) {
    try {
        // The two flags keep parse errors as exceptions, which the handler below relies on, and
        // let the table contain comments.
        root = Json::parse(text, nullptr, true, true);
        return true;
    } catch (const Json::parse_error& e) {
        // Line and column of the byte the parser stopped at.
        std::size_t line = 1;
        std::size_t column = 1;
        const std::size_t stop = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (std::size_t i = 0; i < stop; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error = fmt::format("{}: line {}, column {}: invalid JSON", tableFile, line, column);
        return false;
    }
}

// One clip's entry, its samples not yet read.
bool ReadEntry(const std::string& where, const Json& value, SoundEntry& entry, std::string& error) {
    if (!value.is_object()) {
        error = fmt::format("{}: expected {{\"file\": \"name.wav\", \"gain\": 1, \"loop\": false}}, found {}",
                            where, ShowFound(value));
        return false;
    }
    // Keys the table leaves out keep the defaults of `SoundEntry`. An unknown key is an error, so
    // a misspelt "gain" cannot quietly play at the default loudness.
    for (const auto& [key, field] : value.items()) {
        if (key == "file") {
            if (!field.is_string() || !IsPlainFileName(field.get_ref<const std::string&>())) {
                error = fmt::format("{}: \"file\": expected the name of a file beside the table, found {}",
                                    where, ShowFound(field));
                return false;
            }
            entry.file = field.get<std::string>();
        } else if (key == "gain") {
            // Kept as a double until the range is checked, so the narrowing to float only sees
            // values from 0 to the limit. The -1 merely fills in for a non-number, which the next
            // test refuses.
            const double gain = field.is_number() ? field.get<double>() : -1.0;
            if (!field.is_number() || !std::isfinite(gain) || gain < 0.0 || gain > kMaxClipGain) {
                error = fmt::format("{}: \"gain\": expected a number from 0 to {}, found {}", where,
                                    kMaxClipGain, ShowFound(field));
                return false;
            }
            entry.gain = static_cast<float>(gain);
        } else if (key == "loop") {
            if (!field.is_boolean()) {
                error =
                    fmt::format("{}: \"loop\": expected true or false, found {}", where, ShowFound(field));
                return false;
            }
            entry.loop = field.get<bool>();
        } else {
            error = fmt::format("{}: unknown key \"{}\" (a clip has \"file\", \"gain\" and \"loop\")", where,
                                key);
            return false;
        }
    }
    // An empty string was already refused by `IsPlainFileName`, so an empty name here means the
    // key was absent.
    if (entry.file.empty()) {
        error = fmt::format("{}: \"file\" is missing", where);
        return false;
    }
    return true;
}

} // namespace

const SoundEntry* SoundBank::Find(std::string_view clip) const {
    // The map's transparent `std::less<>` lets a `string_view` be looked up without building a
    // string.
    auto it = m_entries.find(clip);
    return it == m_entries.end() ? nullptr : &it->second;
}

void SoundBank::Add(std::string clip, SoundEntry entry) {
    m_entries.insert_or_assign(std::move(clip), std::move(entry));
}

bool LoadSoundBank(const std::string& tableFile, SoundBank& bank, std::string& error) {
    std::ifstream file(tableFile, std::ios::binary);
    if (!file) {
        error = fmt::format("{}: cannot be read ({})", tableFile, std::strerror(errno));
        return false;
    }
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::string text = buffer.str();
    Json root;
    if (!ParseTable(text, tableFile, root, error)) {
        return false;
    }
    // The order of the tests matters: `root["clips"]` on a non-const object would insert a missing
    // key, so `contains` has to come first.
    if (!root.is_object() || !root.contains("clips") || !root["clips"].is_object()) {
        error = fmt::format(
            "{}: expected a clip table, {{\"clips\": {{\"name\": {{\"file\": \"name.wav\"}}, ...}}}}, "
            "found {}",
            tableFile, ShowFound(root));
        return false;
    }
    for (const auto& [key, value] : root.items()) {
        if (key != "clips") {
            error = fmt::format("{}: unknown key \"{}\" (the table has only \"clips\")", tableFile, key);
            return false;
        }
    }
    const Json& clips = root["clips"];
    if (clips.empty()) {
        error = fmt::format("{}: \"clips\": expected at least one clip, found none", tableFile);
        return false;
    }

    const std::string folder = FolderOf(tableFile);
    // Filled aside so that a failure at a later clip leaves the bank untouched.
    std::map<std::string, SoundEntry, std::less<>> entries;
    std::map<std::string, std::shared_ptr<const SoundClip>> read; // by file name: shared files load once
    for (const auto& [name, value] : clips.items()) {
        const std::string where = fmt::format("{}: clip \"{}\"", tableFile, name);
        if (name.empty()) {
            error = fmt::format("{}: \"clips\": a clip name is empty", tableFile);
            return false;
        }
        SoundEntry entry;
        if (!ReadEntry(where, value, entry, error)) {
            return false;
        }
        // A file name seen for the first time gets a null pointer here, which the load below fills
        // through the reference. If "click" and "tap" both name "click.wav", the second finds the
        // samples ready, and the two entries share them while keeping their own gain and loop.
        auto& samples = read[entry.file];
        if (!samples) {
            auto clip = std::make_shared<SoundClip>();
            std::string problem;
            if (!LoadWavFile(folder + "/" + entry.file, *clip, problem)) {
                error = fmt::format("{}: {}", where, problem);
                return false;
            }
            samples = std::move(clip);
        }
        entry.clip = samples;
        entries.emplace(name, std::move(entry));
    }
    // Replaces the whole map, so entries put in earlier with `Add` are gone after a successful
    // load.
    bank.m_entries = std::move(entries);
    bank.m_tableFile = tableFile;
    return true;
}

std::string SoundTableFile(std::string_view dataRoot) {
    std::string root(dataRoot);
    // "data/" and "data" give the same path, and an empty root means the current folder.
    while (root.size() > 1 && root.back() == '/') {
        root.pop_back();
    }
    return (root.empty() ? std::string(".") : root) + "/sounds/sounds.json";
}

} // namespace engine
