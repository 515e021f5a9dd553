/*
 * Registers the subcommand with its folder option, then turns the schedule file of the save folder
 * into text: resolve the folder, read the file, describe it against the current local time.
 */
#include "apps/notifications_command.h"

#include "engine/platform/local_time.h"
#include "engine/platform/notifications.h"
#include "engine/store/save_folder.h"

namespace busgame {

NotificationsCommand::NotificationsCommand(CLI::App& app)
    : m_command(app.add_subcommand("notifications", "List the notifications the game has scheduled")) {
    m_command->add_option("--save-dir", m_saveDir, "The save folder (default: $XDG_DATA_HOME/busgame)");
}

int NotificationsCommand::Run(std::ostream& out, std::ostream& err) const {
    // The folder the game itself saves in, picked by the same function.
    std::string path = engine::ScheduleFilePath(engine::ResolveSaveFolder(m_saveDir).string());
    engine::NotificationSchedule schedule;
    std::string error;
    // Nothing goes to `out` until the file is read, so a failure leaves only its reason on `err`.
    if (!engine::ReadScheduleFile(path, schedule, error)) {
        err << "busgame notifications: " << error << "\n";
        return 1;
    }
    out << "schedule: " << path << "\n";
    out << engine::DescribeSchedule(schedule, engine::SystemLocalClock().Now());
    return 0;
}

} // namespace busgame
