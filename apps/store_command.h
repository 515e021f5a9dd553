#pragma once
// `busgame store`: the progress store from the command line, for testers and support.
//
//   busgame store list                        every key, one a line: KEY<TAB>TYPE<TAB>VALUE, sorted
//   busgame store get KEY                     the value of KEY
//   busgame store set int|float|string KEY VALUE
//
// Each takes `--save-dir DIR` (else the program's own `--save-dir`, else the default save folder)
// and opens the save as the game does. While a game is using the folder, `list` and `get` read
// the save beside it (changing nothing) and `set` is refused, saying so: the running game would
// overwrite the value. Exit codes: 0 done; 1 no such key, the save cannot be used or the folder
// is in use for `set` (the reason goes to standard error); 2 a type or value that does not parse
// (nothing is written then).

#include <iosfwd>
#include <memory>
#include <string>

namespace CLI {
class App;
}

namespace engine {
class SqliteProgressStore;
}

class StoreCommand {
public:
    explicit StoreCommand(CLI::App& app);
    StoreCommand(const StoreCommand&) = delete;
    StoreCommand& operator=(const StoreCommand&) = delete;

    bool IsChosen() const;
    // Runs the chosen action; `programSaveDir` is the program's `--save-dir` (may be empty).
    // Values go to `out`, messages to `err`. Returns the exit code.
    int Run(const std::string& programSaveDir, std::ostream& out, std::ostream& err) const;

private:
    int List(engine::SqliteProgressStore& store, std::ostream& out) const;
    int Get(engine::SqliteProgressStore& store, std::ostream& out, std::ostream& err) const;

    CLI::App* m_store = nullptr;
    CLI::App* m_list = nullptr;
    CLI::App* m_get = nullptr;
    CLI::App* m_set = nullptr;
    std::string m_saveDir;
    std::string m_key;
    std::string m_type;
    std::string m_value;
};

// Adds the `store` subcommand to `app`; the command must outlive the parse of the command line.
std::unique_ptr<StoreCommand> AddStoreCommand(CLI::App& app);
