/*
 * Adds `store` with its three actions to the command line and runs the one that was given. The
 * parse fills the string members bound in the constructor and Run reads them, so Run belongs after
 * the parse and only when IsChosen holds. It judges a value to be set first, then asks for the
 * folder's lock, opens the store, acts, and last of all checks that the store could be used, which
 * can override the action's own exit code.
 */
#include "apps/store_command.h"

#include "apps/program_log.h"
#include "engine/base/printable_text.h"
#include "engine/log/log.h"
#include "engine/store/save_folder.h"
#include "engine/store/save_folder_lock.h"
#include "engine/store/sqlite_progress_store.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>
#include <variant>

namespace {

constexpr int kExitDone = 0;
// Also the code for a save folder that is refused or in use for `set`, and for a save that cannot
// be used.
constexpr int kExitNotFound = 1;
constexpr int kExitBadValue = 2;

// A value as a message echoes it: a mistyped value in full, a pasted page of digits cut short.
std::string Echo(const std::string& value) {
    // A value of 40 bytes is shown whole; one of 41 shows its first 40, then "..." and the count
    // 41.
    constexpr std::size_t kShown = 40;
    if (value.size() <= kShown) {
        return "\"" + value + "\"";
    }
    return "\"" + value.substr(0, kShown) + "...\" (" + std::to_string(value.size()) + " characters)";
}

// The shortest text that reads back as the same float (what `set float` parses).
std::string FloatText(float value) {
    // Shortest float text fits well within 32 bytes, so the error code is not looked at. No
    // terminator is written, hence the string built from two pointers: 0.1f gives "0.1".
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string ValueText(const engine::ProgressValue& value) {
    switch (engine::TypeOf(value)) {
    case engine::ProgressType::Int:
        return std::to_string(std::get<int>(value));
    case engine::ProgressType::Float:
        return FloatText(std::get<float>(value));
    case engine::ProgressType::String:
        // Leaves the switch for the return below, so that the function ends in a return whatever
        // the type. The string comes back raw; escaping is left to List.
        break;
    }
    return std::get<std::string>(value);
}

// The whole text must be one number: "12x" stops before the end, "" has no digits, " 5" and "+5"
// are not taken by from_chars, and 2147483648 as an int sets `ec`.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// The parser keeps references to the members given to add_option, so this object must stay at its
// address until the command line is parsed.
StoreCommand::StoreCommand(CLI::App& app) {
    m_store = app.add_subcommand("store", "Look at or change the progress store (the save file)");
    // Exactly one action is needed, so a bare `store` is refused by the parser and Run can count
    // on one of the three being set.
    m_store->require_subcommand(1);
    const std::string saveDirHelp =
        "The folder of the save file (default: $XDG_DATA_HOME/busgame, else ~/.local/share/busgame)";
    // Bound here and again on each action, all to the same member, so the option works before or
    // after the action's name.
    m_store->add_option("--save-dir", m_saveDir, saveDirHelp);

    m_list =
        m_store->add_subcommand("list", "Print every key, one a line: KEY<TAB>TYPE<TAB>VALUE, sorted by key. "
                                        "Tabs, newlines and backslashes in keys and strings are escaped");
    m_list->add_option("--save-dir", m_saveDir, saveDirHelp);

    m_get =
        m_store->add_subcommand("get", "Print the value of KEY as stored. A key that is not stored prints "
                                       "nothing and exits 1 with \"no key KEY\" on standard error");
    // `get` and `set` share `m_key`; only one of them can be parsed, so they do not collide.
    m_get->add_option("KEY", m_key, "The key, exactly (case included)")->required();
    m_get->add_option("--save-dir", m_saveDir, saveDirHelp);

    m_set = m_store->add_subcommand("set", "Store VALUE under KEY as an int (32-bit), a float or a string. "
                                           "A value that does not parse exits 2 and writes nothing. For a "
                                           "value that starts with -, give --save-dir first, then -- and "
                                           "TYPE KEY VALUE");
    // The parser takes any word as TYPE; Run judges it, which gives a wrong type this command's
    // own message and exit code 2.
    m_set->add_option("TYPE", m_type, "int, float or string")->required();
    m_set->add_option("KEY", m_key, "The key, exactly (case included)")->required();
    m_set->add_option("VALUE", m_value, "The value")->required();
    m_set->add_option("--save-dir", m_saveDir, saveDirHelp);
}

bool StoreCommand::IsChosen() const {
    return m_store->parsed();
}

int StoreCommand::Run(const std::string& programSaveDir, std::ostream& out, std::ostream& err) const {
    // These two also steer the action further down: a filled one means `set` with that type. For
    // `list` and `get` both stay empty.
    std::optional<int> intValue;
    std::optional<float> floatValue;
    if (m_set->parsed()) {
        // Judged before the store opens: a bad value writes nothing.
        if (m_type == "int") {
            // A failed parse just leaves the optional empty; it is reported below, after the
            // lengths, so an overlong key is named first.
            intValue = ParseNumber<int>(m_value);
        } else if (m_type == "float") {
            floatValue = ParseNumber<float>(m_value);
        } else if (m_type != "string") {
            err << "error: unknown type \"" << m_type << "\": expected int, float or string\n";
            return kExitBadValue;
        }
        // What the store would not load again is not written.
        if (m_key.size() > engine::kMaxProgressKeyBytes ||
            (m_type == "string" && m_value.size() > engine::kMaxProgressStringBytes)) {
            err << "error: " << (m_key.size() > engine::kMaxProgressKeyBytes ? "the key" : "the value")
                << " is "
                << "longer than a store keeps (" << engine::kMaxProgressKeyBytes << " bytes for a key, "
                << engine::kMaxProgressStringBytes << " for a text); nothing written\n";
            return kExitBadValue;
        }
        if ((m_type == "int" && !intValue) || (m_type == "float" && !floatValue)) {
            err << "error: " << Echo(m_value) << " is not "
                << (m_type == "int" ? "a 32-bit integer" : "a float") << "; nothing written\n";
            return kExitBadValue;
        }
    }

    // The game holds its save folder's lock while it runs: the command reads beside it, but a
    // write would be lost (the game keeps its own copy in memory and writes it back).
    const std::filesystem::path folder =
        engine::ResolveSaveFolder(m_saveDir.empty() ? programSaveDir : m_saveDir);
    // Declared before the store and so destroyed after it: whatever the result holds lasts until
    // the store is gone.
    const engine::SaveFolderLock::Result lock = engine::SaveFolderLock::Acquire(folder);
    const bool inUse = lock.status == engine::SaveFolderLock::Status::InUse;
    // A refused folder stops every action, one in use stops only `set`.
    if (lock.status == engine::SaveFolderLock::Status::Refused || (inUse && m_set->parsed())) {
        err << "error: " << lock.message << (m_set->parsed() ? "; nothing written\n" : "\n");
        return kExitNotFound;
    }

    engine::Log log;
    // Held here as well as in the log, because the check at the end asks it how many errors were
    // logged.
    const auto sink = std::make_shared<busgame::StreamSink>(err);
    log.AddSink(sink);
    const auto store = inUse ? engine::SqliteProgressStore::OpenForReading(folder, log)
                             : engine::SqliteProgressStore::Open(folder, log);
    int code = kExitDone;
    if (m_list->parsed()) {
        code = List(*store, out);
    } else if (m_get->parsed()) {
        code = Get(*store, out, err);
    } else if (intValue) {
        // Only `set` gets this far: the other actions were taken above, and a bad number has
        // already returned.
        store->SetInt(m_key, *intValue);
    } else if (floatValue) {
        store->SetFloat(m_key, *floatValue);
    } else {
        // With neither number filled the type can only be "string", as the others have returned or
        // been handled.
        store->SetString(m_key, m_value);
    }
    // A store opened for reading is judged by the errors logged, one opened normally by whether it
    // is still saving. Asking after the action also covers a store that stopped saving during
    // `set`. Output may already have been printed by then, but the exit code is still 1.
    if (inUse ? sink->Errors() > 0 : !store->IsSaving()) {
        err << "error: the save at " << store->FilePath().string() << " cannot be used"
            << (m_set->parsed() ? "; the value was not saved\n" : "\n");
        return kExitNotFound;
    }
    return code;
}

// An empty store prints nothing and still counts as done.
int StoreCommand::List(engine::SqliteProgressStore& store, std::ostream& out) const {
    for (const auto& entry : store.ListEntries()) {
        // One entry stays on one line, and a hand-edited save sends the terminal no control byte.
        out << engine::PrintableText(entry.key) << '\t'
            << engine::ProgressTypeName(engine::TypeOf(entry.value)) << '\t'
            << engine::PrintableText(ValueText(entry.value)) << '\n';
    }
    return kExitDone;
}

// Goes through the entries rather than asking for a typed value, since the caller names only the
// key and the entry brings its own type.
int StoreCommand::Get(engine::SqliteProgressStore& store, std::ostream& out, std::ostream& err) const {
    for (const auto& entry : store.ListEntries()) {
        if (entry.key == m_key) {
            // Printed without the escaping List applies, so a string holding a newline spans two
            // lines here.
            out << ValueText(entry.value) << '\n';
            return kExitDone;
        }
    }
    err << "no key " << m_key << '\n';
    return kExitNotFound;
}

// Made on the heap so that handing the pointer on never moves the members the parser refers to.
std::unique_ptr<StoreCommand> AddStoreCommand(CLI::App& app) {
    return std::make_unique<StoreCommand>(app);
}
