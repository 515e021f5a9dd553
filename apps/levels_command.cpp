/*
 * Adds the levels subcommand and runs it: a scratch folder is made, MeasureLevels plays the levels
 * there, the folder is removed, and the table goes to `out`. Failures go to `err` with exit code
 * 1.
 */
#include "apps/levels_command.h"

#include "apps/level_facts.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace busgame {

LevelsCommand::LevelsCommand(CLI::App& app)
    : m_command(app.add_subcommand("levels", "Play every level by autopilot and print a table of them")) {}

int LevelsCommand::Run(const BootOptions& boot, std::ostream& out, std::ostream& err) const {
    // A scratch folder of our own for the saves, never the player's save.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "busgame-levels-XXXXXX").string();
    // mkdtemp replaces the six X in place, so `pattern` names the real folder from here on.
    if (!mkdtemp(pattern.data())) {
        err << "busgame levels: cannot make a scratch folder under " << (ec ? "/tmp" : base.string()) << "\n";
        return 1;
    }
    const std::vector<LevelFacts> levels = MeasureLevels(boot, pattern);
    std::filesystem::remove_all(pattern, ec);
    // Printed before the results are judged, so a stuck level still shows in the table.
    out << LevelsTable(levels);
    for (const LevelFacts& f : levels) {
        if (!f.completed) {
            err << "busgame levels: the autopilot did not complete level " << f.level << ": " << f.stuck
                << "\n";
            return 1;
        }
    }
    if (levels.empty()) {
        err << "busgame levels: the gameplay scene has no levels to play\n";
        return 1;
    }
    return 0;
}

} // namespace busgame
