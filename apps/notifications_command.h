#pragma once
// `busgame notifications [--save-dir DIR]`: lists the notification schedule the game left in its
// save folder (channels, then each scheduled notification with its first and next fire time),
// so a tester can see the reminder after the game has exited.

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>

namespace busgame {

class NotificationsCommand {
public:
    // Adds the subcommand to `app`.
    explicit NotificationsCommand(CLI::App& app);

    bool IsChosen() const { return m_command->parsed(); }
    // Prints the schedule; returns the exit code (1, with the reason on `err`, for a bad file).
    int Run(std::ostream& out, std::ostream& err) const;

private:
    CLI::App* m_command;
    std::string m_saveDir;
};

} // namespace busgame
