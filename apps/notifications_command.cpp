#include "apps/notifications_command.h"

#include "engine/platform/local_time.h"
#include "engine/platform/notifications.h"

#include <cstdlib>
#include <filesystem>

namespace busgame {

namespace {
// $XDG_DATA_HOME/busgame, else ~/.local/share/busgame. (The progress store's own helper does the
// same; this one keeps the command free of the store.)
std::string DefaultSaveFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return (std::filesystem::path(xdg) / "busgame").string();
    }
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "busgame").string();
}
} // namespace

NotificationsCommand::NotificationsCommand(CLI::App& app)
    : m_command(app.add_subcommand("notifications", "List the notifications the game has scheduled")) {
    m_command->add_option("--save-dir", m_saveDir, "The save folder (default: $XDG_DATA_HOME/busgame)");
}

int NotificationsCommand::Run(std::ostream& out, std::ostream& err) const {
    std::string folder = m_saveDir.empty() ? DefaultSaveFolder() : m_saveDir;
    std::string path = engine::ScheduleFilePath(folder);
    engine::NotificationSchedule schedule;
    std::string error;
    if (!engine::ReadScheduleFile(path, schedule, error)) {
        err << "busgame notifications: " << error << "\n";
        return 1;
    }
    out << "schedule: " << path << "\n";
    out << engine::DescribeSchedule(schedule, engine::SystemLocalClock().Now());
    return 0;
}

} // namespace busgame
