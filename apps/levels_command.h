#pragma once
// `busgame levels`: plays every level by autopilot from a fresh save (in a scratch folder of its
// own, never the player's) and prints the table of level_facts.h.

#include "apps/game_boot.h"

#include <CLI/CLI.hpp>

#include <iosfwd>

namespace busgame {

class LevelsCommand {
public:
    explicit LevelsCommand(CLI::App& app);

    bool IsChosen() const { return m_command->parsed(); }
    // Prints the table; 1 (saying which level) when the autopilot did not complete one.
    int Run(const BootOptions& boot, std::ostream& out, std::ostream& err) const;

private:
    CLI::App* m_command;
};

} // namespace busgame
