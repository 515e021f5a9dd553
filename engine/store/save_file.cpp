#include "engine/store/save_file.h"

#include "engine/base/printable_text.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// A save nests two deep; past this a file is no save, and is not held, walked or printed.
constexpr std::size_t kMaxDepth = 64;

// What a JSON value is, as a message says it: never the whole of it (a value nested deep would
// take a recursion as deep to print, a long text a page).
std::string Shown(const Json& value) {
    constexpr std::size_t kShown = 60;
    if (value.is_object()) {
        return "an object of " + std::to_string(value.size()) + " members";
    }
    if (value.is_array()) {
        return "a list of " + std::to_string(value.size()) + " values";
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        return "\"" + PrintableText(text.substr(0, kShown)) + (text.size() > kShown ? "...\"" : "\"");
    }
    return value.dump();
}

// A member's name as a message quotes it: its first bytes, escaped (a crafted save's names may be
// pages long, and hold bytes a terminal obeys; found by the save import's fuzzer).
std::string ShownName(const std::string& name) {
    constexpr std::size_t kShownName = 60;
    return "\"" + PrintableText(name.substr(0, kShownName)) + (name.size() > kShownName ? "...\"" : "\"");
}

// The JSON library's own words for a refusal, cut short: they quote the token it stopped at, which
// may be a text of any length (found by the save import's fuzzer).
std::string LibraryWords(const char* what) {
    constexpr std::size_t kShownWords = 160;
    const std::string words = PrintableText(what); // it quotes the file's bytes as they are
    return words.size() > kShownWords ? words.substr(0, kShownWords) + "..." : words;
}

// Reads the text once without keeping it, for what the library's own parse lets through: a depth
// past kMaxDepth, and a member given twice in one object (the library keeps the last). Stops at
// the first with `problem` set; the library's own refusals (a number past a double's range
// included) come through parse_error.
class SaveShapeCheck final : public nlohmann::json_sax<Json> {
public:
    explicit SaveShapeCheck(std::string& problem) : m_problem(problem) {}

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& name) override {
        Frame& frame = m_frames.back();
        if (!frame.keys.insert(name).second) {
            m_problem = Path() + ShownName(name) + ": given twice";
            return false;
        }
        frame.key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        m_problem = "not JSON: " + LibraryWords(e.what());
        return false;
    }

private:
    struct Frame {
        bool object = false;
        std::set<std::string> keys;
        std::string key; // the member being read
    };

    bool Value() { return true; }
    bool Open(bool object) {
        if (m_frames.size() >= kMaxDepth) {
            m_problem = "nested more than " + std::to_string(kMaxDepth) + " deep; not a busgame save";
            return false;
        }
        m_frames.push_back({object, {}, {}});
        return true;
    }
    bool Close() {
        m_frames.pop_back();
        return true;
    }
    // "progress"."TotalCoins" of the member being read, as the messages name it.
    // A path many members deep is shown by its first and last two: the message stays a line.
    std::string Path() const {
        constexpr std::size_t kShownEnds = 2;
        std::vector<std::string> names;
        for (std::size_t i = 0; i + 1 < m_frames.size(); ++i) {
            if (m_frames[i].object) {
                names.push_back(ShownName(m_frames[i].key));
            }
        }
        std::string path;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i == kShownEnds && names.size() > 2 * kShownEnds) {
                path += "....";
                i = names.size() - kShownEnds;
            }
            path += names[i] + ".";
        }
        return path;
    }

    std::string& m_problem;
    std::vector<Frame> m_frames;
};

bool ReadValue(const std::string& key, const Json& value, ProgressType type, ProgressValue& out,
               std::string& problem) {
    const std::string where = "\"progress\"." + ShownName(key);
    switch (type) {
    case ProgressType::Int: {
        // A whole number written as 5.0 is still 5; 5.5 is not an int.
        const bool whole =
            value.is_number_integer() ||
            (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>());
        const double number = value.is_number() ? value.get<double>() : 0.0;
        if (!whole || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            problem = where + ": expected a 32-bit integer, found " + Shown(value);
            return false;
        }
        out = value.is_number_integer() ? static_cast<int>(value.get<std::int64_t>())
                                        : static_cast<int>(number);
        return true;
    }
    case ProgressType::Float: {
        const double number = value.is_number() ? value.get<double>() : std::nan("");
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
            problem = where + ": expected a number, found " + Shown(value);
            return false;
        }
        out = static_cast<float>(number);
        return true;
    }
    case ProgressType::String:
        if (!value.is_string()) {
            problem = where + ": expected a text, found " + Shown(value);
            return false;
        }
        out = value.get<std::string>();
        return true;
    }
    return false;
}

// The double that prints as the float's shortest text (0.3, not 0.30000001192092896) when it
// reads back to the float's own bits, else the float's exact value.
double AsWritten(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double shortest = 0.0;
    std::from_chars(text, end, shortest);
    // Parsing to double and then narrowing rounds twice, so the result is compared with the
    // original before the short form is trusted. For 0.3f the text is "0.3", which narrows back to
    // 0.3f, so the double 0.3 is returned.
    return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

} // namespace

std::string WriteSaveFile(const std::vector<ProgressEntry>& entries, std::string_view program) {
    Json progress = Json::object();
    for (const ProgressEntry& entry : entries) {
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // JSON numbers are held as doubles, so a float needs its short form chosen before
                // it is stored; ints and strings go in directly.
                if constexpr (std::is_same_v<T, float>) {
                    progress[entry.key] = AsWritten(value);
                } else {
                    progress[entry.key] = value;
                }
            },
            entry.value);
    }
    Json file = Json::object();
    file["format"] = kSaveFileFormat;
    file["version"] = kSaveFileVersion;
    file["program"] = program;
    file["progress"] = std::move(progress);
    return file.dump(2) + "\n";
}

bool ReadSaveFile(std::string_view text, const SaveKeyType& typeOf, std::vector<ProgressEntry>& out,
                  std::string& problem) {
    std::string shape;
    SaveShapeCheck check(shape);
    if (!Json::sax_parse(text, &check)) {
        problem = shape.empty() ? "not JSON" : shape;
        return false;
    }
    Json file;
    try {
        file = Json::parse(text);
    } catch (const Json::exception& e) {
        problem = "not JSON: " + LibraryWords(e.what());
        return false;
    }
    if (!file.is_object() || !file.contains("format") || file["format"] != kSaveFileFormat) {
        problem = "not a busgame save (expected \"format\": \"" + std::string(kSaveFileFormat) + "\")";
        return false;
    }
    if (!file.contains("version") || !file["version"].is_number_integer()) {
        problem = "\"version\": expected the save format's version number, found " +
                  (file.contains("version") ? Shown(file["version"]) : std::string("none"));
        return false;
    }
    if (const auto version = file["version"].get<std::int64_t>(); version != kSaveFileVersion) {
        problem = "a save of format version " + std::to_string(version) + "; this busgame reads version " +
                  std::to_string(kSaveFileVersion);
        return false;
    }
    if (!file.contains("progress") || !file["progress"].is_object()) {
        problem = "\"progress\": expected an object of stored values, found " +
                  (file.contains("progress") ? Shown(file["progress"]) : std::string("none"));
        return false;
    }
    for (const auto& [member, value] : file.items()) {
        if (member != "format" && member != "version" && member != "program" && member != "progress") {
            problem = ShownName(member) + ": not a part of a busgame save";
            return false;
        }
    }
    std::vector<ProgressEntry> entries;
    for (const auto& [key, value] : file["progress"].items()) {
        const std::optional<ProgressType> type = typeOf(key);
        if (!type) {
            problem = "\"progress\"." + ShownName(key) + ": not a key the game keeps";
            return false;
        }
        ProgressEntry entry{key, 0};
        if (!ReadValue(key, value, *type, entry.value, problem)) {
            return false;
        }
        entries.push_back(std::move(entry));
    }
    out = std::move(entries);
    return true;
}

} // namespace engine
